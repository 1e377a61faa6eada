#include "exchange/exchange.h"

#include "cardbox/dates.h"
#include "cardform/cardedit.h"
#include "exchange/assignform.h"
#include "exchange/importdialogs.h"
#include "exchange/separator.h"
#include "exchange/transfer.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "session/desktop.h"
#include "session/progress.h"
#include "session/statusline.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace exchange {

namespace {

using session::Session;

// Where the counters' fields begin: the blank before the five columns of each.
constexpr int kImportedCol = 13, kPresentCol = 39;
constexpr const char* kImportMask = "*.TXT;*.CSV;*.TSV";

class FooterLine {
 public:
  explicit FooterLine(const std::string& text) { tui::PushFooter(text); }
  ~FooterLine() { tui::PopFooter(); }
  FooterLine(const FooterLine&) = delete;
  FooterLine& operator=(const FooterLine&) = delete;
};

void ReportFieldTooLong() {
  tui::ShowMessage(Cp("Feld in der Importdatei zu lang!"));
}

void WriteCounter(int col, long long count) {
  tui::Scr().Write(col, tui::kFooterRow, ImportCounterText(count),
                   tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack));
}

// The footer counters of a running import, and the look for Esc. The counters are
// drawn when the terminal is due a frame, when a message stands over the import and at
// its end: a card costs less than drawing them.
class ImportProgress {
 public:
  ImportProgress() : footer_(Cp("Importiert:       │ Bereits vorhanden:       │ [ESC] beendet")) {}
  ~ImportProgress() {
    DrawCounters();
    pacer_.Tick();
  }
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

  ImportHooks Hooks() {
    ImportHooks hooks;
    hooks.fieldTooLong = [this] {
      DrawCounters();
      ReportFieldTooLong();
    };
    hooks.counted = [this](const ImportCounts& counts) {
      added_ = counts.added;
      present_ = counts.present;
      counted_ = true;
      if (++sinceClockRead_ % kCardsPerClockRead != 0 || !pacer_.Due()) return;
      DrawCounters();
      pacer_.Tick();
    };
    hooks.stopRequested = [this] { return stop_.StopRequested(); };
    // Building the indexes takes a moment: the counters show the end of the file meanwhile.
    hooks.recordsRead = [this] {
      DrawCounters();
      pacer_.Tick();
      pacer_.Flush();
    };
    return hooks;
  }

 private:
  void DrawCounters() const {
    if (!counted_) return;
    WriteCounter(kImportedCol, added_);
    WriteCounter(kPresentCol, present_);
  }

  // A card costs less than reading the clock.
  static constexpr int kCardsPerClockRead = 16;
  int sinceClockRead_ = 0;
  bool counted_ = false;
  long long added_ = 0;
  long long present_ = 0;
  FooterLine footer_;
  session::FramePacer pacer_;
  session::StopWatch stop_;
};

// Adds the records from where text stands, with the notice, the counters and at the end
// the summary.
void RunImport(Session& session, ImportText& text, const ImportPlan& plan, bool atStart) {
  ImportCounts counts;
  {
    tui::Notice notice(Cp("Moment..."));
    ImportProgress progress;
    const std::string today = cardbox::TodayAsDDMMYY(tui::Keys().Clock());
    counts = ImportLines(session.box.files, text, plan, today, progress.Hooks());
  }
  // The cards are on the disk before the summary waits for its key.
  cardbox::Checkpoint(session.box.files);
  tui::ShowMessage(ImportSummary(counts, atStart && plan.firstRecordNamesColumns));
}

// name as the file system spells it.
void ReportUnreadable(const std::string& name) {
  tui::ShowMessage(Cp("Die Datei ") + Cp(name) + Cp(" kann nicht gelesen werden!"));
}

// The kept card current again, as the box has it now; the first card when it is gone
// (or when the box had none).
void ShowKeptCard(Session& session, const cardbox::CardRecord& kept) {
  std::string word = kept.Vokabel;
  if (word.empty() || !cardbox::ReadCard(session.box.files, session.card, word, true)) {
    word.clear();
    if (!cardbox::NextCard(session.box.files, session.card, word)) session.card = kept;
  }
  session::ShowMenuStatus(session);
  if (!session.card.Vokabel.empty()) cardform::RedrawCurrentCard(session);
}

// The file the user picks from the text files or types; "" when none was chosen (a typed
// name that names no file says so). The picker may walk into another directory: the
// program stays in its own, so a file from there is named with its directory.
std::string PickImportFile(bool& narrowPicker) {
  platform::FileSystem& fs = platform::Fs();
  const std::string home = fs.CurrentDirectory();
  std::string name;
  {
    FooterLine footer(Cp("Importieren │ F1 Hilfe │ TAB Boxenformat │ F2 Name eintippen"));
    name = tui::PickFile(kImportMask, narrowPicker, true, true);
  }
  if (name == tui::kPickCancelled || name.empty()) name.clear();
  const std::string there = fs.CurrentDirectory();
  if (there != home) {
    fs.ChangeDirectory(home);
    if (!name.empty() && !name.starts_with('/')) name = there + "/" + name;
  }
  if (!name.empty() && !fs.Exists(name)) {
    ReportUnreadable(name);
    return "";
  }
  return name;
}

// The assignment form and the first-record question; false when the user left one with
// Esc. Rewinds text when the first line is to be imported as well. When the file's header
// lines named the columns, its first record is a card without asking.
bool AskHowToImport(ImportText& text, ImportPlan& plan) {
  FooterLine footer(Cp("Weisen Sie die Felder zu."));
  if (!RunAssignmentForm(plan.assignment)) return false;
  if (plan.namesFromSettings) return true;
  const tui::Answer answer = tui::AskYesNo(Cp("Soll der erste Datensatz auch importiert werden?"));
  if (answer == tui::Answer::kZurueck) return false;
  if (answer == tui::Answer::kJa) text.Rewind();
  return true;
}

// The export file's name: up to eight letters and digits, upper-cased, with ".TXT";
// "" when the user left or gave none, or would not overwrite.
std::string AskExportName() {
  std::string name;
  {
    FooterLine footer(Cp("Name der Exportdatei eingeben"));
    if (tui::AskField(Cp("Name der Zieldatei für den Export"), name, "NNNNNNNN") ==
        tui::FieldExit::kEscape) {
      return "";
    }
  }
  if (name.empty()) return "";
  name = platform::cp437::UpperLetters(name);
  name += ".TXT";
  if (platform::Fs().Exists(name)) {
    if (tui::AskYesNo(name + Cp(" existiert bereits! Überscheiben?")) != tui::Answer::kJa) {
      return "";
    }
  }
  return name;
}

// The quote and character set questions; false on Esc.
bool AskExportOptions(ExportFormat& format) {
  {
    FooterLine footer(Cp("Mit: \"Wert1\";\"Wert2\" │ Ohne: Wert1;Wert2"));
    const tui::Answer answer =
        tui::AskYesNo(Cp("Doppletes Anführungszeichen als Feldbegrenzung benutzen?"));
    if (answer == tui::Answer::kZurueck) return false;
    format.quoted = answer == tui::Answer::kJa;
  }
  FooterLine footer(Cp("Ja: UTF-8 │ Nein: DOS-Zeichensatz wie bisher"));
  const tui::Answer answer =
      tui::AskYesNo(Cp("Exportdatei als UTF-8 für Linux-Programme schreiben?"));
  if (answer == tui::Answer::kZurueck) return false;
  format.utf8 = answer == tui::Answer::kJa;
  return true;
}

// Room for the export: about as much as the box's data file, and 10 KB more.
int ExportSpaceKb(const Session& session) {
  const std::int64_t size = platform::Fs().FileSize(session.box.name + ".DAT");
  return static_cast<int>(std::max<std::int64_t>(size, 0) / 1024) + 10;
}

}  // namespace

void ImportTextFile(Session& session) {
  cardform::MenuHidden hidden;
  if (!cardform::CheckDiskSpace(10)) return;
  if (!ChooseSeparator(session.textSeparator)) return;
  const std::string name = PickImportFile(session.settings.narrowFilePicker);
  if (name.empty()) return;
  const cardbox::CardRecord kept = session.card;
  ImportText text;
  if (!text.Load(name)) {
    ReportUnreadable(name);
    return;
  }
  if (text.EncodingIsAGuess() && !AskFileEncoding(text)) return;
  ImportPlan plan = PlanImport(text, session.textSeparator, ReportFieldTooLong);
  if (AskHowToImport(text, plan)) RunImport(session, text, plan, false);
  ShowKeptCard(session, kept);
}

void ImportTextFileAtStart(Session& session, const std::string& textFile) {
  ImportText text;
  if (text.Load(textFile)) {
    RunImport(session, text, PlanImportAtStart(text, textFile), true);
  } else {
    ReportUnreadable(textFile);
  }
  session.importAtStart = false;
  std::string word;
  if (!cardbox::NextCard(session.box.files, session.card, word)) {
    cardform::RunEmptyBoxProcedure(session, session.box.created);
    return;
  }
  session::RedrawScreen(session);
  cardform::RedrawCurrentCard(session);
}

void ExportTextFile(Session& session) {
  cardform::MenuHidden hidden;
  if (!cardform::CheckDiskSpace(ExportSpaceKb(session))) return;
  ExportFormat format;
  if (!ChooseSeparator(session.textSeparator)) return;
  format.separator = session.textSeparator;
  const cardbox::CardRecord kept = session.card;
  const std::string name = AskExportName();
  if (name.empty() || !AskExportOptions(format)) return;
  bool written = false;
  {
    tui::Notice notice(Cp("Erzeugen der Exportdatei \"") + name + "\"");
    session::WalkProgress progress(session.box.files.cardCount);
    ExportHooks hooks{[&] { progress.Step(); }, [&] { return progress.StopRequested(); }};
    long long lines = 0;
    written = ExportCards(session.box.files, name, format, hooks, lines);
  }
  if (!written)
    tui::ShowMessage(Cp("Die Exportdatei ") + name + Cp(" konnte nicht geschrieben werden!"));
  ShowKeptCard(session, kept);
}

}  // namespace exchange
