#include "cardform/boxops.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/boxlock.h"
#include "cardbox/boxnames.h"
#include "cardbox/boxset.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "cardform/markedcards.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "schedule/learnfile.h"
#include "session/progress.h"
#include "session/statusline.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace cardform {

namespace {

constexpr const char* kPickerFooterTail = " ║ F1 Hilfe │ TAB Boxenformat";
constexpr const char* kBoxNameMask = "NNNNNNNN";
constexpr int kCounterWidth = 6;
// Bytes a marked card may take in the box it is written into, for the disk space check.
constexpr std::int64_t kBytesPerCopiedCard = 1161;

void Message(const std::string& text) {
  tui::ShowMessage(text);
}

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// A box the file picker gave: the file as the picker named it and the box's base name.
// Both carry the directory when the user walked into another one; the program stays in
// its own.
struct PickedBox {
  std::string file;
  std::string base;  // "" when nothing was picked
};

PickedBox PickBox(Session& session, const char* what) {
  platform::FileSystem& fs = platform::Fs();
  const std::string home = fs.CurrentDirectory();
  std::string file;
  {
    Footer footer(Cp(what) + Cp(kPickerFooterTail));
    file = tui::PickFile("*.WLX", session.settings.narrowFilePicker);
  }
  const std::string there = fs.CurrentDirectory();
  if (there != home) fs.ChangeDirectory(home);
  if (file.empty() || file == tui::kPickCancelled) return {};
  if (there != home) file = there + "/" + file;
  return {file, cardbox::BoxNameOfFile(file)};
}

// The box's own name, without the directory it lies in.
std::string NamePart(const std::string& base) {
  const std::size_t slash = base.rfind('/');
  return slash == std::string::npos ? base : base.substr(slash + 1);
}

std::string DirectoryPart(const std::string& base) {
  return base.substr(0, base.size() - NamePart(base).size());
}

// Where a box lies, spelled one way only: its name compared as DOS did, without case.
std::string Location(const std::string& base) {
  const std::string name = cardbox::BoxBaseName(base);
  std::filesystem::path path(DirectoryPart(name) + UpperCase(NamePart(name)));
  if (path.is_relative()) path = std::filesystem::path(platform::Fs().CurrentDirectory()) / path;
  return path.lexically_normal().string();
}

bool SameBox(const std::string& a, const std::string& b) {
  return Location(a) == Location(b);
}

// The current card is put aside for a command that reads or writes other boxes, and at
// its end read again from the current box and shown, as it stands there now.
class KeptCard {
 public:
  explicit KeptCard(Session& session) : session_(session), kept_(session.card) {}
  ~KeptCard() {
    session_.card = kept_;
    std::string word = kept_.Vokabel;
    if (!word.empty() && !cardbox::ReadCard(session_.box.files, session_.card, word, true)) {
      session_.card = kept_;
    }
    session::ShowMenuStatus(session_);
    if (CardOnScreen(session_)) RedrawCurrentCard(session_);
  }
  KeptCard(const KeptCard&) = delete;
  KeptCard& operator=(const KeptCard&) = delete;

 private:
  Session& session_;
  CardRecord kept_;
};

// The lock of a box other than the current one, held for the length of a command: a box
// open in another program is refused with a message and left alone.
class OtherBoxLock {
 public:
  OtherBoxLock() = default;
  ~OtherBoxLock() { cardbox::UnlockBox(lock_, false); }
  OtherBoxLock(const OtherBoxLock&) = delete;
  OtherBoxLock& operator=(const OtherBoxLock&) = delete;

  bool Take(const std::string& base) {
    long holder = 0;
    if (cardbox::LockBox(base, lock_, holder) != cardbox::LockResult::kInUse) return true;
    tui::ShowMessage(cardbox::BoxInUseLines(NamePart(base), holder));
    return false;
  }
  // The box's files, NAME.OPN with them, now have the name newBase.
  void Renamed(const std::string& newBase) { cardbox::MoveLock(lock_, newBase); }

 private:
  cardbox::BoxLock lock_;
};

// A box other than the current one, open for the length of a command and closed at its
// end however the command ends, with what was written into it on the disk.
class OtherBox {
 public:
  OtherBox() = default;
  ~OtherBox() { cardbox::CloseCardFiles(files); }
  OtherBox(const OtherBox&) = delete;
  OtherBox& operator=(const OtherBox&) = delete;

  // Opens the box (with create, makes it when it does not exist); says why not and
  // returns false when it is open in another program, damaged or cannot be opened.
  bool Open(const std::string& base, bool create) {
    if (!lock_.Take(base)) return false;
    std::vector<std::string> why;
    if (cardbox::OpenCardFiles(files, base, create, why)) return true;
    tui::ShowMessage(why);
    return false;
  }

  cardbox::BoxFiles files;

 private:
  OtherBoxLock lock_;
};

// The footer of a transfer from box to box with its counter, drawn for every card and
// sent to the terminal at a pace it can follow; Esc is looked for without a system call
// per card, and the box written into is checkpointed every few thousand cards, so that a
// crash in a long transfer costs at most the last of them.
class TransferFooter {
 public:
  TransferFooter(const Session& session, const std::string& text, int counterColumn,
                 cardbox::BoxFiles& written)
      : column_(counterColumn), checkpoints_(written, tui::Keys().Clock()) {
    tui::PushFooter("");
    session::ShowStatus(session, text, true);
  }
  ~TransferFooter() {
    pacer_.Flush();
    tui::PopFooter();
  }
  TransferFooter(const TransferFooter&) = delete;
  TransferFooter& operator=(const TransferFooter&) = delete;

  void Show(std::int64_t counter) {
    const tui::ColorSettings& colors = tui::Colors();
    tui::Scr().Write(column_, tui::kFooterRow, RightAligned(counter, kCounterWidth),
                     tui::Attr(colors.fussFore, colors.fussBack));
    pacer_.Tick();
    checkpoints_.Step();
  }
  bool StopRequested() { return stop_.StopRequested(); }

 private:
  int column_;
  cardbox::WalkCheckpoints checkpoints_;
  session::FramePacer pacer_;
  session::StopWatch stop_;
};

std::string CounterGap() {
  return std::string(kCounterWidth, ' ');
}

// ---- Deleting ----

// The red window: only TAB goes on; a mouse that moves is no answer.
bool TabPressed(const std::string& file) {
  const std::string text =
      Cp("Drücken Sie jetzt die TAB Taste um ") + Quoted(file) + Cp(" zu löschen");
  tui::WindowSpec spec = tui::CentredBox(static_cast<int>(text.size()) + 4, 3);
  spec.frameAttr = spec.textAttr = tui::Attr(15, 4);
  tui::Window window;
  window.Open(spec);
  window.Write(3, 2, text);
  tui::KeyReader& keys = tui::Keys();
  unsigned char key = keys.ReadKey();
  while (keys.LastKeyFromMouse() && key != tui::key::kMouseLeftButton &&
         key != tui::key::kMouseRightButton) {
    key = keys.ReadKey();
  }
  return key == tui::key::kTab;
}

// ---- Renaming ----

// The box's name as the user edits it: "" on Esc, an empty name or the old name itself.
std::string AskNewName(const std::string& oldName) {
  Footer footer(Cp("Umbenennen │ Geänderten Dateinamen erfassen"));
  std::string name = oldName;
  if (tui::AskField(Cp("Neuer Name für die Datei ") + Quoted(oldName), name, kBoxNameMask) ==
      tui::FieldExit::kEscape) {
    return "";
  }
  name = UpperCase(Trimmed(name));
  return name == UpperCase(oldName) ? "" : name;
}

bool RenameCheckPasses(const std::string& base, const std::string& newBase) {
  std::vector<std::string> missing;
  switch (cardbox::CheckRenameBox(base, newBase, missing)) {
    case cardbox::RenameCheck::kReady:
      return true;
    case cardbox::RenameCheck::kTargetExists:
      Message(Cp("Dateiname existiert bereits!"));
      return false;
    case cardbox::RenameCheck::kDamaged:
      tui::ShowMessage(cardbox::DamagedBoxLines(base, missing));
      return false;
  }
  return false;
}

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// A rename the system refused part-way ends the program; the box is then under two names
// until the same rename is run again, which the message says before the run-time error.
// The open box cannot be opened at the next start then, so that start needs another one.
[[noreturn]] void RenameRefused(const Session& session, int error, const std::string& failed,
                                const std::vector<std::string>& moved, const std::string& newName,
                                bool wasOpen) {
  std::vector<std::string> lines = {Quoted(failed) + Cp(" kann nicht umbenannt werden.")};
  if (!moved.empty()) lines.push_back(Cp("Schon umbenannt: ") + NameList(moved) + ".");
  lines.push_back(Cp("Benennen Sie die Datei danach noch einmal in ") + Quoted(newName) +
                  Cp(" um."));
  if (wasOpen) lines.push_back(Cp("Starten Sie Wortlux dazu mit einer anderen Datei."));
  tui::ShowMessage(lines);
  cardbox::RuntimeError(session.box.hooks, error);
}

void RenameFiles(const Session& session, const std::string& base, const std::string& newBase,
                 bool wasOpen) {
  std::vector<std::string> moved;
  std::string failed;
  const int error = cardbox::RenameBoxFiles(base, newBase, moved, failed);
  if (error != platform::kOk) {
    RenameRefused(session, error, failed, moved, NamePart(newBase), wasOpen);
    return;
  }
  // The learning plan goes with its box.
  if (!schedule::RenameLearnFile(base, newBase)) {
    Message(Quoted(schedule::LearnFileName(NamePart(base))) + Cp(" kann nicht umbenannt werden!"));
  }
}

// The current box under its new name, on the card it showed before.
void ReopenRenamed(Session& session, const std::string& newBase, const std::string& word) {
  session.box.name = newBase;
  cardbox::OpenRequest request;
  request.lastCardWord = word;
  // Its files were all there a moment ago: a box that does not open now cannot be worked
  // on, and the program must not go on without one.
  if (!cardbox::OpenBox(session.box, session.card, request)) {
    cardbox::RuntimeError(session.box.hooks, platform::kAccessDenied);
  }
  session::ShowMenuStatus(session);
}

// ---- Loading ----

// What the cards of the source may need: its card and mark files and 10 KB.
int LoadKilobytes(const std::string& base) {
  std::int64_t bytes = 0;
  for (const char* extension : {".TAG", ".WLX", ".DAT"}) {
    bytes += std::max<std::int64_t>(platform::Fs().FileSize(cardbox::BoxFile(base, extension)), 0);
  }
  return static_cast<int>(std::min<std::int64_t>(bytes / 1000 + 10, INT_MAX));
}

struct LoadCounts {
  std::int64_t read = 0;
  std::int64_t added = 0;
  std::int64_t skipped = 0;
  std::vector<std::string> words;  // of the cards added
};

LoadCounts LoadCards(Session& session, cardbox::BoxFiles& source, const std::string& name) {
  tui::Notice window(Cp("Hinzuladen der Karten aus ") + Quoted(name) + "...");
  TransferFooter footer(session,
                        Cp("Karte Nr. ") + CounterGap() + " hinzuladen aus " + Quoted(name), 12,
                        session.box.files);
  cardbox::BoxFiles& box = session.box.files;
  LoadCounts counts;
  cardbox::ResetCardCursor(source);
  CardRecord card;
  std::string word;
  while (cardbox::NextCard(source, card, word)) {
    if (cardbox::WriteCard(box, card, word, true)) {
      ++counts.added;
      counts.words.push_back(word);
      // The disk space check before the load made room for the marks too.
      if (card.Markierung == "*") cardbox::AddMark(box, word);
    } else {
      ++counts.skipped;
    }
    footer.Show(++counts.read);
    if (footer.StopRequested()) break;
  }
  return counts;
}

// ---- Writing into another box ----

// The card without its mark into the box; false when the word is there already.
bool WriteCopy(cardbox::BoxFiles& target, CardRecord card) {
  card.Markierung = " ";
  return cardbox::WriteCard(target, card, card.Vokabel, false);
}

std::int64_t WriteMarkedCards(Session& session, cardbox::BoxFiles& target,
                              const std::string& name) {
  cardbox::BoxFiles& box = session.box.files;
  TransferFooter footer(session, Cp("Schreibe noch ") + CounterGap() + " Karten in " + Quoted(name),
                        16, target);
  const std::int64_t marked = box.markedCount;
  std::int64_t done = 0;
  std::int64_t written = 0;
  CardRecord card;
  std::string word;
  // Marks whose card is gone are passed over.
  while (cardbox::NextMarkedCard(box, card, word)) {
    footer.Show(std::max<std::int64_t>(marked - ++done, 0));
    if (WriteCopy(target, card)) ++written;
    if (footer.StopRequested()) break;
  }
  return written;
}

int MarkedCopyKilobytes(std::int64_t marked) {
  return static_cast<int>(
      std::min<std::int64_t>(marked * kBytesPerCopiedCard / 1024 + 10, INT_MAX));
}

}  // namespace

bool AskTargetBox(Session& session, std::string& name) {
  {
    Footer footer(Cp("Name der Zieldatei │ ◄┘ Dateiauswahl"));
    tui::FieldOptions options;
    options.swallow = '.';
    if (tui::AskField(Cp("Name der Zieldatei"), name, kBoxNameMask, options) ==
        tui::FieldExit::kEscape) {
      return false;
    }
  }
  name = UpperCase(Trimmed(name));
  if (name.empty()) name = PickBox(session, "Dateiauswahl").base;
  if (name.empty()) return false;
  if (SameBox(name, session.box.name)) {
    Message(Cp("Es kann nicht in die aktuelle Datei geschrieben werden!"));
    return false;
  }
  return true;
}

void DeleteBox(Session& session) {
  MenuHidden hidden;
  const PickedBox picked = PickBox(session, "Datei Löschen");
  if (picked.base.empty()) return;
  if (SameBox(picked.base, session.box.name)) {
    Message(Cp("Die geöffnete Datei kann nicht gelöscht werden!"));
    return;
  }
  if (!platform::Fs().Exists(picked.file)) return;
  OtherBoxLock lock;
  if (!lock.Take(picked.base)) return;
  if (tui::AskYesNo(Quoted(picked.file) + Cp(" löschen ?")) != tui::Answer::kJa) return;
  if (!TabPressed(picked.file)) return;
  std::string failed;
  if (cardbox::DeleteBoxFiles(picked.base, failed) != platform::kOk) {
    Message(Quoted(failed) + Cp(" kann nicht gelöscht werden!"));
    return;
  }
  // The learning plan goes with its box.
  if (!schedule::RemoveLearnFile(picked.base)) {
    Message(Quoted(schedule::LearnFileName(NamePart(picked.base))) +
            Cp(" kann nicht gelöscht werden!"));
  }
  Message(Quoted(picked.base) + Cp(" wurde gelöscht!"));
}

void RenameBox(Session& session) {
  MenuHidden hidden;
  const std::string picked = PickBox(session, "Umbenennen").base;
  if (picked.empty()) return;
  // The open box is renamed under the name it was opened by, and opened again so.
  const bool current = SameBox(picked, session.box.name);
  OtherBoxLock other;
  if (!current && !other.Take(picked)) return;
  const std::string newName = AskNewName(NamePart(picked));
  if (newName.empty()) return;
  const std::string base = current ? session.box.name : picked;
  const std::string newBase = DirectoryPart(base) + newName;
  if (!RenameCheckPasses(base, newBase)) return;
  if (tui::AskYesNo(Cp("Datei in ") + Quoted(newName) + Cp(" umbenennen?")) != tui::Answer::kJa) {
    return;
  }
  if (!current) {
    RenameFiles(session, base, newBase, false);
    other.Renamed(newBase);
    return;
  }
  const std::string word = session.card.Vokabel;
  session::ShowStatus(session, Cp("Die Datei wird geschlossen..."));
  cardbox::CloseBox(session.box);
  // The box stays locked while its files are renamed, and the lock goes with them into
  // the box opened again.
  cardbox::Box& box = session.box;
  long holder = 0;
  if (cardbox::LockBox(base, box.lock, holder) == cardbox::LockResult::kInUse) {
    tui::ShowMessage(cardbox::BoxInUseLines(NamePart(base), holder));
    ReopenRenamed(session, base, word);
    return;
  }
  RenameFiles(session, base, newBase, true);
  cardbox::MoveLock(box.lock, newBase);
  ReopenRenamed(session, newBase, word);
}

void LoadBox(Session& session) {
  if (!CheckDiskSpace(10)) return;
  MenuHidden hidden;
  const std::string base = PickBox(session, "Hinzuladen").base;
  if (base.empty()) return;
  if (SameBox(base, session.box.name)) {
    Message(Cp("Sie können eine Datei nicht in sich selbst einladen!"));
    return;
  }
  if (!CheckDiskSpace(LoadKilobytes(base))) return;
  KeptCard kept(session);
  LoadCounts counts;
  {
    OtherBox source;
    if (!source.Open(base, false)) return;
    cardbox::OpenMarkIndexToRead(source.files, cardbox::BoxFile(base, ".TAG"));
    const std::string name = NamePart(base);
    if (tui::AskYesNo(Cp("Wollen Sie alle Karten der Datei ") + Quoted(name) +
                      Cp(" hinzuladen?")) != tui::Answer::kJa) {
      return;
    }
    counts = LoadCards(session, source.files, name);
  }
  // The cards added bring their learning plan with them.
  std::vector<std::string> why;
  if (!schedule::CarrySchedules(base, session.box.name, counts.words, why)) tui::ShowMessage(why);
  Message(Cp("Von ") + std::to_string(counts.read) + Cp(" Vokabeln wurden ") +
          std::to_string(counts.added) + Cp(" hinzugeladen und ") + std::to_string(counts.skipped) +
          Cp(" ausgelassen."));
}

void WriteCardToBox(Session& session) {
  if (!CardOnScreen(session)) {
    tui::Keys().Bell();
    return;
  }
  if (!CheckDiskSpace(10)) return;
  MenuHidden hidden;
  KeptCard kept(session);
  std::string target;
  if (!AskTargetBox(session, target)) return;
  bool written = false;
  {
    OtherBox box;
    if (!box.Open(target, true)) return;
    written = WriteCopy(box.files, session.card);
  }
  if (written) {
    Message(Cp("Karte in Datei ") + Quoted(NamePart(target)) + Cp(" geschrieben"));
  } else {
    Message(Cp("Vokabel bereits in der Zieldatei vorhanden!"));
  }
}

void WriteMarkedToBox(Session& session) {
  MenuHidden hidden;
  if (!RequireMarks(session)) return;
  const std::int64_t marked = session.box.files.markedCount;
  if (!CheckDiskSpace(MarkedCopyKilobytes(marked))) return;
  KeptCard kept(session);
  std::string target;
  if (!AskTargetBox(session, target)) return;
  std::int64_t written = 0;
  {
    const std::string name = NamePart(target);
    tui::Notice window(Cp("Schreiben der Markierten Karten in ") + Quoted(name) + "...");
    OtherBox box;
    if (!box.Open(target, true)) return;
    written = WriteMarkedCards(session, box.files, name);
  }
  Message(Cp("Von ") + std::to_string(marked) + Cp(" Vokabeln konnten ") + std::to_string(written) +
          Cp(" in die Zieldatei übernommenn werden."));
}

}  // namespace cardform
