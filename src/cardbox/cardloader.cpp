#include "cardbox/cardloader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cardbox/changenote.h"
#include "cardbox/chunks.h"
#include "cardbox/sortkey.h"
#include "store/bulkbuild.h"
#include "store/recordfile.h"

namespace cardbox {

namespace {

constexpr std::size_t kKeyBlockSize = 1 << 20;
// The data records of this many bytes' worth of cards go to the file in one write.
constexpr std::size_t kPendingBytes = 1 << 20;

// The key as an index of key length holds it (keys pass EncodeSortKey, the hook every
// box index has, and are cut to the key length).
std::string_view StoredForm(std::string_view plain, std::size_t keyLength, char* room) {
  return {room, std::min(EncodeSortKeyInto(plain, room), keyLength)};
}

// Only a word with a character of code 0 or 255 (both of collation rank 0) can share
// its chunk keys with another word whose card list key differs; every other word's card
// list key and chunk keys are all taken exactly when the word itself is.
bool HasRankZero(std::string_view word) {
  return word.find('\0') != std::string_view::npos || word.find('\xff') != std::string_view::npos;
}

}  // namespace

bool HoldsNoCards(const BoxFiles& box) {
  return box.filesOpen && box.cards.RootPage == 0 && box.chunks.Index.RootPage == 0;
}

CardLoader::CardLoader(BoxFiles& box) : box_(box) {
  box_.loader = this;
}

CardLoader::~CardLoader() {
  Finish();
}

void CardLoader::ExpectCards(std::size_t cards) {
  // Most cards have one chunk or two; room that is not used is never touched. Where the
  // system refuses that much at once, the keys grow as they come.
  constexpr std::size_t kChunksPerCard = 2;
  try {
    cardKeys_.reserve(cardKeys_.size() + cards);
    chunkKeys_.reserve(chunkKeys_.size() + cards * kChunksPerCard);
  } catch (const std::bad_alloc&) {
  }
}

namespace {

// Bytes from ahead of the key as a number that orders as they do, missing ones as 0.
std::uint64_t EightBytesAt(std::string_view key, std::size_t ahead) {
  std::uint64_t bytes = 0;
  for (std::size_t i = ahead; i < ahead + 8; ++i) {
    bytes = bytes << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
  }
  return bytes;
}

}  // namespace

std::uint32_t CardLoader::KeySet::HashOf(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

void CardLoader::KeySet::FetchAhead(std::uint32_t hash) const {
  __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

bool CardLoader::KeySet::Contains(std::string_view key, std::uint32_t hash) const {
  return slots_[Find(key, hash)].position != 0;
}

void CardLoader::KeySet::Insert(std::size_t position, std::uint32_t hash) {
  const std::string_view key = keys_[position].stored;
  slots_[Find(key, hash)] = {hash, static_cast<std::uint32_t>(position + 1)};
  if (++used_ * 2 > slots_.size()) Grow();
}

// The slot that holds the key, or the free one where it would go.
std::size_t CardLoader::KeySet::Find(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == 0) return i;
    if (slot.hash == hash && keys_[slot.position - 1].stored == key) return i;
  }
}

void CardLoader::KeySet::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

CardLoader::Key CardLoader::KeyOf(std::string_view stored, std::int32_t ref) {
  if (keyBlocks_.empty() || blockUsed_ + stored.size() > kKeyBlockSize) {
    keyBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockSize));
    blockUsed_ = 0;
  }
  char* at = keyBlocks_.back().get() + blockUsed_;
  std::memcpy(at, stored.data(), stored.size());
  blockUsed_ += stored.size();
  return {EightBytesAt(stored, 0), EightBytesAt(stored, 8), {at, stored.size()}, ref};
}

// A word is refused where inserting it into the card list, or any of its chunks into the
// chunk index, would find the key there already.
bool CardLoader::Taken(const std::string& word, std::string_view cardKey, std::uint32_t hash) {
  if (cardKeysSeen_.Contains(cardKey, hash)) return true;
  if (!HasRankZero(word)) return false;
  char room[kMaxSortKeyLength];
  const std::string_view first = StoredForm(ChunkKey(word, 1), kChunkKeyLength, room);
  return !rareChunkKeys_.emplace(first).second;
}

bool CardLoader::Add(const CardRecord& card, const std::string& word) {
  if (word.size() > static_cast<std::size_t>(kMaxWordLength)) return false;
  char cardRoom[kMaxSortKeyLength];
  const std::string_view cardKey = StoredForm(word, kCardKeyLength, cardRoom);
  const std::uint32_t hash = KeySet::HashOf(cardKey);
  cardKeysSeen_.FetchAhead(hash);
  NumberDigits digits;
  std::vector<std::string>& chunks = thisCardsChunks_;
  PackSlotsInto(CardSlotViews(card, digits), chunks);
  if (Taken(word, cardKey, hash)) return false;
  NoteChange(box_);
  // The card's chunk keys join the others only once all its records are taken: a write
  // that fails on the way drops the keys of the cards not whole in the file.
  thisCardsChunkKeys_.clear();
  char chunkRoom[kMaxSortKeyLength];
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const std::string chunkKey = ChunkKey(word, static_cast<int>(i) + 1);
    const std::int32_t ref = Append(EncodeChunkRecord(chunkKey, chunks[i]));
    thisCardsChunkKeys_.push_back(KeyOf(StoredForm(chunkKey, kChunkKeyLength, chunkRoom), ref));
  }
  cardKeys_.push_back(KeyOf(cardKey, 0));
  cardKeysSeen_.Insert(cardKeys_.size() - 1, hash);
  chunkKeys_.insert(chunkKeys_.end(), thisCardsChunkKeys_.begin(), thisCardsChunkKeys_.end());
  chunkKeyEnds_.push_back(chunkKeys_.size());
  if (pending_.size() >= kPendingBytes) WritePending();
  return true;
}

std::int32_t CardLoader::Append(const ChunkRecordBytes& record) {
  const std::int32_t number = store::NewRecordNumber(box_.chunks.Data);
  if (pendingCount_ > 0 && number != pendingFirst_ + pendingCount_) WritePending();
  if (pendingCount_ == 0) pendingFirst_ = number;
  pending_.insert(pending_.end(), record.begin(), record.end());
  ++pendingCount_;
  return number;
}

// Writes the records not yet written. Where the write fails (a full disk), the cards
// whose records reached the file whole keep their keys, the others lose theirs, and the
// store's report closes the box, which finishes the loader with the keys kept.
void CardLoader::WritePending() {
  const std::int32_t written =
      pendingCount_ == 0
          ? 0
          : store::PutRecords(box_.chunks.Data, pendingFirst_, pending_.data(), pendingCount_);
  const bool whole = written == pendingCount_;
  KeepWholeCards(written);
  pending_.clear();
  pendingCount_ = 0;
  if (whole) return;
  cardKeys_.resize(keptCardKeys_);
  chunkKeys_.resize(keptChunkKeys_);
  store::FatalStoreError(store::StoreStatus);
}

void CardLoader::KeepWholeCards(std::int32_t written) {
  const auto unwritten = [&](const Key& key) {
    return key.ref >= pendingFirst_ + written && key.ref < pendingFirst_ + pendingCount_;
  };
  std::size_t cards = 0;
  for (const std::size_t end : chunkKeyEnds_) {
    const auto chunks = chunkKeys_.begin();
    if (std::any_of(chunks + static_cast<std::ptrdiff_t>(keptChunkKeys_),
                    chunks + static_cast<std::ptrdiff_t>(end), unwritten)) {
      break;
    }
    keptChunkKeys_ = end;
    ++cards;
  }
  keptCardKeys_ += cards;
  box_.cardCount += static_cast<std::int32_t>(cards);
  chunkKeyEnds_.clear();
}

namespace {

// Sorts the keys into index order and builds the index of them. The keys are unique, so
// the build cannot refuse them; should it all the same, the cards are in the data file
// but not in the indexes, and the store's report sends the user to Kartfix.
template <typename Key>
void SortIntoIndexOrder(std::vector<Key>& keys) {
  const auto before = [](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // The first sixteen bytes are alike; where both keys have them all, the rest decides.
    constexpr std::size_t kInNumbers = 16;
    if (a.stored.size() >= kInNumbers && b.stored.size() >= kInNumbers) {
      return a.stored.substr(kInNumbers) < b.stored.substr(kInNumbers);
    }
    return a.stored < b.stored;
  };
  // First into buckets by the first two bytes, then each bucket by itself: the buckets
  // are small enough to be sorted in the cache.
  constexpr int kBucketShift = 48;
  constexpr std::size_t kBuckets = std::size_t{1} << (64 - kBucketShift);
  std::vector<std::uint32_t> starts(kBuckets + 1, 0);
  for (const Key& key : keys) ++starts[(key.head >> kBucketShift) + 1];
  for (std::size_t b = 1; b <= kBuckets; ++b) starts[b] += starts[b - 1];
  std::vector<Key> sorted(keys.size());
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (const Key& key : keys) sorted[next[key.head >> kBucketShift]++] = key;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    if (starts[b + 1] - starts[b] > 1) {
      std::sort(sorted.begin() + starts[b], sorted.begin() + starts[b + 1], before);
    }
  }
  keys.swap(sorted);
}

template <typename Key>
void BuildIndexOf(std::vector<Key>& keys, store::IndexFile& index) {
  SortIntoIndexOrder(keys);
  std::vector<store::BulkItem> items;
  items.reserve(keys.size());
  for (const Key& key : keys) items.push_back({key.stored, key.ref});
  if (!store::BuildIndex(index, items)) store::FatalStoreError(store::kShortRead);
}

}  // namespace

void CardLoader::Finish() {
  if (finished_) return;
  WritePending();
  finished_ = true;
  box_.loader = nullptr;
  BuildIndexOf(cardKeys_, box_.cards);
  BuildIndexOf(chunkKeys_, box_.chunks.Index);
  store::StoreOK = true;
}

}  // namespace cardbox
