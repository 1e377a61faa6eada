#include "cardform/boxselect.h"

#include <string>
#include <utility>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/boxlock.h"
#include "cardbox/boxnames.h"
#include "cardbox/boxset.h"
#include "cardbox/cardwords.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "repair/kartfix.h"
#include "session/desktop.h"
#include "session/statusline.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace cardform {

namespace {

constexpr std::size_t kBoxNameLength = 8;

// The desktop without the card form, as before a box is opened.
void ResetScreen() {
  CloseCardForm();
  session::FillDesktop(2);
}

// A box chosen in the file picker: its base name and the directory it lies in when the
// user walked into another one ("" for the current one, where the program stays).
struct PickedName {
  std::string name;  // "" when nothing was chosen
  std::string directory;
};

PickedName PickBoxName(Session& session) {
  platform::FileSystem& fs = platform::Fs();
  const std::string before = fs.CurrentDirectory();
  std::string picked;
  {
    tui::PushFooter(Cp("Dateiauswahl ║ F1 Hilfe │ TAB Boxenformat"));
    picked = tui::PickFile("*.WLX", session.settings.narrowFilePicker);
    tui::PopFooter();
  }
  const std::string after = fs.CurrentDirectory();
  const bool moved = after != before;
  if (moved) fs.ChangeDirectory(before);
  if (picked.empty() || picked == tui::kPickCancelled) return {};
  // A box on disk may have a longer name than a new one is given: the one picked opens.
  return {cardbox::BoxNameOfFile(picked), moved ? after : ""};
}

// Closes the current box and opens the named one, which lies in directory (the current
// one when empty): the old box is closed where it was opened, so its layout file stays
// beside its other files. The new box's lock is taken first, so that a box open in another
// program leaves the current one as it was; a box that cannot be opened (the damage was
// reported by OpenBox) gives way to the box that was open before.
void SwitchToBox(Session& session, const std::string& name, const std::string& directory,
                 const char* status, const char* notice) {
  platform::FileSystem& fs = platform::Fs();
  cardbox::BoxLock next;
  long holder = 0;
  const std::string there = cardbox::BoxBaseName(directory.empty() ? name : directory + "/" + name);
  if (cardbox::LockBox(there, next, holder) == cardbox::LockResult::kInUse) {
    tui::ShowMessage(cardbox::BoxInUseLines(cardbox::BoxBaseName(name), holder));
    return;
  }
  const std::string previous = session.box.name;
  const std::string previousDirectory = fs.CurrentDirectory();
  cardbox::CloseBox(session.box);
  session.box.lock = std::exchange(next, {});
  if (!directory.empty()) fs.ChangeDirectory(directory);
  if (status != nullptr) session::ShowStatus(session, Cp(status));
  session.box.name = name;
  if (notice != nullptr) tui::ShowMessage(Cp(notice));
  ResetScreen();
  if (OpenCurrentBox(session) && TakeAnotherBoxIfGivenUp(session)) return;
  fs.ChangeDirectory(previousDirectory);
  session.box.name = previous;
  ResetScreen();
  OpenCurrentBox(session);
}

// The title is for the screen at start, before the menu bar stands in row 1; a box that
// turns out empty later (every card deleted, a new box) leaves the bar as it is.
void WriteEmptyBoxTitle(const std::string& title) {
  if (tui::MenuBarDrawn()) return;
  const tui::ColorSettings& colors = tui::Colors();
  tui::Scr().Write(30, 1, title, tui::Attr(colors.pullFore, colors.pullBack));
}

// A repair at the opening of a box, and the marks it is to give back once the box is open.
struct Repaired {
  bool done = false;
  bool marksReadable = true;
  std::vector<std::string> marks;  // the words marked before the repair
};

// A box left in the middle of a command may be damaged: the user decides whether it is
// rebuilt now, as Kartfix would, before it opens. Without "Ja" it opens as it is. The
// marks that can still be read are kept for the box as it opens.
Repaired OfferRepair(const std::string& base) {
  const tui::HelpScope help(tui::kHelpOpeningBox);
  Repaired repaired;
  if (!cardbox::StoppedInCommand(base)) return repaired;
  const tui::Answer answer = tui::AskYesNo({
      Cp("Die Kartei \"") + base + Cp("\" wurde beim letzten Programmlauf mitten in einer"),
      Cp("Änderung verlassen (Absturz, Stromausfall) und kann beschädigt sein."),
      Cp("Soll sie jetzt so wie mit dem Programm \"Kartfix\" repariert werden?"),
  });
  if (answer != tui::Answer::kJa) return repaired;
  std::vector<std::string> why;
  {
    tui::Notice notice(Cp("Die Kartei wird repariert. Moment bitte..."));
    repaired.marksReadable = cardbox::ReadMarkedWords(base, repaired.marks);
    repaired.done = repair::RepairBox(base, why);
  }
  if (!repaired.done) tui::ShowMessage(why);
  return repaired;
}

// The marks of a repaired box set again on the cards that survived; then the message
// of the repair, with how many were kept.
void GiveMarksBack(cardbox::BoxFiles& box, const Repaired& repaired) {
  int kept = 0;
  for (const std::string& word : repaired.marks) {
    cardbox::CardRecord card;
    std::string key = word;
    if (cardbox::ReadCard(box, card, key, true) && cardbox::AddMark(box, word)) ++kept;
  }
  cardbox::Checkpoint(box);
  std::vector<std::string> lines = {
      Cp("Die Kartei wurde repariert. Die alte Datendatei liegt jetzt"),
      Cp("als \"") + cardbox::BoxFile(box.baseName, ".BAK") + Cp("\" daneben.")};
  if (!repaired.marksReadable) {
    lines.push_back(Cp("Die Markierungen waren nicht lesbar und sind entfallen."));
  } else if (!repaired.marks.empty()) {
    lines.push_back(std::to_string(kept) + Cp(" von ") + std::to_string(repaired.marks.size()) +
                    Cp(" Markierungen sind erhalten."));
  }
  tui::ShowMessage(lines);
}

// The box the user gave up at its first card: it never held a card, so its files go
// without a trace. One the system refuses to delete is left and named.
void RemoveGivenUpBox(Session& session) {
  const std::string base = session.box.name;
  cardbox::CloseBox(session.box);
  std::string failed;
  if (cardbox::DeleteBoxFiles(base, failed) != platform::kOk) {
    tui::ShowMessage(Cp("Die Datei \"") + failed + Cp("\" kann nicht gelöscht werden."));
  }
  session.card.Clear();
  ResetScreen();
}

// The file picker for another box after a new one was given up, and that box opened; a
// box open in another program is named and the picker comes again. False when the user
// left the picker or the box picked is damaged. The program goes on in the directory of
// the box picked.
bool OpenPickedBox(Session& session) {
  for (;;) {
    const PickedName picked = PickBoxName(session);
    if (picked.name.empty()) return false;
    if (!picked.directory.empty()) platform::Fs().ChangeDirectory(picked.directory);
    session.box.name = picked.name;
    ResetScreen();
    const cardbox::OpenResult opened = OpenCurrentBox(session);
    if (opened) return true;
    if (opened.outcome != cardbox::OpenOutcome::kInUse) return false;
    tui::ShowMessage(cardbox::BoxInUseLines(picked.name, opened.holder));
  }
}

}  // namespace

cardbox::BoxHooks CardFormHooks(Session& session) {
  cardbox::BoxHooks hooks;
  hooks.layoutRestored = [&session] {
    if (CardFormOpen()) DrawLabelAreas(session.box.layout.labels);
  };
  hooks.showEmptyBoxTitle = WriteEmptyBoxTitle;
  hooks.runEmptyBoxProcedure = [&session] { RunEmptyBoxProcedure(session, session.box.created); };
  hooks.redrawScreen = [&session] { DrawCardForm(session); };
  hooks.checkDiskSpace = CheckDiskSpace;
  return hooks;
}

cardbox::OpenResult OpenCurrentBox(Session& session) {
  cardbox::Box& box = session.box;
  const std::string base = cardbox::BoxBaseName(box.name);
  // Held while the repair is offered and done: nobody else opens the box meanwhile.
  cardbox::OpenResult result;
  if (!box.lock.Guards(base) &&
      cardbox::LockBox(base, box.lock, result.holder) == cardbox::LockResult::kInUse) {
    result.outcome = cardbox::OpenOutcome::kInUse;
    return result;
  }
  const Repaired repaired = OfferRepair(base);
  cardbox::OpenRequest request;
  request.lastCardWord = session.settings.cardKey;
  request.textImportPending = session.importAtStart;
  const cardbox::OpenResult opened = cardbox::OpenBox(box, session.card, request);
  if (opened && repaired.done) {
    GiveMarksBack(box.files, repaired);
    // The card shown gets its mark sign.
    std::string word = session.card.Vokabel;
    if (!word.empty() && cardbox::ReadCard(box.files, session.card, word, true) &&
        box.hooks.redrawScreen) {
      box.hooks.redrawScreen();
    }
    session::ShowMenuStatus(session);
  }
  return opened;
}

bool TakeAnotherBoxIfGivenUp(Session& session) {
  while (session.giveUpBox) {
    session.giveUpBox = false;
    RemoveGivenUpBox(session);
    if (session.quit) return false;
    if (!OpenPickedBox(session)) return false;
  }
  return true;
}

bool ChooseAnotherBoxAtStart(Session& session, long holder) {
  const tui::HelpScope help(tui::kHelpOpeningBox);
  std::vector<std::string> lines =
      cardbox::BoxInUseLines(cardbox::BoxBaseName(session.box.name), holder);
  lines.push_back(Cp("Möchten Sie eine andere Kartei öffnen oder Wortlux beenden?"));
  if (tui::AskChoice(lines, Cp("Andere Kartei öffnen/Wortlux beenden/")) != 1) return false;
  const PickedName picked = PickBoxName(session);
  if (picked.name.empty()) return true;
  if (!picked.directory.empty()) platform::Fs().ChangeDirectory(picked.directory);
  session.box.name = picked.name;
  return true;
}

// The picker may change into another directory; the program then works there, as it
// would after a change of directory, but only once a box there was chosen.
void SelectBox(Session& session) {
  MenuHidden hidden;
  const PickedName picked = PickBoxName(session);
  if (picked.name.empty()) return;
  if (picked.directory.empty() && UpperCase(picked.name) == UpperCase(session.box.name)) return;
  SwitchToBox(session, picked.name, picked.directory, "Öffnen der Datei...", nullptr);
}

void ShowDirectory(Session& session) {
  MenuHidden hidden;
  platform::FileSystem& fs = platform::Fs();
  const std::string before = fs.CurrentDirectory();
  tui::PushFooter(Cp("DOS Verzeichnis ║ F1 Hilfe │ TAB Boxenformat"));
  tui::PickFile("*.*", session.settings.narrowFilePicker);
  tui::PopFooter();
  if (fs.CurrentDirectory() != before) fs.ChangeDirectory(before);
}

std::string AskNewBoxName() {
  if (!CheckDiskSpace(10)) return "";
  std::string name;
  tui::FieldOptions options;
  options.swallow = '.';
  if (tui::AskField(Cp("Name der neuen Datei"), name, "NNNNNNNN", options) ==
      tui::FieldExit::kEscape) {
    return "";
  }
  name = UpperCase(Trimmed(name)).substr(0, kBoxNameLength);
  if (name.empty()) return "";
  if (platform::Fs().Exists(cardbox::BoxFile(name, ".WLX"))) {
    tui::ShowMessage(Cp("Datei existiert bereits!"));
    return "";
  }
  return name;
}

void NewBox(Session& session) {
  MenuHidden hidden;
  const std::string name = AskNewBoxName();
  if (name.empty()) return;
  platform::FileSystem& fs = platform::Fs();
  const bool exists =
      fs.Exists(cardbox::BoxFile(name, ".WLX")) && fs.Exists(cardbox::BoxFile(name, ".DAT"));
  SwitchToBox(session, name, "", nullptr,
              exists ? "Datei bereits vorhanden. Öffne vorhandene Datei!" : nullptr);
}

}  // namespace cardform
