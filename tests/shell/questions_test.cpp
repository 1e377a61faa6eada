// Every yes/no and choice question of the program, reached through the whole program as
// a user reaches it, and answered in every way of leaving it without a choice: Esc, the
// right mouse button, Up (and the Esc that a user presses after it). None of them may do
// anything: the files of the directory (cards, marks, statistics, layout, profile,
// samples, drivers, text files) and the sounds played must be exactly what they are
// after the answer that stops the command. "Ja" must still go ahead, and "Nein" still
// stop where it means no.
//
// The table is held against the program's source: every call of a question is one row,
// so a new question cannot be added without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxlock.h"
#include "platform/audio.h"
#include "platform/cp437.h"
#include "shell/menutable.h"
#include "shell_test_support.h"
#include "speech/vocfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"

namespace {

namespace key = tui::key;
namespace fs = std::filesystem;
using tui::testing::ScriptedTerminal;

constexpr const char* kProfile =
    "Wortlux 2.01 Profildatei\r\n\r\n.WORKFILE:KASTEN\r\n.CARDKEY :Hund\r\n"
    ".VERSUCHE:1\r\n.SMPSPEED:77\r\n.VOCSPEED:22050\r\n.VOCOUT  :2\r\n";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void Write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

cardbox::CardRecord Card(const std::string& word, const std::string& translation,
                         std::uint16_t right, std::uint16_t wrong) {
  cardbox::CardRecord card;
  card.Vokabel = platform::cp437::FromUtf8(word);
  card.Uebersetzung1 = platform::cp437::FromUtf8(translation);
  card.LetzteAbfrage = "010190";
  card.Richtig = right;
  card.Falsch = wrong;
  return card;
}

// A box of cards with statistics, the first two marked; the program's own box also has a
// user layout and a card that names a sound sample.
void WriteBox(const std::string& name, const std::vector<cardbox::CardRecord>& cards, bool ownBox) {
  cardbox::Box box;
  ASSERT_TRUE(testsupport::OpenBoxToFill(box, name));
  for (const cardbox::CardRecord& card : cards) {
    cardbox::WriteCard(box.files, card, card.Vokabel, true);
  }
  cardbox::MarkCard(box.files, cards[0].Vokabel);
  cardbox::MarkCard(box.files, cards[1].Vokabel);
  if (ownBox) box.layout.labels[0] = platform::cp437::FromUtf8("Eigenes Feld");
  cardbox::CloseBox(box);
}

void WriteOwnBox() {
  std::vector<cardbox::CardRecord> cards = {
      Card("Apfel", "apple", 3, 1), Card("Baum", "tree", 5, 0), Card("Bär", "bear", 0, 2),
      Card("Hund", "dog", 1, 1),    Card("Katze", "cat", 2, 2),
  };
  cards[3].Soundblaster = "HUND";
  WriteBox("KASTEN", cards, true);
}

// A short click, so that the question after it comes at once.
void WriteSample(const std::string& file) {
  platform::PcmSound sound;
  sound.rate = 11000;
  sound.data.assign(110, 128);
  for (std::size_t i = 0; i < sound.data.size(); i += 20) sound.data[i] = 200;
  const std::vector<std::uint8_t> bytes = speech::WriteVoc(sound);
  Write(file, std::string(bytes.begin(), bytes.end()));
}

// ---- The table ----

// What the answer that stops the command leaves, to which leaving without a choice is held.
enum class Stop {
  kNein,           // the stop leaves the directory as if the command had not run
  kNeinAfterWork,  // the stop comes after steps before the question changed files
  kNeinGoesOn,     // "Nein" is another way forward; only leaving does nothing
};

using Script = std::function<void(ScriptedTerminal&)>;

// A row: the question, where the program asks it, how a user gets there and what each
// answer leads to. setup adds files beside the box; reach and the follow-ups are keys,
// after which whatever is still open is left with Esc and the program ends with Alt-X.
struct Question {
  const char* name;
  const char* source;  // the file under src/ that asks it
  const char* shown;   // a piece of the question as it stands on the screen (UTF-8)
  Stop stop;
  std::function<void()> setup;
  Script reach;
  Script afterJa;
  Script afterNein;
  unsigned char ja = 'J';    // the choice that goes ahead
  unsigned char nein = 'N';  // the choice that stops (or goes the other way)
  // Keys before the common way out, for a question that still holds the user after it
  // was left (none: the common way out ends the program).
  Script leave = nullptr;
};

void PrintTo(const Question& q, std::ostream* os) {
  *os << q.name;
}

void None(ScriptedTerminal&) {}
void Nothing() {}

Script Keys(std::vector<unsigned char> keys) {
  return [keys](ScriptedTerminal& t) {
    for (unsigned char k : keys) t.Key(k);
  };
}

Script Typed(std::vector<unsigned char> before, std::string text,
             std::vector<unsigned char> after) {
  return [=](ScriptedTerminal& t) {
    for (unsigned char k : before) t.Key(k);
    t.Type(text);
    for (unsigned char k : after) t.Key(k);
  };
}

const unsigned char kAltD = key::AltLetter('D');
const unsigned char kAltM = key::AltLetter('M');
const unsigned char kAltP = key::AltLetter('P');
const unsigned char kAltE = key::AltLetter('E');
const unsigned char kAltR = key::AltLetter('R');

// The box ANDERE beside KASTEN, for the operations on a second box.
void SecondBox() {
  WriteBox("ANDERE", {Card("Eule", "owl", 1, 0), Card("Fuchs", "fox", 0, 1)}, false);
}

// The text file of the import: a names line and two cards, TAB-separated.
void ImportFile() {
  Write("LISTE.TXT", "VOKABEL\tUEBERSETZUNG1\r\nFisch\tfish\r\nVogel\tbird\r\n");
}

// The same in Windows-1252, which the import asks about.
void WindowsImportFile() {
  Write("LISTE.TXT", "VOKABEL\tUEBERSETZUNG1\r\nK\xE4se\tcheese\r\nB\xE4r\tbear\r\n");
}

// KASTEN open in another program. The lock stays taken until the next row's takes its place.
void LockedByAnotherProgram() {
  SecondBox();
  static cardbox::BoxLock other;
  long holder = 0;
  cardbox::LockBox("KASTEN", other, holder);
}

void SampleFile() {
  WriteSample("HUND.VOC");
}

const std::vector<Question>& Questions() {
  // Markieren → "Alle Karten markieren..." has no hot letter: eight steps down.
  std::vector<unsigned char> toMarkAll = {kAltM};
  toMarkAll.insert(toMarkAll.end(), 8, key::kDown);
  toMarkAll.push_back(key::kEnter);
  static const std::vector<Question> questions = {
      // Datei
      {"DeleteBox", "cardform/boxops.cpp", "löschen ?", Stop::kNein, SecondBox,
       Keys({kAltD, 'L', 'A', key::kEnter}), Keys({key::kTab, key::kEnter}), None},
      {"RenameBox", "cardform/boxops.cpp", "umbenennen?", Stop::kNein, SecondBox,
       Typed({kAltD, 'U', 'A', key::kEnter}, "NEUNAME", {key::kEnter}), Keys({key::kEnter}), None},
      {"MergeBox", "cardform/boxops.cpp", "hinzuladen?", Stop::kNein, SecondBox,
       Keys({kAltD, 'H', 'A', key::kEnter}), Keys({key::kEnter}), None},
      {"ImportFirstLine", "exchange/exchange.cpp", "erste Datensatz", Stop::kNeinGoesOn, ImportFile,
       Keys({kAltD, 'I', 'T', 'L', key::kEnter, key::kF10}), Keys({key::kEnter}),
       Keys({key::kEnter})},
      {"ImportEncoding", "exchange/importdialogs.cpp", "Zeichensatz der Importdatei",
       Stop::kNeinGoesOn, WindowsImportFile, Keys({kAltD, 'I', 'T', 'L', key::kEnter}),
       Keys({key::kF10, 'N', key::kEnter}), Keys({key::kF10, 'N', key::kEnter}), 'W', 'D'},
      {"ExportOverwrite", "exchange/exchange.cpp", "existiert bereits", Stop::kNein,
       [] { Write("AUS.TXT", "alt\r\n"); }, Typed({kAltD, 'E', 'T'}, "aus", {key::kEnter}),
       Keys({'N', 'N', key::kEnter}), None},
      {"ExportQuotes", "exchange/exchange.cpp", "Feldbegrenzung", Stop::kNeinGoesOn, Nothing,
       Typed({kAltD, 'E', 'T'}, "neu", {key::kEnter}), Keys({'N', key::kEnter}),
       Keys({'N', key::kEnter})},
      {"ExportUtf8", "exchange/exchange.cpp", "UTF-8", Stop::kNeinGoesOn, Nothing,
       Typed({kAltD, 'E', 'T'}, "neu", {key::kEnter, 'N'}), Keys({key::kEnter}),
       Keys({key::kEnter})},
      {"ResetStatistics", "trainer/resetstats.cpp", "auf \"null\" setzen?", Stop::kNein, Nothing,
       Keys({kAltD, 't'}), Keys({'J'}), None},
      {"ResetStatisticsAgain", "trainer/resetstats.cpp", "Dennoch fortfahren?", Stop::kNein,
       Nothing, Keys({kAltD, 't', 'J'}), None, None},
      // Karte
      {"DeleteCard", "cardform/cardedit.cpp", "Karte löschen ?", Stop::kNein, Nothing,
       Keys({key::kF8}), None, None},
      // The first card of a new box: "Ja" removes it and offers the picker, whose Esc goes
      // back to the box of before; otherwise the first card waits, and Alt-X there ends
      // the program with the box kept ("Nein" to the same question). Up leaves the question
      // and the Esc after it asks again, so the way out starts with a "Nein".
      {"GiveUpNewBox", "cardform/cardedit.cpp", "ohne Karte wieder entfernen?",
       Stop::kNeinAfterWork, Nothing,
       Typed({kAltD, 'N'}, "NEU", {key::kEnter, key::kEnter, key::kEsc}), Keys({key::kEsc}), None,
       'J', 'N', Keys({'N', key::AltLetter('X'), 'N'})},
      // Markieren
      {"ClearAllMarks", "search/commands.cpp", "Markierungen entfernen?", Stop::kNein, Nothing,
       Keys({kAltM, 'A'}), None, None},
      {"MarkAll", "search/commands.cpp", "Alle Karten der Datei Markieren?", Stop::kNein, Nothing,
       Keys(toMarkAll), None, None},
      {"InvertMarks", "search/commands.cpp", "invertieren?", Stop::kNein, Nothing,
       Keys({kAltM, 'i'}), None, None},
      {"DeleteMarkedCards", "search/commands.cpp", "unwiederruflich löschen ?", Stop::kNein,
       Nothing, Keys({kAltM, 'r'}), None, None},
      // Lernen: a wrong (empty) answer, then R.
      {"AcceptAsRight", "trainer/training.cpp", "als richtig vermerkt werden?",
       Stop::kNeinAfterWork, Nothing, Keys({key::kF5, key::kEnter, key::kEnter, 'R'}), None, None},
      // Sprache
      {"PlayAll", "speech/playall.cpp", "Nächste sprechen", Stop::kNeinAfterWork, SampleFile,
       Keys({kAltP, 'e'}), Keys({'A'}), None, 'W', 'A'},
      {"RecordOverwrite", "speech/recording.cpp", "überspielen?", Stop::kNein, SampleFile,
       Keys({key::kAltF9}), Keys({key::kEnter, 'x', key::kEnter}), None},
      {"DeleteSample", "speech/cardsamples.cpp", "HUND.VOC", Stop::kNein, SampleFile,
       Keys({key::kAltF8}), None, None},
      {"SampleSpeed", "shell/commands.cpp", "Automatische Anpassung", Stop::kNeinGoesOn, Nothing,
       Keys({kAltP, 'R'}), Keys({key::kEnter}), Typed({}, "55", {key::kEnter})},
      {"RecordRate", "shell/commands.cpp", "Samplerate manuell", Stop::kNeinGoesOn, Nothing,
       Keys({kAltP, 'O'}), Typed({key::kCtrlY}, "8000", {key::kEnter}), None},
      // Drucken: the list into the shipped text-file driver's AUSDRUCK.TXT.
      {"PrintFileUtf8", "print/print.cpp", "Druckdatei als UTF-8", Stop::kNeinGoesOn,
       [] { Write("WORTLUX.PRO", std::string(kProfile) + ".DRUCKER :AUSDRUCK\r\n"); },
       Keys({kAltR, 'i'}), None, None},
      // Einst.
      {"SaveDriver", "print/driveredit.cpp", "speichern?", Stop::kNein, Nothing,
       Typed({kAltE, 'S', key::kCtrlY}, "TESTDRV", {key::kEnter, key::kEsc, key::kEsc, key::kEsc}),
       None, None},
      {"StandardLayout", "cardform/userlayout.cpp", "Standardlayout ersetzen?", Stop::kNein,
       Nothing, Keys({kAltE, 'l'}), None, None},
      // The start of a box that was left in the middle of a command.
      {"RepairAtStart", "cardform/boxselect.cpp", "repariert werden?", Stop::kNein,
       [] { Write("KASTEN.OPN", "1"); }, None, Keys({key::kEnter}), None},
      // The start on a box that another program has open (here this one, through a lock of
      // its own): another box, or the end.
      {"BoxInUseAtStart", "cardform/boxselect.cpp", "Andere Kartei öffnen", Stop::kNein,
       LockedByAnotherProgram, None, Typed({}, "a", {key::kEnter}), None, 'A', 'W'},
  };
  return questions;
}

// ---- One run ----

enum class Way { kJa, kNein, kEsc, kRightButton, kUpThenEsc, kHelp, kUntouched };

const char* WayName(Way way) {
  switch (way) {
    case Way::kJa:
      return "Ja";
    case Way::kNein:
      return "Nein";
    case Way::kEsc:
      return "Esc";
    case Way::kRightButton:
      return "the right button";
    case Way::kUpThenEsc:
      return "Up, then Esc";
    case Way::kHelp:
      return "F1, then Esc";
    case Way::kUntouched:
      return "no command";
  }
  return "?";
}

// What a run leaves: every file of the directory with its bytes, and the sounds played.
using Leftovers = std::map<std::string, std::string>;

Leftovers FilesIn(const fs::path& directory) {
  Leftovers files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), directory).string()] = Read(entry.path());
    }
  }
  return files;
}

std::string Differences(const Leftovers& a, const Leftovers& b) {
  std::string text;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end()) {
      text += " " + name + " (only first)";
    } else if (other->second != bytes) {
      text += " " + name + " (changed)";
    }
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) text += " " + name + " (only second)";
  }
  return text;
}

struct Outcome {
  Leftovers files;
  bool questionShown = false;
  bool keysRanOut = false;  // the program still waited for a key at the end of the script
  std::string screens;
};

// The whole program in a fresh directory: the box, the profile, the row's files; the
// information window, the way to the question, the answer, what follows, Alt-X.
Outcome RunTo(const Question& q, Way way) {
  testsupport::ScratchDirectory scratch("wortlux_questions");
  fs::create_directory("work");
  fs::current_path("work");
  Write("WORTLUX.PRO", kProfile);
  WriteOwnBox();
  q.setup();

  Outcome run;
  {
    tui::testing::ScreenTest test;
    // Sounds take their time on the terminal's clock, as they do for a listener.
    std::unique_ptr<platform::AudioDevice> sound =
        platform::MakeWavAudioDevice((scratch.Path() / "sounds").string(), test.Term().Clock());
    platform::SetAudio(sound.get());
    shelltest::CaptureWhileWaiting();
    ScriptedTerminal& t = test.Term();
    t.Wait(200);
    t.Key(key::kEnter);  // the information window
    if (way != Way::kUntouched) {
      q.reach(t);
      t.Wait(200);
      switch (way) {
        case Way::kJa:
          t.Key(q.ja);
          q.afterJa(t);
          break;
        case Way::kNein:
          t.Key(q.nein);
          q.afterNein(t);
          break;
        case Way::kEsc:
          t.Key(key::kEsc);
          break;
        case Way::kRightButton:
          t.Mouse(40, 13).Mouse(40, 13, false, true);
          break;
        case Way::kUpThenEsc:
          t.Keys({key::kUp, key::kEsc});
          break;
        case Way::kHelp:
          t.Key(key::kF1).Wait(200).Key(key::kEsc);
          break;
        case Way::kUntouched:
          break;
      }
      if (q.leave) q.leave(t);
    }
    // Whatever is still open is left with Esc, as a user would, once the command has
    // done its work (a walk over the cards stops on an Esc typed ahead); then the end.
    t.Wait(500);
    for (int i = 0; i < 6; ++i) t.Key(key::kEsc);
    t.Key(key::AltLetter('X'));
    session::Session session;
    try {
      shell::RunShell(session, {});
    } catch (const tui::testing::ScriptExhausted& e) {
      run.keysRanOut = true;
      shelltest::Captured() += e.what();
    }
    run.screens = shelltest::Captured();
    run.questionShown = run.screens.find(q.shown) != std::string::npos;
    platform::SetAudio(nullptr);
  }
  fs::current_path(scratch.Path());
  run.files = FilesIn(scratch.Path());
  return run;
}

class EveryQuestion : public ::testing::TestWithParam<Question> {};

TEST_P(EveryQuestion, LeavingItWithoutAChoiceChangesNothing) {
  const Question& q = GetParam();
  const Outcome stopped = RunTo(q, q.stop == Stop::kNeinGoesOn ? Way::kUntouched : Way::kNein);
  ASSERT_FALSE(stopped.keysRanOut) << stopped.screens;
  for (Way way : {Way::kEsc, Way::kRightButton, Way::kUpThenEsc}) {
    const Outcome left = RunTo(q, way);
    ASSERT_FALSE(left.keysRanOut) << WayName(way) << "\n" << left.screens;
    EXPECT_TRUE(left.questionShown) << WayName(way) << ": the question never came\n"
                                    << left.screens;
    EXPECT_TRUE(left.files == stopped.files)
        << WayName(way) << " changed:" << Differences(left.files, stopped.files);
  }
}

TEST_P(EveryQuestion, JaGoesAheadAndNeinStops) {
  const Question& q = GetParam();
  const Outcome untouched = RunTo(q, Way::kUntouched);
  const Outcome ja = RunTo(q, Way::kJa);
  const Outcome nein = RunTo(q, Way::kNein);
  ASSERT_FALSE(ja.keysRanOut) << "Ja\n" << ja.screens;
  ASSERT_FALSE(nein.keysRanOut) << "Nein\n" << nein.screens;
  EXPECT_TRUE(ja.questionShown) << ja.screens;
  switch (q.stop) {
    case Stop::kNein:
      EXPECT_FALSE(ja.files == untouched.files) << "Ja did nothing\n" << ja.screens;
      EXPECT_TRUE(nein.files == untouched.files)
          << "Nein changed:" << Differences(nein.files, untouched.files);
      break;
    case Stop::kNeinAfterWork:
      EXPECT_FALSE(ja.files == nein.files) << "Ja did no more than Nein\n" << ja.screens;
      break;
    case Stop::kNeinGoesOn:
      EXPECT_FALSE(ja.files == untouched.files) << "Ja did nothing\n" << ja.screens;
      EXPECT_FALSE(nein.files == untouched.files) << "Nein did nothing\n" << nein.screens;
      EXPECT_FALSE(nein.files == ja.files) << "Nein did what Ja does";
      break;
  }
}

// F1 on a question explains the command that asks it (the help of its menu entry) and
// answers nothing.
TEST_P(EveryQuestion, F1ExplainsTheCommandAndAnswersNothing) {
  const Question& q = GetParam();
  const Outcome left = RunTo(q, Way::kEsc);
  const Outcome helped = RunTo(q, Way::kHelp);
  ASSERT_FALSE(helped.keysRanOut) << helped.screens;
  EXPECT_NE(helped.screens.find("M/ "), std::string::npos) << "no help window\n" << helped.screens;
  EXPECT_EQ(helped.screens.find("Es ist kein Hilfetext definiert!"), std::string::npos);
  // The learning plan notes when each answer was given, which the time spent reading
  // the help moves; everything else is as after Esc.
  const auto withoutPlan = [](Leftovers files) {
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".LRN"); });
    return files;
  };
  EXPECT_TRUE(withoutPlan(helped.files) == withoutPlan(left.files))
      << "F1 changed:" << Differences(helped.files, left.files);
}

INSTANTIATE_TEST_SUITE_P(Questions, EveryQuestion, ::testing::ValuesIn(Questions()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every call of a question in the program's source has its row: the calls per file and
// the rows per file agree.
TEST(EveryQuestionTable, HasARowForEveryQuestionInTheSource) {
  const fs::path source = WORTLUX_SOURCE_DIR "/src";
  const std::regex call(R"(\b(AskYesNo|AskChoice)\()");
  std::map<std::string, int> calls, rows;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const std::string file = fs::relative(entry.path(), source).string();
    if (!entry.is_regular_file() || file.rfind("tui/", 0) == 0) continue;
    const std::string text = Read(entry.path());
    const int found = static_cast<int>(std::distance(
        std::sregex_iterator(text.begin(), text.end(), call), std::sregex_iterator()));
    if (found > 0) calls[file] = found;
  }
  for (const Question& q : Questions()) ++rows[q.source];
  EXPECT_EQ(rows, calls);
}

// ---- F1 in the other dialogs ----

// The keys that run a menu entry: the menu bar from Datei, Right to its menu, Down to
// the entry (the bar passes over separators), Enter.
Script ToEntry(session::EntryId id) {
  const shell::MenuPlace place = shell::PlaceOf(id);
  return [place](ScriptedTerminal& t) {
    t.Key(kAltD);
    for (int m = 1; m < place.menu; ++m) t.Key(key::kRight);
    for (int e = 1; e < place.entry; ++e) {
      if (shell::RecordAt(place.menu, e)->kind != shell::SlotKind::kSeparator) t.Key(key::kDown);
    }
    t.Key(key::kEnter);
  };
}

Script Then(Script first, std::vector<unsigned char> keys) {
  return [first, keys](ScriptedTerminal& t) {
    first(t);
    t.Wait(200);
    for (unsigned char k : keys) t.Key(k);
  };
}

struct Dialog {
  const char* name;
  Script reach;
  const char* title;  // the help window's title (UTF-8)
};

void PrintTo(const Dialog& d, std::ostream* os) {
  *os << d.name;
}

using session::EntryId;

const std::vector<Dialog>& Dialogs() {
  static const std::vector<Dialog> dialogs = {
      {"NewBoxName", ToEntry(EntryId::kNewBox), "M/ Neuen Karteikasten anlegen "},
      {"CardStatistics", Keys({key::AltLetter('F')}), "M/ Statistik der Karte ändern "},
      {"ComparisonOptions", ToEntry(EntryId::kComparisonOptions), "M/ Vergleichsoptionen "},
      {"GradeTable", ToEntry(EntryId::kGradeTable), "M/ Notenmaßstab anpassen "},
      {"Palettes", ToEntry(EntryId::kPalettes), "M/ Farbpaletten "},
      {"ScreenColours", ToEntry(EntryId::kScreenColours), "M/ Farben setzen "},
      {"ColourChooser", Then(ToEntry(EntryId::kScreenColours), {key::kEnter}), "M/ Farben setzen "},
      {"CalendarByMenu", ToEntry(EntryId::kCalendar), "M/ Kalender "},
      {"CalendarByKey", Keys({key::kCtrlF6}), "M/ Kalender "},
      {"FilePicker", Keys({key::kF3}), "M/ Dateiauswahl "},
      {"List", Keys({key::kF10}), "M/ Vokabel-Liste "},
      {"Editor", Keys({key::kF2}), "M/ Texteditor "},
  };
  return dialogs;
}

class EveryDialog : public ::testing::TestWithParam<Dialog> {};

TEST_P(EveryDialog, F1ShowsItsHelp) {
  const Dialog& d = GetParam();
  const Question q{d.name, "", "", Stop::kNein, Nothing, d.reach, None, None};
  const Outcome helped = RunTo(q, Way::kHelp);
  ASSERT_FALSE(helped.keysRanOut) << helped.screens;
  EXPECT_NE(helped.screens.find(d.title), std::string::npos) << helped.screens;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(Dialogs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
