// The pool of a training run: the cards still to ask, kept as a copy of the box's card
// list (or of its mark index) in NAME.ABF, so answered cards can be removed without
// touching the box. Random mode 2 also keeps the number file WL2TEMP.$$$ in the current
// directory: one 69-byte record (a length byte and up to 68 characters) per card still to
// ask, records 0..remaining-1 live, so a draw by record number hits every card alike.
//
// Both files exist only while the pool is open; every way out of a run removes them:
// Close, the destructor, and a halt of the program (signals and fatal errors included).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/pool.h"
#include "trainer/random.h"

namespace trainer {

enum class RandomMode : std::uint8_t {
  kAscii = 1,         // a random key, the first card at or after it
  kRecordNumber = 2,  // a random record of the number file
};

using cardbox::kNumberFileName;
using cardbox::kPoolExtension;
constexpr std::size_t kNumberRecordSize = 69;

// How the number file was prepared.
struct NumberFileResult {
  std::int32_t count = 0;  // records written
  bool stopped = false;    // keepGoing said stop: the file holds what was written
  bool failed = false;     // the file could not be made or written
};

class TrainingPool {
 public:
  // The pool works on the box's files; random is used for every draw.
  TrainingPool(cardbox::BoxFiles& box, RandomSource& random) : box_(box), random_(random) {}
  ~TrainingPool() { Close(); }
  TrainingPool(const TrainingPool&) = delete;
  TrainingPool& operator=(const TrainingPool&) = delete;

  // Copies the mark index (onlyMarked) or the card list to NAME.ABF and opens the copy:
  // the source index is closed for the copy, so the copy holds all of it, and opened
  // again. False when the copy failed; then no pool file is left. Remaining starts as
  // the box's count of marked cards or of cards.
  bool Open(bool onlyMarked, RandomMode mode);

  // Random mode 2: writes one record per pool key; keepGoing(records so far) is asked
  // before each record and stops the walk when it says false. Remaining becomes the
  // number of records written.
  NumberFileResult PrepareNumberFile(const std::function<bool(std::int32_t)>& keepGoing);

  // Draws the next card and reads it into card: up to ten draws try to find a card that
  // is not lastWrong, then the first card of the pool is taken. Words in the pool whose
  // card is no longer in the box are dropped on the way. Returns the word, or "" when the
  // pool is empty.
  std::string PickCard(const std::string& lastWrong, cardbox::CardRecord& card);

  // Removes the word from the pool; in random mode 2 the last live record of the number
  // file takes the place of the word's record. False when the word was not in the pool.
  bool DropFromPool(const std::string& word);

  // Cards still to ask.
  std::int32_t Remaining() const { return remaining_; }
  bool IsOpen() const { return pool_.IsOpen(); }
  // Closes the pool and removes both files; does nothing when it is not open.
  void Close();

 private:
  std::string PoolName() const;
  // One random key (mode 1) or record (mode 2); the pool key at or after it, or "".
  std::string Draw();
  std::string DrawByKey();
  std::string DrawByRecord();
  std::string FirstKey();
  std::string ReadNumberRecord(std::int32_t slot);
  std::int32_t FindNumberRecord(const std::string& word);
  void RemoveNumberRecord(std::int32_t slot);
  void CloseNumberFile();

  cardbox::BoxFiles& box_;
  RandomSource& random_;
  RandomMode mode_ = RandomMode::kAscii;
  cardbox::PoolIndex pool_;
  std::int32_t remaining_ = 0;
  platform::FileHandle numbers_ = platform::kNoHandle;
  // The record the last draw came from, and its word.
  std::int32_t drawnSlot_ = -1;
  std::string drawnWord_;
};

}  // namespace trainer
