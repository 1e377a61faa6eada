#include "cardbox/cardscan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardbox/chunks.h"
#include "store/indexfile.h"
#include "store/recordfile.h"

namespace cardbox {

namespace {

constexpr std::size_t kChunkNumberWidth = 3;
constexpr int kWordSlot = 1;

struct ChunkPlace {
  std::uint64_t wordHash;
  std::int32_t chunk;
  std::int32_t record;
  bool operator<(const ChunkPlace& other) const {
    if (wordHash != other.wordHash) return wordHash < other.wordHash;
    return chunk != other.chunk ? chunk < other.chunk : record < other.record;
  }
};

std::uint64_t HashOf(std::string_view word) {
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return hash;
}

std::string_view ChunkKeyOf(ChunkRecordView record) {
  const std::size_t length = std::min<std::size_t>(record[0], kChunkKeyLength);
  return {reinterpret_cast<const char*>(record.data()) + 1, length};
}

// The word and chunk number of a chunk key ("Haus  1"); false for anything else, such as
// the zero records a killed program leaves behind the last one.
bool SplitChunkKey(std::string_view key, std::string_view& word, std::int32_t& chunk) {
  if (key.size() < kChunkNumberWidth) return false;
  chunk = 0;
  for (char c : key.substr(key.size() - kChunkNumberWidth)) {
    if (c == ' ' && chunk == 0) continue;
    if (c < '0' || c > '9') return false;
    chunk = chunk * 10 + (c - '0');
  }
  word = key.substr(0, key.size() - kChunkNumberWidth);
  return chunk > 0;
}

// The records on the free chain. A chain that runs out of the file or in a circle ends
// where it does so.
std::vector<bool> FreeRecords(store::RecordFile& data) {
  std::vector<bool> free(static_cast<std::size_t>(std::max(data.RecordCount, 1)), false);
  ChunkRecordBytes record{};
  std::int32_t number = data.FreeHead;
  for (std::int32_t n = 0; n < data.FreeCount && number > 0 && number < data.RecordCount; ++n) {
    if (free[number]) break;
    free[number] = true;
    store::GetRecord(data, number, record.data());
    number = static_cast<std::int32_t>(record[0] | record[1] << 8 | record[2] << 16 |
                                       static_cast<std::uint32_t>(record[3]) << 24);
  }
  return free;
}

// Appends the fields of a chunk to the slots from `next` on, as far as slot `last`, each
// without its trailing blanks as a read of the card takes it. Returns the next slot.
int TakeFields(ChunkRecordView record, SlotViews& slots, int next, int last) {
  const std::string_view body = ChunkBody(record);
  for (std::size_t pos = 0; pos < body.size() && next <= last;) {
    const std::size_t length = static_cast<unsigned char>(body[pos++]);
    if (length > body.size() - pos) break;
    const std::string_view text = TrimRight(body.substr(pos, length));
    slots[next - 1] = text.substr(0, static_cast<std::size_t>(SlotWidth(next)));
    ++next;
    pos += length;
  }
  return next;
}

// Whether a first chunk that ends before `next` is the card's only one: as the chunks are
// filled, a further chunk is begun only when the next field did not fit, and a field of
// the widest kind the next slot takes would still have fitted.
bool HoldsTheWholeCard(ChunkRecordView record, int next) {
  return ChunkBody(record).size() + 1 + static_cast<std::size_t>(SlotWidth(next)) < kChunkFillLimit;
}

// A set of word hashes that may answer "present" for an absent one, never the other way.
class HashFilter {
 public:
  HashFilter() : bits_(kBits / 64, 0) {}
  void Add(std::uint64_t hash) { bits_[Bit(hash) / 64] |= std::uint64_t{1} << (Bit(hash) % 64); }
  bool MayHold(std::uint64_t hash) const {
    return (bits_[Bit(hash) / 64] >> (Bit(hash) % 64) & 1) != 0;
  }

 private:
  // Small enough to stay in the processor's cache.
  static constexpr int kBitCount = 21;
  static constexpr std::size_t kBits = std::size_t{1} << kBitCount;
  static std::size_t Bit(std::uint64_t hash) { return hash >> (64 - kBitCount); }
  std::vector<std::uint64_t> bits_;
};

class Scanner {
 public:
  Scanner(BoxFiles& box, int lastSlot, ScanSink& sink)
      : box_(box),
        data_(box.chunks.Data),
        mapped_(data_.RecordSize == kChunkRecordSize
                    ? store::MappedRecords(data_, data_.RecordCount)
                    : nullptr),
        lastSlot_(lastSlot),
        sink_(sink),
        laterChunksInFirstPass_(lastSlot > kWordSlot) {}

  ScanResult Run() {
    const std::vector<bool> free = FreeRecords(data_);
    if (!FirstPass(free)) return {true, result_.cards};
    if (!laterChunksInFirstPass_ && !(open_.empty() && singles_.empty())) {
      CollectLaterChunks(free);
    }
    CheckSingleChunkCards();
    KeepLaterChunksOfOpenCards();
    for (const ChunkPlace& first : open_) {
      Gather(first);
      if (!sink_.Next()) return {true, result_.cards};
    }
    return result_;
  }

 private:
  // The record's bytes: in place where the file is mapped, else read into a buffer.
  ChunkRecordView Record(std::int32_t number) {
    if (mapped_) {
      return ChunkRecordView(mapped_ + static_cast<std::size_t>(number) * kChunkRecordSize,
                             kChunkRecordSize);
    }
    store::GetRecord(data_, number, buffer_.data());
    return buffer_;
  }

  // Cards whose first chunk holds every slot asked for go to the sink at once; the
  // others wait for their further chunks. A scan for the word alone finds it in the
  // first chunk of every sound card and leaves the further chunks to a second pass that
  // only a damaged card calls for.
  bool FirstPass(const std::vector<bool>& free) {
    for (std::int32_t number = 1; number < data_.RecordCount; ++number) {
      if (free[number]) continue;
      const ChunkRecordView record = Record(number);
      std::string_view word;
      std::int32_t chunk = 0;
      if (!SplitChunkKey(ChunkKeyOf(record), word, chunk)) continue;
      if (chunk > 1) {
        if (laterChunksInFirstPass_) KeepLaterChunk(word, chunk, number);
        continue;
      }
      ++result_.cards;
      SlotViews slots{};
      const int next = TakeFields(record, slots, 1, lastSlot_);
      if (next <= lastSlot_ && !HoldsTheWholeCard(record, next)) {
        open_.push_back({HashOf(word), 1, number});
        continue;
      }
      if (next <= lastSlot_) singles_.push_back({HashOf(word), 1, number});
      sink_.Card(word, slots);
      if (!sink_.Next()) return false;
    }
    return true;
  }

  void CollectLaterChunks(const std::vector<bool>& free) {
    for (std::int32_t number = 1; number < data_.RecordCount; ++number) {
      if (free[number]) continue;
      std::string_view word;
      std::int32_t chunk = 0;
      if (SplitChunkKey(ChunkKeyOf(Record(number)), word, chunk) && chunk > 1) {
        KeepLaterChunk(word, chunk, number);
      }
    }
  }

  void KeepLaterChunk(std::string_view word, std::int32_t chunk, std::int32_t number) {
    const std::uint64_t hash = HashOf(word);
    later_.push_back({hash, chunk, number});
    if (chunk == 2) secondChunks_.Add(hash);
  }

  // A card taken for one of a single chunk that has a second one after all (a damaged
  // box, or one written another way) is left to a read.
  void CheckSingleChunkCards() {
    for (const ChunkPlace& single : singles_) {
      if (!secondChunks_.MayHold(single.wordHash)) continue;
      std::string_view word;
      std::int32_t chunk = 0;
      SplitChunkKey(ChunkKeyOf(Record(single.record)), word, chunk);
      std::string key = ChunkKey(word, 2);
      std::int32_t ref = 0;
      store::FindExact(box_.chunks.Index, ref, key);
      if (store::StoreOK) sink_.Unsure(word);
    }
    store::StoreOK = true;
  }

  // Most searches find what they need in the first chunks; only the further chunks of
  // the cards still open are sorted for gathering.
  void KeepLaterChunksOfOpenCards() {
    std::vector<std::uint64_t> open;
    open.reserve(open_.size());
    for (const ChunkPlace& first : open_) open.push_back(first.wordHash);
    std::sort(open.begin(), open.end());
    std::erase_if(later_, [&open](const ChunkPlace& place) {
      return !std::binary_search(open.begin(), open.end(), place.wordHash);
    });
    std::sort(later_.begin(), later_.end());
  }

  // Puts a card together from its first chunk and the chunks 2, 3, ... that follow it
  // without a gap, as a read of the card does.
  void Gather(const ChunkPlace& first) {
    records_.resize(1);
    store::GetRecord(data_, first.record, records_[0].data());
    std::string_view key;
    std::int32_t chunk = 0;
    SplitChunkKey(ChunkKeyOf(records_[0]), key, chunk);
    word_.assign(key);
    const auto [begin, end] =
        std::equal_range(later_.begin(), later_.end(), first,
                         [](const auto& a, const auto& b) { return a.wordHash < b.wordHash; });
    std::int32_t wanted = 2;
    ChunkRecordBytes record{};
    for (auto place = begin; place != end; ++place) {
      store::GetRecord(data_, place->record, record.data());
      std::string_view otherWord;
      SplitChunkKey(ChunkKeyOf(record), otherWord, chunk);
      if (otherWord != word_) continue;  // another word with the same hash
      if (chunk < wanted) {
        sink_.Unsure(word_);
        return;
      }
      if (chunk > wanted) break;  // a read of the card stops before a gap, too
      records_.push_back(record);
      ++wanted;
    }
    SlotViews slots{};
    int next = 1;
    for (const ChunkRecordBytes& taken : records_) {
      next = TakeFields(taken, slots, next, kSlotCount);
    }
    sink_.Card(word_, slots);
  }

  BoxFiles& box_;
  store::RecordFile& data_;
  const std::uint8_t* mapped_;  // the data file in memory, or null
  int lastSlot_;
  ScanSink& sink_;
  bool laterChunksInFirstPass_;
  ChunkRecordBytes buffer_{};  // the record read last where the file is not mapped
  ScanResult result_;
  std::vector<ChunkPlace> later_;          // chunks 2.. of all cards
  std::vector<ChunkPlace> open_;           // first chunks of cards that go on
  std::vector<ChunkPlace> singles_;        // first chunks that end before the slots asked for
  HashFilter secondChunks_;                // the words of the second chunks
  std::vector<ChunkRecordBytes> records_;  // the chunks of the card being gathered
  std::string word_;
};

}  // namespace

ScanResult ScanCards(BoxFiles& box, int lastSlot, ScanSink& sink) {
  return Scanner(box, lastSlot, sink).Run();
}

}  // namespace cardbox
