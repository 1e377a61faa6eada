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
  store::StoreOK = true;
  return words;
}

bool ReadBoxWords(const std::string& base, std::vector<std::string>& words,
                  std::vector<std::string>& why) {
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

}  // namespace cardbox
