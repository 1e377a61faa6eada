/*
 * Draws cards at random from a copy of the box's index and takes finished ones out of it. Open
 * comes first; in record mode PrepareNumberFile has to follow, because without the number file
 * each draw comes back empty and PickCard falls back on the first key. PickCard and DropFromPool
 * are tied by drawnSlot_ and drawnWord_, which remember where the last draw came from and spare a
 * search. In record mode remaining_ is also the length of the live part of the number file, so it
 * must change together with the records.
 */
#include "trainer/pool.h"

#include <algorithm>
#include <vector>

#include "cardbox/boxnames.h"
#include "cardbox/chunks.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/halt.h"

namespace trainer {

namespace {

constexpr int kDraws = 10;
constexpr int kRandomKeyLength = 5;
// Records are written and searched in blocks of 4096 * 69 = 282624 bytes instead of one by one.
constexpr std::size_t kNumberBlockRecords = 4096;

// The characters a random key is made of, in a fixed order: digits once, letters in
// both cases (keys sort case-blind on their first letters, so a letter weighs twice a
// digit) and the umlauts.
const std::string& RandomKeyCharacters() {
  // In CP437 an umlaut is one byte, so picking by byte index hits whole characters.
  static const std::string characters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" + Cp("ÄÖÜäöüß");
  return characters;
}

// The pool open at the moment, closed by a halt of the program.
TrainingPool* activePool = nullptr;

void CloseActivePool() {
  // Close clears the pointer, so a halt after the run finds nothing to do.
  if (activePool != nullptr) activePool->Close();
}

// The word "Haus" becomes the byte 4, its four letters and 64 zero bytes. The zeros wipe what an
// earlier block left in the buffer; a word over 68 bytes is cut.
void PutNumberRecord(const std::string& word, unsigned char* record) {
  const std::size_t length = std::min(word.size(), kNumberRecordSize - 1);
  std::fill_n(record, kNumberRecordSize, 0);
  record[0] = static_cast<unsigned char>(length);
  std::copy_n(word.begin(), length, record + 1);
}

std::string GetNumberRecord(const unsigned char* record) {
  // The limit keeps a damaged length byte from reading past the record.
  const std::size_t length = std::min<std::size_t>(record[0], kNumberRecordSize - 1);
  return std::string(reinterpret_cast<const char*>(record) + 1, length);
}

std::int64_t RecordOffset(std::int32_t slot) {
  // Widened before multiplying, since 32 bits would overflow beyond some 31 million records.
  return std::int64_t{slot} * static_cast<std::int64_t>(kNumberRecordSize);
}

bool WriteWhole(platform::FileHandle handle, std::int64_t offset, const void* data,
                std::size_t size) {
  const platform::IoResult written = platform::Fs().WriteAt(handle, offset, data, size);
  // A short write counts as a failure even when no error is reported.
  return written.error == platform::kOk && written.bytes == size;
}

}  // namespace

std::string TrainingPool::PoolName() const {
  return cardbox::BoxFile(box_.baseName, kPoolExtension);
}

bool TrainingPool::Open(bool onlyMarked, RandomMode mode) {
  // Ends an earlier run of this object first, including its files.
  Close();
  mode_ = mode;
  if (!pool_.Open(box_, onlyMarked, PoolName())) return false;
  activePool = this;
  platform::AtHalt(CloseActivePool);
  remaining_ = onlyMarked ? box_.markedCount : box_.cardCount;
  drawnSlot_ = -1;
  return true;
}

NumberFileResult TrainingPool::PrepareNumberFile(
    const std::function<bool(std::int32_t)>& keepGoing) {
  NumberFileResult result;
  platform::FileSystem& fs = platform::Fs();
  CloseNumberFile();
  if (!pool_.IsOpen() || fs.CreateFresh(kNumberFileName, numbers_) != platform::kOk) {
    numbers_ = platform::kNoHandle;
    result.failed = true;
    return result;
  }
  std::vector<unsigned char> block(kNumberBlockRecords * kNumberRecordSize);
  std::size_t inBlock = 0;
  std::int64_t blockOffset = 0;
  const auto flush = [&]() {
    const std::size_t size = inBlock * kNumberRecordSize;
    // Nothing left to write counts as success, as with an empty pool or a count that is a multiple
    // of 4096.
    const bool written = size == 0 || WriteWhole(numbers_, blockOffset, block.data(), size);
    blockOffset += static_cast<std::int64_t>(size);
    inBlock = 0;
    return written;
  };
  pool_.Rewind();
  std::string key;
  for (;;) {
    if (keepGoing && !keepGoing(result.count)) {
      result.stopped = true;
      break;
    }
    if (!pool_.Next(key)) break;
    PutNumberRecord(key, block.data() + inBlock * kNumberRecordSize);
    ++result.count;
    if (++inBlock == kNumberBlockRecords && !flush()) {
      result.failed = true;
      break;
    }
  }
  // Also runs after a stop, so the records gathered so far reach the file and can be drawn.
  if (!result.failed && !flush()) result.failed = true;
  if (result.failed) {
    CloseNumberFile();
    result.count = 0;
  }
  remaining_ = result.count;
  return result;
}

// A card is hit by every random key that falls between its predecessor and itself, so cards after
// a wide gap come up more often.
std::string TrainingPool::DrawByKey() {
  const std::string& characters = RandomKeyCharacters();
  std::string key(kRandomKeyLength, ' ');
  for (char& c : key) c = characters[random_.Below(static_cast<std::uint32_t>(characters.size()))];
  drawnSlot_ = -1;
  return pool_.AtOrAfter(key) ? key : std::string();
}

std::string TrainingPool::DrawByRecord() {
  if (remaining_ <= 0 || numbers_ == platform::kNoHandle) return {};
  const auto slot =
      static_cast<std::int32_t>(random_.Below(static_cast<std::uint32_t>(remaining_)));
  const std::string word = ReadNumberRecord(slot);
  std::string key = word;
  if (!pool_.AtOrAfter(key)) return {};
  // The slot is kept only if the pool still holds that very word. If the search moved on to the
  // next key, the record belongs to another word and DropFromPool has to look for the right one.
  drawnSlot_ = key == word ? slot : -1;
  drawnWord_ = key;
  return key;
}

std::string TrainingPool::Draw() {
  return mode_ == RandomMode::kRecordNumber ? DrawByRecord() : DrawByKey();
}

std::string TrainingPool::FirstKey() {
  pool_.Rewind();
  std::string key;
  drawnSlot_ = -1;
  return pool_.Next(key) ? key : std::string();
}

std::string TrainingPool::PickCard(const std::string& lastWrong, cardbox::CardRecord& card) {
  if (!pool_.IsOpen()) return {};
  for (;;) {
    std::string word;
    for (int draw = 0; draw < kDraws && word.empty(); ++draw) {
      std::string found = Draw();
      if (found != lastWrong) word = std::move(found);
    }
    // This may be lastWrong again, which is how a pool of one card goes on.
    if (word.empty()) word = FirstKey();
    if (word.empty()) return {};
    std::string exact = word;
    if (cardbox::ReadCard(box_, card, exact, true)) return word;
    // A mark or a pool entry whose card has gone from the box: nothing to ask.
    if (!DropFromPool(word)) return {};
  }
}

bool TrainingPool::DropFromPool(const std::string& word) {
  if (!pool_.Remove(word)) return false;
  if (mode_ == RandomMode::kAscii) {
    remaining_ = std::max(0, remaining_ - 1);
    return true;
  }
  const std::int32_t slot =
      drawnSlot_ >= 0 && drawnWord_ == word ? drawnSlot_ : FindNumberRecord(word);
  // Forgotten before the removal, because the slot is about to hold another word.
  drawnSlot_ = -1;
  if (slot >= 0) RemoveNumberRecord(slot);
  return true;
}

std::string TrainingPool::ReadNumberRecord(std::int32_t slot) {
  unsigned char record[kNumberRecordSize];
  const platform::IoResult read =
      platform::Fs().ReadAt(numbers_, RecordOffset(slot), record, kNumberRecordSize);
  if (read.error != platform::kOk || read.bytes != kNumberRecordSize) return {};
  return GetNumberRecord(record);
}

// Only needed when the drawn record is not known (the first card taken after ten draws).
std::int32_t TrainingPool::FindNumberRecord(const std::string& word) {
  if (numbers_ == platform::kNoHandle) return -1;
  std::vector<unsigned char> block(kNumberBlockRecords * kNumberRecordSize);
  // Searches the live records only; the last block is shorter when fewer than 4096 are left.
  for (std::int32_t first = 0; first < remaining_;) {
    const auto count =
        std::min<std::int32_t>(static_cast<std::int32_t>(kNumberBlockRecords), remaining_ - first);
    const std::size_t size = static_cast<std::size_t>(count) * kNumberRecordSize;
    const platform::IoResult read =
        platform::Fs().ReadAt(numbers_, RecordOffset(first), block.data(), size);
    if (read.error != platform::kOk || read.bytes != size) return -1;
    for (std::int32_t i = 0; i < count; ++i) {
      if (GetNumberRecord(block.data() + i * kNumberRecordSize) == word) return first + i;
    }
    first += count;
  }
  return -1;
}

void TrainingPool::RemoveNumberRecord(std::int32_t slot) {
  // Of five live records, removing slot 1 copies record 4 into it and leaves four. The order of
  // the records changes, which does not matter to a random draw.
  const std::int32_t last = remaining_ - 1;
  if (slot != last) {
    unsigned char record[kNumberRecordSize];
    PutNumberRecord(ReadNumberRecord(last), record);
    // A failed write leaves the word of the slot behind; a later draw of it finds the
    // next card of the pool instead, so nothing worse than an uneven draw follows.
    WriteWhole(numbers_, RecordOffset(slot), record, kNumberRecordSize);
  }
  remaining_ = last;
}

void TrainingPool::CloseNumberFile() {
  if (numbers_ == platform::kNoHandle) return;
  // Closed before it is removed, since some systems refuse to delete an open file.
  platform::Fs().Close(numbers_);
  platform::Fs().Remove(kNumberFileName);
  numbers_ = platform::kNoHandle;
}

void TrainingPool::Close() {
  CloseNumberFile();
  pool_.Close();
  // Another pool may have been opened since; its entry must stay for the halt.
  if (activePool == this) activePool = nullptr;
}

}  // namespace trainer
