// A damaged card box opened as the program opens it, then worked on by a script of card
// operations. The store's fatal path runs the program's own error hook (which closes the
// box) and then ends in the halt that is caught here; that is a correct end. A crash, a
// sanitizer report or a walk over the cards that does not end is not.
//
// Input: NAME.DAT #WL# NAME.WLX #WL# NAME.VO2 #WL# NAME.TAG #WL# NAME.INF #WL# script.
// An empty part means the file is missing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "fuzz_support.h"
#include "platform/cp437.h"
#include "store/recordfile.h"

namespace {

constexpr int kMaxScriptOps = 48;
const char* const kExtensions[] = {".DAT", ".WLX", ".VO2", ".TAG", ".INF"};
constexpr std::size_t kFileParts = 5;

std::string BoxPath() {
  return fuzz::ScratchPath("BOX");
}

// The box as the program holds its current box, and the card on screen.
struct Run {
  cardbox::Box box;
  cardbox::CardRecord card;
  cardbox::OpenRequest request;
};

Run& TheRun() {
  static Run run;
  return run;
}

cardbox::BoxFiles& Files() {
  return TheRun().box.files;
}

void ResetCardBoxState() {
  Run& run = TheRun();
  run.box = cardbox::Box{};
  run.box.name = BoxPath();
  run.card.Clear();
  run.request = cardbox::OpenRequest{};
  run.box.text.fill(' ');
}

bool OpenTheBox() {
  Run& run = TheRun();
  return static_cast<bool>(cardbox::OpenBox(run.box, run.card, run.request));
}

void CloseTheBox() {
  cardbox::CloseBox(TheRun().box);
}

void InstallProgramHooks() {
  // No disk check against the real disk: the scratch files are small.
  TheRun().box.hooks.checkDiskSpace = [](int) { return true; };
  store::StoreErrorHook = [] { cardbox::StoreFailure(TheRun().box); };
}

// The number of entries an index of this many pages can hand out in one walk, with
// every page visited once per level of the cursor path (a tree that refers back to
// itself); a longer walk goes round in a circle.
std::int64_t WalkLimit(const store::IndexFile& index) {
  return static_cast<std::int64_t>(std::max(index.File.RecordCount, 1)) * store::kPageItems *
         store::kMaxPathDepth;
}

// Pages through every card as the card form's PgDn (or PgUp) does, from the first (last)
// card.
void WalkAllCards(bool forward = true) {
  std::string word;
  cardbox::CardRecord card;
  const std::int64_t limit = WalkLimit(Files().cards);
  for (std::int64_t steps = 0;; ++steps) {
    if (forward) {
      cardbox::NextCard(Files(), card, word);
    } else {
      cardbox::PrevCard(Files(), card, word);
    }
    if (!store::StoreOK) return;
    if (steps > limit) fuzz::Finding("paging through a damaged box does not end");
  }
}

cardbox::CardRecord CardFromScript(fuzz::Script& script) {
  cardbox::CardRecord card;
  card.Uebersetzung1 = script.Text(60);
  card.Beschreibung1 = script.Text(60);
  card.Zusatz4 = script.Text(10);
  card.Richtig = script.Byte();
  return card;
}

void RunScript(fuzz::Script& script) {
  for (int op = 0; op < kMaxScriptOps && !script.Done(); ++op) {
    const int what = script.Byte() % 11;
    std::string word = script.Text(cardbox::kMaxWordLength);
    cardbox::CardRecord& card = TheRun().card;
    switch (what) {
      case 0:
        cardbox::NextCard(Files(), card, word);
        break;
      case 1:
        cardbox::PrevCard(Files(), card, word);
        break;
      case 2:
        cardbox::ReadCard(Files(), card, word, true);
        break;
      case 3:
        cardbox::ReadCard(Files(), card, word, false);
        break;
      case 4:
        cardbox::WriteCard(Files(), CardFromScript(script), word, true);
        break;
      case 5:
        cardbox::ReplaceCard(Files(), CardFromScript(script), word);
        break;
      case 6:
        cardbox::DeleteCardRecords(Files(), word, true);
        break;
      case 7:
        cardbox::MarkCard(Files(), word);
        break;
      case 8:
        cardbox::UnmarkCard(Files(), word);
        break;
      case 9:
        WalkAllCards();
        break;
      default:
        WalkAllCards(false);
        break;
    }
  }
}

void RunOnBox(fuzz::Script& script) {
  TheRun().request.lastCardWord = script.Text(cardbox::kMaxWordLength);
  if (!OpenTheBox()) return;
  WalkAllCards();
  RunScript(script);
  CloseTheBox();
  // What the box wrote at its close opens again as far as the input allows.
  TheRun().box.name = BoxPath();
  if (!OpenTheBox()) return;
  WalkAllCards();
  CloseTheBox();
}

// ---- Seeds: boxes written by the card box itself ----

cardbox::CardRecord SeedCard(int i) {
  cardbox::CardRecord card;
  card.Uebersetzung1 = Cp("Übersetzung ") + std::to_string(i);
  card.Beschreibung2 = "Beschreibung";
  card.Hilfe5 = "Hilfe";
  card.Zusatz2 = "Z";
  card.LetzteAbfrage = "311226";
  card.Richtig = static_cast<std::uint16_t>(i);
  card.Falsch = 1;
  return card;
}

std::string BoxSeed(const std::vector<std::string>& words, bool longFields, std::string script) {
  fuzz::BeginRun();
  ResetCardBoxState();
  InstallProgramHooks();
  OpenTheBox();
  for (std::size_t i = 0; i < words.size(); ++i) {
    cardbox::CardRecord card = SeedCard(static_cast<int>(i));
    if (longFields) {
      card.Beschreibung1 = std::string(60, 'b');
      card.Beschreibung5 = std::string(60, 'e');
      card.Hilfe2 = std::string(60, 'h');
    }
    cardbox::WriteCard(Files(), card, words[i], true);
    if (i % 3 == 0) cardbox::MarkCard(Files(), words[i]);
  }
  CloseTheBox();
  fuzz::EndRun();
  std::vector<std::string> parts;
  for (const char* extension : kExtensions) {
    parts.push_back(fuzz::ReadScratchFile(std::string("BOX") + extension));
  }
  parts.push_back(std::move(script));
  return fuzz::JoinParts(parts);
}

std::vector<std::string> ManyWords(int n) {
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) words.push_back("Wort" + std::to_string((i * 37) % 1000));
  return words;
}

// A text of the script: its length byte, then the text.
std::string Piece(const std::string& text) {
  return static_cast<char>(text.size()) + text;
}

// One script operation: its number, the word, then what the operation reads further.
std::string Op(char what, const std::string& word, const std::string& more = {}) {
  return what + Piece(word) + more;
}

std::vector<std::string> MakeSeeds() {
  const std::string newCard = Piece("ab") + Piece("c") + Piece("") + '\x05';
  const std::string script = Piece("Haus") + Op(0, "") + Op(2, "Haus") + Op(3, "H") +
                             Op(4, "Neu", newCard) + Op(7, "Haus") + Op(1, "Haus") +
                             Op(5, "Neu", newCard) + Op(6, "Neu") + Op(8, "Haus") + Op(9, "");
  return {
      BoxSeed({"Haus", Cp("Äpfel"), "Aepfel", "apfel", "Birne"}, false, script),
      BoxSeed({"Haus", "Baum"}, true, script),
      BoxSeed(ManyWords(45), false, script),
      BoxSeed({}, false, script),
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cardbox::InstallSortKeyHooks();
  fuzz::WriteSeedsIfAsked("box", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitInput(data, size, kFileParts + 1);
  fuzz::BeginRun();
  for (std::size_t i = 0; i < kFileParts; ++i) {
    if (!parts[i].empty()) fuzz::WriteScratchFile(std::string("BOX") + kExtensions[i], parts[i]);
  }
  ResetCardBoxState();
  InstallProgramHooks();
  fuzz::Script script(parts[kFileParts]);
  try {
    RunOnBox(script);
  } catch (const fuzz::ProgramHalted&) {
    // The store's report (or a run-time error on the layout file) ended the program.
  }
  fuzz::EndRun();
  return 0;
}
