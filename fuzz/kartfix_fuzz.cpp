// Kartfix over a damaged data file: the whole repair as the program runs it, then the
// repaired box is opened and read card by card. The repair may end in a report of its
// own; a crash, a sanitizer report, or a repaired box that cannot be read whole is a
// finding.
//
// Input: the bytes of NAME.DAT (the indexes do not matter: Kartfix rebuilds them).
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "fuzz_support.h"
#include "platform/cp437.h"
#include "repair/kartfix.h"
#include "store/recordfile.h"

namespace {

bool RunRepair() {
  std::istringstream in(fuzz::ScratchPath("box") + "\n");
  std::ostringstream out;
  try {
    repair::RunKartfix(in, out, false);
  } catch (const fuzz::ProgramHalted&) {
    return false;  // a report of the repair itself ends the program: no box to check
  }
  return true;
}

// Every card of the rebuilt box can be read: the walk over the card list ends at its
// last card without the store's fatal report.
void CheckRepairedBox() {
  cardbox::BoxFiles box;
  const std::string base = fuzz::ScratchPath("BOX");
  store::StoreInit();
  try {
    cardbox::OpenBoxFiles(box, base + ".DAT", base + ".WLX");
    if (!store::StoreOK) fuzz::Finding("the repaired box does not open");
    cardbox::CardRecord card;
    std::string word;
    const std::int64_t limit = static_cast<std::int64_t>(box.cards.File.RecordCount) * 20;
    for (std::int64_t steps = 0;; ++steps) {
      cardbox::NextCard(box, card, word);
      if (!store::StoreOK) break;
      if (steps > limit) fuzz::Finding("the card walk through a repaired box does not end");
    }
    cardbox::CloseBoxFiles(box);
  } catch (const fuzz::ProgramHalted&) {
    fuzz::Finding("reading the repaired box ends in the store's fatal report");
  }
}

// ---- Seeds: data files of boxes, sound and damaged ----

std::string DataFileOfBox(const std::vector<std::string>& words, bool deleteSome) {
  fuzz::BeginRun();
  cardbox::BoxFiles box;
  const std::string base = fuzz::ScratchPath("BOX");
  cardbox::CreateBoxFiles(box, base + ".DAT", base + ".WLX");
  for (const std::string& word : words) {
    cardbox::CardRecord card;
    card.Uebersetzung1 = Cp("Übersetzung von ") + word;
    card.Beschreibung3 = std::string(50, 'd');
    card.Hilfe1 = std::string(40, 'h');
    card.Richtig = 3;
    cardbox::WriteCard(box, card, word, true);
  }
  // Deleted cards leave free records behind, the free chain's links in their first bytes.
  if (deleteSome) {
    for (std::size_t i = 0; i < words.size(); i += 2)
      cardbox::DeleteCardRecords(box, words[i], true);
  }
  cardbox::CloseBoxFiles(box);
  fuzz::EndRun();
  return fuzz::ReadScratchFile("BOX.DAT");
}

std::vector<std::string> MakeSeeds() {
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("Karte" + std::to_string(i));
  return {DataFileOfBox({"Haus", "Baum", Cp("Äpfel")}, false), DataFileOfBox(many, true),
          DataFileOfBox({}, false)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cardbox::InstallSortKeyHooks();
  fuzz::WriteSeedsIfAsked("kartfix", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BeginRun();
  fuzz::WriteScratchFile("BOX.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  if (RunRepair()) CheckRepairedBox();
  fuzz::EndRun();
  return 0;
}
