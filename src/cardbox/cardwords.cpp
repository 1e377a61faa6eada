/*
 * Gathers the words of a box from its index files alone, without reading a card record. Both
 * readers open an index for reading, let CardListWords walk it from the first entry, and close it
 * again. The outcome of store calls arrives in the shared flag store::StoreOK, so it is tested
 * right after an open and set back to true once a failure has been dealt with.
 */
#include "cardbox/cardwords.h"

#include "cardbox/boxfiles.h"
#include "cardbox/boxnames.h"
#include "cardbox/boxset.h"
#include "cardbox/cardrecord.h"
#include "cardbox/chunks.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace cardbox {

std::vector<std::string> CardListWords(store::IndexFile& cards) {
  std::vector<std::string> words;
  std::int32_t ref = 0;
  std::string key;
  store::ResetCursor(cards);
  for (store::StepForward(cards, ref, key); store::StoreOK; store::StepForward(cards, ref, key)) {
    if (key.size() <= static_cast<std::size_t>(kMaxWordLength)) words.push_back(key);
  }
  // The step past the last entry is what ends the loop, and it leaves StoreOK false; unless reset,
  // the normal end would look like a failure to the caller.
  store::StoreOK = true;
  return words;
}

bool ReadBoxWords(const std::string& base, std::vector<std::string>& words,
                  std::vector<std::string>& why) {
  // Asked before the .DAT test, so that a box that lost only some of its files is reported as
  // damaged, not as nonexistent.
  const std::vector<std::string> missing = MissingCardFiles(base);
  if (!missing.empty()) {
    why = DamagedBoxLines(base, missing);
    return false;
  }
  if (!platform::Fs().Exists(BoxFile(base, ".DAT"))) {
    why = {Cp("Die Kartei \"") + base + Cp("\" gibt es nicht.")};
    return false;
  }
  store::IndexFile cards;
  store::OpenIndexFileToRead(cards, BoxFile(base, ".VO2"), kCardKeyLength, false);
  if (!store::StoreOK) {
    why = {Cp("Die Kartei \"") + base + Cp("\" kann nicht gelesen werden.")};
    store::StoreOK = true;
    return false;
  }
  words = CardListWords(cards);
  store::CloseIndexFile(cards);
  return true;
}

namespace {

// The record size in the header of a record file (bytes 12 and 13); 0 when it cannot be
// read.
int StoredRecordSize(const std::string& name) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(name, platform::OpenMode::kRead, h) != platform::kOk) return 0;
  unsigned char size[2] = {0, 0};
  const platform::IoResult read = fs.ReadAt(h, 12, size, sizeof size);
  fs.Close(h);
  // Low byte first: the bytes 0 and 2 give 0 | 2 << 8 = 512. A short read counts as unreadable.
  return read.error == platform::kOk && read.bytes == sizeof size ? size[0] | size[1] << 8 : 0;
}

}  // namespace

bool ReadMarkedWords(const std::string& base, std::vector<std::string>& words) {
  words.clear();
  const std::string name = BoxFile(base, ".TAG");
  if (!platform::Fs().Exists(name)) return true;
  // The mark index has the pages of the card list: a header that says otherwise is no
  // mark index (and the store would take it for a fatal error).
  const int pageSize = StoredRecordSize(name);
  // An unreadable .VO2 header gives 0 as well, which differs from the nonzero pageSize, so that
  // case also ends in false.
  if (pageSize == 0 || pageSize != StoredRecordSize(BoxFile(base, ".VO2"))) return false;
  store::IndexFile marks;
  store::OpenIndexFileToRead(marks, name, kCardKeyLength, false);
  if (!store::StoreOK) {
    store::StoreOK = true;
    return false;
  }
  // The check comes before the walk, so words stays empty, as cleared above, when the index has
  // errors.
  const bool sound = store::CheckIndexFile(marks, 1).Errors == 0;
  if (sound) words = CardListWords(marks);
  store::CloseIndexFile(marks);
  store::StoreOK = true;
  return sound;
}

}  // namespace cardbox
