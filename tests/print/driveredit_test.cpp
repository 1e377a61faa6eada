// The driver editor's forms, the choice of a driver and the list print settings, driven by
// the keys of a user.
#include "print/driveredit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/cp437.h"
#include "print/print.h"
#include "print_fixture.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using print::Driver;
using tui::testing::ScreenDump;

// Each test puts its keys into the script first and then calls the form, which reads them as if
// typed. The helpers that return the fixture can be chained, so a line of calls follows the path
// through the fields.
class DriverForms : public printtest::PrintTest {
 public:
  // The printer is shared by the whole program, so each test first puts back the default driver,
  // whose name is empty.
  void SetUp() override {
    print::ThePrinter().SetDefaultDriver();
    print::ThePrinter().OpenOutput();
  }
  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }
  // Runs until the script ends where the program waits, and gives that screen.
  std::string ScreenWhereItWaits(const std::function<void()>& run) {
    // The scripted terminal throws when the program waits for a key and none is left. The
    // exception carries the screen as its text and leaves the form from within, so nothing after
    // that point in the form is run.
    try {
      run();
    } catch (const tui::testing::ScriptExhausted& stop) {
      return stop.what();
    }
    // Reached when the form returned by itself, which means the script held enough keys to finish
    // it.
    ADD_FAILURE() << "it did not wait";
    return "";
  }
  // Clears a field and types into it.
  DriverForms& Enter(const char* text) {
    // Ctrl-Y is needed because the field already holds its old value, and the typed text has to
    // replace it.
    Term().Key(key::kCtrlY).Type(text).Key(key::kEnter);
    return *this;
  }
  // Enter alone keeps the value of a field and moves on to the next.
  DriverForms& Enters(int n) {
    for (int i = 0; i < n; ++i) Term().Key(key::kEnter);
    return *this;
  }

  tui::testing::ScreenTest screen_;
  session::Session session_;
};

TEST_F(DriverForms, CodeBytesAreTypedAsNumbers) {
  Driver d = print::DefaultDriver();
  d.name = "mein";
  // The first two Enters pass the description and the dot code of the row. In a byte field 256
  // stands for a zero byte, 999 ends the code there, and a plain 0 ends it too without storing a
  // byte.
  Enters(2).Enter("27").Enter("256").Enter("64").Enter("999");       // row 1: 27, 0, 64
  Enters(2).Enter("1").Enter("2").Enter("3").Enter("4").Enter("5");  // row 2: five bytes
  Term().Key(key::kUp);                // from the start of row 3 back to byte 5 of row 2
  Term().Key(key::kUp).Key(key::kUp);  // byte 3
  Enter("7").Enter("999");             // byte 4 clears the rest: 1, 2, 7
  Enters(2).Enter("9").Enter("0");     // a 0 leaves the byte and goes on to row 4
  Term().Key(key::kEsc);
  print::EditControlCodes(d);
  // Shows just the bytes within the count, so what is left in the array behind them does not
  // matter.
  const auto bytes = [&](int entry) {
    const print::ControlCode& c = d.Code(entry);
    return std::vector<int>(c.bytes.begin(), c.bytes.begin() + c.count);
  };
  EXPECT_EQ(bytes(1), (std::vector<int>{27, 0, 64}));
  EXPECT_EQ(bytes(2), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(bytes(3), (std::vector<int>{9}));
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(DriverForms, CodeGridShowsEveryEntryInItsColumns) {
  Driver d = print::DefaultDriver();
  d.name = "mein";
  d.Code(1).bytes = {27, 0, 64};
  d.Code(1).count = 3;
  // With an empty script the form is drawn and stops at its first field, so this is the untouched
  // opening screen.
  const std::string screen = ScreenWhereItWaits([&] { print::EditControlCodes(d); });
  EXPECT_NE(screen.find("M/ Drucker Installation: MEIN "), std::string::npos) << screen;
  // Byte values are shown with three digits, zero bytes included; the driver's name appears in
  // upper case.
  EXPECT_NE(screen.find("Initialisieren       .IN 027 000 064"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\"ASCII < 32\" aus     .EA"), std::string::npos);
  EXPECT_NE(screen.find("frei                 .  "), std::string::npos);
  EXPECT_NE(screen.find("Erfassung der Steuercodes"), std::string::npos);
  EXPECT_NE(screen.find("│ ESC=weiter|"), std::string::npos) << screen;  // at the right end
}

TEST_F(DriverForms, TranslationTableTakesValuesBelow256) {
  Driver d = print::DefaultDriver();
  Enter("300");  // cell 0: asked again
  // After 131 Enters the cursor is on cell 131. Up goes back to 130, two more Enters lead to 132,
  // and only that cell is changed. Cell 0 must still hold 0 after the refused 300.
  Enters(131);   // cells 0..130 keep their values
  Term().Key(key::kUp);
  Enters(2).Enter("123");  // cell 132
  Term().Key(key::kEsc);
  print::EditTranslationTable(d);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(d.translation[i], i == 132 ? 123 : i) << i;
}

TEST_F(DriverForms, TranslationTableShowsCharacterAndValue) {
  Driver d = print::DefaultDriver();
  d.translation[132] = 123;
  const std::string screen = ScreenWhereItWaits([&] { print::EditTranslationTable(d); });
  EXPECT_NE(screen.find("M/ Zeichensatz-Übersetzungstabelle V2.21"), std::string::npos);
  EXPECT_NE(screen.find("A065"), std::string::npos) << screen;  // 65 in column 4, row 1
  // The character is that of the cell's position, 132, and the number is its translation.
  EXPECT_NE(screen.find("ä123"), std::string::npos);
  EXPECT_NE(screen.find("Definition der Zeichensatztabelle"), std::string::npos);
}

TEST_F(DriverForms, SettingsFormShowsTheTargetsAsATree) {
  Driver d = print::DefaultDriver();
  const std::string screen = ScreenWhereItWaits([&] { print::EditDriverSettings(d, true); });
  for (const char* text :
       {"Druckername.: ________", "Linker Rand:   0", "Druckausgabe: 7", "├─1. Port 1 (LST1)",
        "├─4. ASC mit Steuercodes", "├─6. Serieller Port 2 (COM2)", "└─7. System (CUPS)",
        "│ Papier-", "│ länge in", "│ Zeilen:      72", "│ Perforation   6"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
}

TEST_F(DriverForms, NewDriverIsEditedAndSaved) {
  Enter("mein");                                         // step 1: the name
  // The form has five fields: name, target, left margin, paper length and perforation. The first
  // and the last are passed with a bare Enter.
  Enters(1).Enter("4").Enter("2").Enter("0").Enters(1);  // step 2: target 4, margin 2, paper 0
  Term().Key(key::kEsc).Key(key::kEsc);                  // codes and table as they are
  Term().Key('J');                                       // "Codes in "MEIN.PRN"speichern?"
  print::EditDriver(session_);
  const std::optional<Driver> saved = print::DecodeDriver(printtest::ReadFile("MEIN.PRN"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "MEIN");
  EXPECT_EQ(saved->target, print::kAsciiFile);
  EXPECT_EQ(saved->leftMargin, 2);
  EXPECT_EQ(saved->paperLength, 1);  // 0 is stored as 1
  // Saving also makes the new driver the chosen one, in the settings and in the printer.
  EXPECT_EQ(session_.settings.printer, "MEIN");
  EXPECT_EQ(print::ThePrinter().OutputTarget(), print::kAsciiFile);
  EXPECT_TRUE(Term().ScriptEmpty());
}

// F1 in each of the editor's forms shows its help; Esc goes back to the field with what
// was typed, and the edit goes on from there.
TEST_F(DriverForms, EveryFormShowsTheEditorsHelpOnF1AndKeepsTheInput) {
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << Cp("* 9 7\r\n.Druckertreiber bearbeiten\r\nText\r\n");
  // Static, so that the lambda below can count without a capture; the tick hook takes a plain
  // function. The value is set again on the next line because the initialisation happens only
  // once, even if the test is repeated.
  static int helpsShown;
  helpsShown = 0;
  tui::Keys().SetTickHook([] {
    if (ScreenDump().find("M/ Druckertreiber bearbeiten ") != std::string::npos) ++helpsShown;
  });
  // The wait lets the tick hook run while the help is on the screen. Each call adds one to the
  // count, four in all.
  const auto help = [this] { Term().Key(key::kF1).Wait(100).Key(key::kEsc); };
  // Input is split around the help to show that it survives: "me" and "in" give MEIN, and "6" and
  // "5" give 65 for cell 0.
  Term().Key(key::kCtrlY).Type("me");  // the name
  help();
  Term().Type("in").Key(key::kEnter);
  Enters(1);
  Term().Key(key::kCtrlY).Type("4");  // the target in the settings form
  help();
  Term().Key(key::kEnter).Key(key::kEsc);
  help();  // the first description of the code grid
  Term().Key(key::kEsc);
  Term().Key(key::kCtrlY).Type("6");  // the first cell of the translation table
  help();
  Term().Type("5").Key(key::kEnter).Key(key::kEsc);
  Term().Key('J');
  print::EditDriver(session_);
  // SetUp of this fixture does not touch the hook, so the test removes its own before the next one
  // starts.
  tui::Keys().SetTickHook(nullptr);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(helpsShown, 4);
  const std::optional<Driver> saved = print::DecodeDriver(printtest::ReadFile("MEIN.PRN"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "MEIN");
  EXPECT_EQ(saved->target, print::kAsciiFile);
  EXPECT_EQ(saved->translation[0], 65);
}

TEST_F(DriverForms, SaveQuestionNamesTheFile) {
  // Five Enters pass the settings form unchanged. After the two Escs for codes and table the
  // script is empty, and the program stops at the question.
  Enter("mein").Enters(5);
  Term().Key(key::kEsc).Key(key::kEsc);
  const std::string screen = ScreenWhereItWaits([&] { print::EditDriver(session_); });
  EXPECT_NE(screen.find("Codes in \"MEIN.PRN\"speichern?"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Möchten Sie den geänderten Druckertreiber speichern?"), std::string::npos);
}

TEST_F(DriverForms, ChangesNotSavedAreDropped) {
  ASSERT_TRUE(print::LoadPrinterDriver("EPSON"));
  session_.settings.printer = "EPSON";
  // The first text answers the name question, the second fills the name field of the settings
  // form, and the third sets the target. The three Escs then leave that form, the code grid and
  // the table.
  Enter("neu").Enter("NEU").Enter("3");  // a new name; target 3
  Term().Key(key::kEsc).Key(key::kEsc).Key(key::kEsc);
  Term().Key('N');
  print::EditDriver(session_);
  EXPECT_FALSE(std::filesystem::exists("NEU.PRN"));
  // Dropping the changes has to show in three places: no file, the active driver as before and the
  // setting as before.
  EXPECT_EQ(print::ThePrinter().ActiveDriver().name, "EPSON");
  EXPECT_EQ(print::ThePrinter().ActiveDriver().target, print::kPort1);
  EXPECT_EQ(session_.settings.printer, "EPSON");
}

TEST_F(DriverForms, EscAtTheNameChangesNothing) {
  Term().Type("abc").Key(key::kEsc);
  print::EditDriver(session_);
  // The empty name is that of the default driver from SetUp, so the typed "abc" has reached
  // neither the driver nor the settings.
  EXPECT_EQ(print::ThePrinter().ActiveDriver().name, "");
  EXPECT_TRUE(printtest::ReadFile("ABC.PRN").empty());
  EXPECT_TRUE(session_.settings.printer.empty());
}

TEST_F(DriverForms, ChoosingLoadsThePickedDriver) {
  Driver mine = print::DefaultDriver();
  mine.name = "MINE";
  mine.target = print::kTextFile;
  printtest::WriteFile("MINE.PRN", print::EncodeDriver(mine));
  // The letter moves to the entry that starts with it, and Enter takes it.
  Term().Key('M').Key(key::kEnter);
  print::ChooseDriver(session_);
  EXPECT_EQ(print::ThePrinter().ActiveDriver().name, "MINE");
  EXPECT_EQ(session_.settings.printer, "MINE");
}

TEST_F(DriverForms, WithoutDriversHereTheShippedOnesAreOffered) {
  const std::string here = std::filesystem::current_path();
  Term().Key('E').Key(key::kEnter);
  print::ChooseDriver(session_);
  EXPECT_EQ(print::ThePrinter().ActiveDriver().name, "EPSON");
  EXPECT_EQ(session_.settings.printer, "EPSON");
  // Drivers are saved into the current directory, so offering files from the data directory must
  // not leave the program there.
  EXPECT_EQ(std::filesystem::current_path(), here);
}

TEST_F(DriverForms, CancelledChoiceExplainsWhichDriverToTake) {
  Term().Key(key::kEsc);
  // Esc closes the choice, and the explanation that follows waits for a key of its own, which ends
  // the script there.
  const std::string screen = ScreenWhereItWaits([&] { print::ChooseDriver(session_); });
  EXPECT_NE(screen.find("* Sie haben bei der Druckerauswahl ESC gedrückt! *"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("kompatibel. Laserdrucker zu dem HP LaserJet II."), std::string::npos);
  EXPECT_TRUE(session_.settings.printer.empty());
}

TEST_F(DriverForms, ListPrintSettingsAreCutToTheirRanges) {
  Term().Key('J').Key(key::kEnter);  // "Nein" becomes "Ja"
  // Values out of range are moved to the nearest limit and not asked for again: 5 becomes 10, the
  // smallest word length, and 0 becomes 1 for the line length.
  Enter("5").Enter("0");
  print::ListPrintSettings(session_);
  EXPECT_TRUE(session_.settings.listPrintCondensed);
  EXPECT_EQ(session_.settings.listPrintWordLen, 10);
  EXPECT_EQ(session_.settings.listPrintLineLen, 1);

  // The second run starts from the values of the first. 70 is cut to 60, the largest word length.
  // Esc leaves the form but does not undo fields already confirmed, and the line length stays at
  // 1.
  Enter("N").Enter("70");
  Term().Key(key::kUp);  // back to the first field, then Esc
  Term().Key(key::kEsc);
  print::ListPrintSettings(session_);
  EXPECT_FALSE(session_.settings.listPrintCondensed);
  EXPECT_EQ(session_.settings.listPrintWordLen, 60);
  EXPECT_EQ(session_.settings.listPrintLineLen, 1);
}

TEST_F(DriverForms, ListPrintSettingsShowTheirNotes) {
  // The session is new, so the screen shows the default settings: no condensed print and a word
  // length of 30.
  const std::string screen = ScreenWhereItWaits([&] { print::ListPrintSettings(session_); });
  EXPECT_NE(
      screen.find("Listendruck mit Schmalschrift:  Nein(Druckertreibereinstellungen Beachten)"),
      std::string::npos)
      << screen;
  EXPECT_NE(screen.find("─ Vokabellänge:  30"), std::string::npos);
  EXPECT_NE(screen.find("132 Zeichen bei Schmalschrift"), std::string::npos);
}

}  // namespace
