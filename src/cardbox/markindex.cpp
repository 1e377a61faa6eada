#include "cardbox/markindex.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardbox/boxhooks.h"
#include "cardbox/boxnames.h"
#include "cardbox/changenote.h"
#include "cardbox/chunks.h"
#include "cardbox/pool.h"
#include "cardbox/sortkey.h"
#include "platform/filesystem.h"
#include "store/indexfile.h"
#include "store/recordfile.h"

namespace cardbox {

namespace {

// While it lives, keys pass into and out of every index in their stored form: a walk that
// copies keys from one index to another need not decode and encode each, and keys that
// lost their ending to the length cut are copied as they are.
class StoredKeys {
 public:
  StoredKeys() : encode_(store::KeyEncodeHook), decode_(store::KeyDecodeHook) {
    store::KeyEncodeHook = store::IdentityKey;
    store::KeyDecodeHook = store::IdentityKey;
  }
  ~StoredKeys() {
    store::KeyEncodeHook = encode_;
    store::KeyDecodeHook = decode_;
  }
  StoredKeys(const StoredKeys&) = delete;
  StoredKeys& operator=(const StoredKeys&) = delete;

 private:
  store::KeyHookFn encode_;
  store::KeyHookFn decode_;
};

bool Step(store::IndexFile& index, std::string& key) {
  std::int32_t ref = 0;
  store::StepForward(index, ref, key);
  return store::StoreOK;
}

std::string MarkIndexName(const BoxFiles& box) {
  return BoxFile(box.baseName, ".TAG");
}

std::string CardListName(const BoxFiles& box) {
  return BoxFile(box.baseName, ".VO2");
}

// A new mark index is written under this name, reaches the disk, and then takes the
// place of the old one, so that a crash leaves one or the other, never a part.
std::string NewMarkIndexName(const BoxFiles& box) {
  return MarkIndexName(box) + ".TMP";
}

std::int64_t CardListBytes(const BoxFiles& box) {
  return std::int64_t{box.cards.File.RecordCount} * box.cards.File.RecordSize;
}

int KilobytesOf(std::int64_t bytes) {
  return static_cast<int>((bytes + 1023) / 1024);
}

// Puts the index file written under the new name in the place of the mark index. False,
// with the old marks open again, when the system refuses.
bool ReplaceMarkIndex(BoxFiles& box, std::int32_t marks) {
  platform::FileSystem& fs = platform::Fs();
  const std::string name = MarkIndexName(box);
  NoteChange(box);
  CloseMarkIndex(box);
  const bool moved = fs.RenameOver(NewMarkIndexName(box), name) == platform::kOk;
  if (moved) {
    fs.SyncDirectory(platform::DirectoryOf(name));
  } else {
    fs.Remove(NewMarkIndexName(box));
  }
  const std::int32_t before = box.markedCount;
  OpenMarkIndex(box, name);
  box.markedCount = moved ? marks : before;
  return moved;
}

// The marks after the inversion, in their stored form and in key order: the marks of the
// cards up to the one where the user stopped turned over, from there on as they were.
// The card list and the mark index are walked side by side; the new index is written
// afterwards, so that the page cache holds the pages of two indexes at a time, not three.
std::vector<std::string> InvertedKeys(BoxFiles& box, WalkMonitor& progress, bool& stopped) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(box.cardCount - box.markedCount));
  store::ResetCursor(box.cards);
  store::ResetCursor(box.marks);
  std::string card;
  std::string mark;
  bool haveMark = false;
  {
    StoredKeys stored;
    haveMark = Step(box.marks, mark);
  }
  const std::int32_t total = box.cardCount;
  for (std::int32_t done = 1; !stopped; ++done) {
    {
      StoredKeys stored;
      if (!Step(box.cards, card)) break;
      // A mark whose card is gone is never reached by a walk over the cards: it stays.
      for (; haveMark && mark < card; haveMark = Step(box.marks, mark)) keys.push_back(mark);
      if (haveMark && mark == card) {
        haveMark = Step(box.marks, mark);
      } else {
        keys.push_back(card);
      }
    }
    stopped = !progress.Step(std::min(done, total), total);
  }
  {
    StoredKeys stored;
    for (; haveMark; haveMark = Step(box.marks, mark)) keys.push_back(mark);
  }
  store::ResetCursor(box.cards);
  return keys;
}

// Builds a mark index of the keys, given in their stored form and in key order, and puts
// it in the place of the old one.
bool WriteMarkIndex(BoxFiles& box, std::vector<std::string> keys) {
  store::IndexFile index;
  store::MakeIndexFile(index, NewMarkIndexName(box), kCardKeyLength, false);
  {
    StoredKeys stored;
    for (std::string& key : keys) store::InsertKey(index, 0, key);
  }
  store::CheckpointIndexFile(index);
  store::CloseIndexFile(index);
  return ReplaceMarkIndex(box, static_cast<std::int32_t>(keys.size()));
}

}  // namespace

bool EveryCardMarked(BoxFiles& box) {
  if (box.markedCount < box.cardCount) return false;
  StoredKeys stored;
  store::ResetCursor(box.cards);
  store::ResetCursor(box.marks);
  std::string card;
  std::string mark;
  bool haveMark = Step(box.marks, mark);
  bool every = true;
  while (every && Step(box.cards, card)) {
    while (haveMark && mark < card) haveMark = Step(box.marks, mark);
    every = haveMark && mark == card;
  }
  store::ResetCursor(box.cards);
  store::StoreOK = true;
  return every;
}

bool MarkEveryCardFits(BoxFiles& box) {
  return CheckDiskSpace(HooksOf(box), KilobytesOf(CardListBytes(box)) + 1);
}

bool MarkEveryCard(BoxFiles& box) {
  // Checkpointed, the card list has its pages and its root in the file.
  store::CheckpointIndexFile(box.cards);
  return CopyFile(CardListName(box), NewMarkIndexName(box), true) &&
         ReplaceMarkIndex(box, box.cardCount);
}

WalkEnd InvertMarkIndex(BoxFiles& box, WalkMonitor& progress) {
  // The new index is written in key order, which leaves its pages half full: it may take
  // half as much room again as the card list.
  if (!CheckDiskSpace(HooksOf(box), KilobytesOf(CardListBytes(box) * 3 / 2) + 1)) {
    return WalkEnd::kNoSpace;
  }
  bool stopped = false;
  if (!WriteMarkIndex(box, InvertedKeys(box, progress, stopped))) return WalkEnd::kFileError;
  return stopped ? WalkEnd::kStopped : WalkEnd::kComplete;
}

WalkEnd DeleteMarkedCardRecords(BoxFiles& box, WalkMonitor& progress) {
  const std::int32_t total = box.markedCount;
  for (std::int32_t done = 1;; ++done) {
    std::string stored;
    {
      // Taken off in its stored form, the first mark goes whatever word it holds.
      NoteChange(box);
      StoredKeys keys;
      store::ResetCursor(box.marks);
      if (!Step(box.marks, stored)) break;
      std::int32_t ref = 0;
      std::string removed = stored;
      store::RemoveKey(box.marks, ref, removed);
    }
    --box.markedCount;
    std::string word = DecodeSortKey(stored);
    CardRecord card;
    if (ReadCard(box, card, word, true)) DeleteCardRecords(box, word, true);
    if (!progress.Step(std::min(done, total), total)) return WalkEnd::kStopped;
  }
  store::StoreOK = true;
  return WalkEnd::kComplete;
}

}  // namespace cardbox
