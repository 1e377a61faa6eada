// The print commands on the screen: a box of three cards, the program's printer printing
// into a file, a pipe or a port that fails, and the keys of a user.
#include <gtest/gtest.h>

#include <functional>

#include "cardbox/cardbox.h"
#include "cardform/boxselect.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "print/print.h"
#include "print_fixture.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using printtest::ReadFile;
using printtest::ScopedEnv;

// What runs while the program waits for keys (the key reader takes a plain function).
std::function<void()>& WhileWaiting() {
  // The static outlives each fixture, so a hook that refers to a test's objects has to be replaced
  // or cleared before those objects go.
  static std::function<void()> hook;
  return hook;
}

// Opens a box with three cards, "Baum" current and drawn, and prints into a file unless a test
// picks another target. Boxes shown during a print command may be gone when it returns, so the
// screens are collected in captured_ while the program waits.
class PrintCommands : public printtest::PrintTest {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    session_.box.name = "TEST";
    ASSERT_TRUE(cardform::OpenCurrentBox(session_));
    session_.box.hooks = cardform::CardFormHooks(session_);
    // The cards are written out of alphabetical order, so output in word order cannot simply
    // follow the order of writing.
    for (const char* word : {"Baum", "Apfel", "Haus"}) {
      cardbox::CardRecord card;
      card.Vokabel = word;
      card.Uebersetzung1 = std::string("t-") + word;
      cardbox::WriteCard(session_.box.files, card, word, true);
    }
    // "Baum" is the middle card in word order. A command that left its first or last printed card
    // as the current one would therefore be noticed.
    std::string word = "Baum";
    cardbox::ReadCard(session_.box.files, session_.card, word, true);
    cardform::DrawCardForm(session_);
    // The fixed clock gives the list header its date, "07.03.24", in the test that compares bytes.
    Term().Clock().SetNow({2024, 3, 7, 10, 0, 0});
    session_.printFileUtf8 = false;  // the DOS print file, unless a test asks
    UseDriver(print::kAsciiFile);
    WhileWaiting() = [this] { Capture(); };
    // The lambda captures nothing, so it converts to a plain function. It looks the hook up at
    // each tick, and a test can exchange WhileWaiting() without setting the tick hook again.
    tui::Keys().SetTickHook([] { WhileWaiting()(); });
  }
  void TearDown() override {
    // The tick hook goes first: a tick after the next line would call an empty std::function,
    // which throws.
    tui::Keys().SetTickHook(nullptr);
    WhileWaiting() = nullptr;
    cardbox::CloseBox(session_.box);
    cardform::CloseCardForm();
    print::ThePrinter().CloseOutput();
  }

  // The program's printer with a driver "TEST" whose ".BE"/".EE" are "E+"/"E-" and whose
  // ".BS"/".ES" are "S+"/"S-".
  void UseDriver(int target, int paperLength = 72) {
    // Both numbers are stored in one byte each and have to lie in 0..255. Starting from the
    // default driver drops whatever an earlier call or test had set.
    print::Printer& printer = print::ThePrinter();
    print::Driver& d = printer.ActiveDriver();
    d = print::DefaultDriver();
    d.name = "TEST";
    d.target = static_cast<std::uint8_t>(target);
    d.paperLength = static_cast<std::uint8_t>(paperLength);
    // Takes exactly the first two characters of the string and sets the count to match.
    const auto set = [&](int entry, const char* bytes) {
      d.Code(entry).count = 2;
      d.Code(entry).bytes = {static_cast<std::uint8_t>(bytes[0]),
                             static_cast<std::uint8_t>(bytes[1])};
    };
    set(print::kEliteOn, "E+");
    set(print::kEliteOff, "E-");
    set(print::kCondensedOn, "S+");
    set(print::kCondensedOff, "S-");
    // The output is opened once the target stands in the driver, and the printer status is taken
    // after that. Environment variables and session switches that a test needs have to be set
    // before UseDriver is called.
    printer.OpenOutput();
    print::UpdatePrinterStatus(session_);
  }

  // The word need not belong to a card, which lets a test leave a mark without one. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void Mark(const std::string& word) {
    ASSERT_TRUE(cardbox::MarkCard(session_.box.files, word));
    cardbox::CountMarked(session_.box.files);
  }

  // Adds a screen only when it differs from the one before, so a box that stands for many ticks is
  // stored once: the screens A, A, B, A are kept as A, B, A.
  void Capture() {
    const std::string screen = tui::testing::ScreenDump();
    if (screen != last_) captured_ += screen;
    last_ = screen;
  }
  // Searches the screens of the whole test so far, including those of earlier print commands.
  bool Seen(const std::string& utf8) const { return captured_.find(utf8) != std::string::npos; }

  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }

  session::Session session_;
  tui::testing::ScreenTest screen_;
  std::string captured_, last_;
};

TEST_F(PrintCommands, CurrentCardPrintsTheFormAsDrawnInElite) {
  print::PrintCurrentCard(session_);
  const std::string printed = ReadFile("TEST.ASC");
  ASSERT_TRUE(printed.starts_with("E+")) << printed;
  // Nineteen rows of the form, the elite end, then six empty lines for a card of 24.
  EXPECT_TRUE(printed.ends_with("E-\r\n\r\n\r\n\r\n\r\n\r\n")) << printed;
  std::size_t rows = 0;
  // The step of 2 passes over the CR LF just found; without it the search would find the same one
  // again and not end.
  for (std::size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
  EXPECT_EQ(rows, 19u + 6u);
  EXPECT_NE(printed.find("Baum"), std::string::npos);
  EXPECT_NE(printed.find("t-Baum"), std::string::npos);
  // The command has taken away any footer it put up.
  EXPECT_EQ(tui::FooterDepth(), 0);
}

TEST_F(PrintCommands, AllCardsInWordOrderAndTheCurrentCardComesBack) {
  Term().Wait(50);
  print::PrintAllCards(session_);
  const std::string printed = ReadFile("TEST.ASC");
  const std::size_t apfel = printed.find("t-Apfel"), baum = printed.find("t-Baum"),
                    haus = printed.find("t-Haus");
  // Checking the last position is enough. A missing word gives npos, the largest value, and would
  // fail one of the comparisons below.
  ASSERT_NE(haus, std::string::npos);
  EXPECT_LT(apfel, baum);
  EXPECT_LT(baum, haus);
  EXPECT_EQ(session_.card.Vokabel, "Baum");
  EXPECT_NE(tui::testing::ScreenDump().find("Baum"), std::string::npos);
}

TEST_F(PrintCommands, MarkedCardsOnlyAndNoneMarkedIsRefused) {
  Term().Wait(300).Key(key::kEnter);
  print::PrintMarkedCards(session_);
  EXPECT_TRUE(Seen("Es sind keine Karten markiert!"));
  // The refusal comes before the output file is created.
  EXPECT_FALSE(std::filesystem::exists("TEST.ASC"));

  Mark("Haus");
  Mark("Apfel");
  print::PrintMarkedCards(session_);
  const std::string printed = ReadFile("TEST.ASC");
  EXPECT_NE(printed.find("t-Apfel"), std::string::npos);
  EXPECT_NE(printed.find("t-Haus"), std::string::npos);
  EXPECT_EQ(printed.find("t-Baum"), std::string::npos);
}

TEST_F(PrintCommands, MarkedListInWordOrderPassesOverMarksWithoutCard) {
  Mark("Haus");
  Mark("Zebra");  // a mark whose card is gone
  Mark("Apfel");
  UseDriver(print::kTextFile);
  print::PrintMarkedList(session_);
  const std::string printed = ReadFile("TEST.TXT");
  const std::size_t apfel = printed.find("t-Apfel"), haus = printed.find("t-Haus");
  ASSERT_NE(haus, std::string::npos) << printed;
  EXPECT_LT(apfel, haus);
  EXPECT_EQ(printed.find("Baum"), std::string::npos);
  EXPECT_EQ(printed.find("Zebra"), std::string::npos);
}

TEST_F(PrintCommands, ListIntoTheTextFilesByteForByte) {
  session_.settings.listPrintWordLen = 16;
  session_.settings.listPrintLineLen = 64;
  const std::string header =
      "Vokabel (alle)   " + Cp("Übersetzungen") + std::string(11, ' ') + " 07.03.24  Seite:    1";
  // Twelve lines for a paper length of 12: three empty ones, the header, the rule, three cards and
  // four empty ones to fill the page. Word length 16 and one space put each translation 17
  // characters from the left, as in "Apfel" and 12 spaces.
  const std::string body = "\r\n\r\n\r\n" + header + "\r\n" + std::string(64, '-') + "\r\n" +
                           "Apfel            t-Apfel\r\n" + "Baum             t-Baum\r\n" +
                           "Haus             t-Haus\r\n" + "\r\n\r\n\r\n\r\n";
  UseDriver(print::kTextFile, 12);
  print::PrintAllList(session_);
  EXPECT_EQ(ReadFile("TEST.TXT"), body);

  session_.settings.listPrintCondensed = true;
  UseDriver(print::kAsciiFile, 12);
  print::PrintAllList(session_);
  // The condensed codes enclose the whole job, before the first empty line and after the last line
  // end.
  EXPECT_EQ(ReadFile("TEST.ASC"), "S+" + body + "S-");
}

TEST_F(PrintCommands, PrintFileInUtf8IsAskedOnceInARun) {
  // Without a value the next print into a file asks; the false set by the fixture would skip the
  // question.
  session_.printFileUtf8.reset();
  session_.settings.listPrintWordLen = 16;
  UseDriver(print::kTextFile);
  Term().Wait(100).Key(key::kEsc);
  print::PrintAllList(session_);
  EXPECT_TRUE(Seen("Druckdatei als UTF-8 für Linux-Programme schreiben?"));
  EXPECT_FALSE(std::filesystem::exists("TEST.TXT"));  // Esc prints nothing

  // Esc has not settled the matter, so the question comes again. The script holds a single J, and
  // a further question at the second command would find no key.
  Term().Wait(100).Key('J');
  print::PrintAllList(session_);
  print::PrintCurrentCard(session_);  // not asked again
  EXPECT_TRUE(Term().ScriptEmpty());
  // The list and the card form are both in this file, so the second command adds to what the first
  // one wrote.
  const std::string printed = ReadFile("TEST.TXT");
  EXPECT_NE(printed.find("Apfel" + std::string(12, ' ') + "t-Apfel\n"), std::string::npos);
  EXPECT_NE(printed.find("Vokabel (alle)   Übersetzungen"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Beschreibung"), std::string::npos);  // the card form
  // The UTF-8 file ends its lines with a bare LF.
  EXPECT_EQ(printed.find('\r'), std::string::npos);
}

TEST_F(PrintCommands, RefusedJobShowsWhyAndGoesAgainOnlyWhenAsked) {
  FakeProgram("lp",
              "echo run >> runs\ncat > job\n"
              "if [ ! -e mended ]; then touch mended\n"
              "  echo 'lp: Fehler - Kein Standardziel.' >&2; exit 1; fi\n");
  UseDriver(print::kSystem);
  Term().Wait(2000).Key(key::kEnter);  // the box waits: two seconds, then Enter
  print::PrintCurrentCard(session_);
  EXPECT_TRUE(Seen("Der Druckauftrag wurde nicht angenommen:"));
  EXPECT_TRUE(Seen("lp: Fehler - Kein Standardziel."));
  EXPECT_TRUE(Seen("Fehler beheben, dann mit [Enter] erneut drucken oder mit [ESC] abbrechen"));
  EXPECT_EQ(ReadFile("runs"), "run\nrun\n");
  EXPECT_NE(ReadFile("job").find("t-Baum"), std::string::npos);
  EXPECT_FALSE(print::ThePrinter().Aborted());

  // Makes the next run fail again. This time Esc answers the box, so only one more run is added
  // and the job counts as aborted.
  std::filesystem::remove("mended");
  Term().Wait(500).Key(key::kEsc);
  print::PrintCurrentCard(session_);
  EXPECT_EQ(ReadFile("runs"), "run\nrun\nrun\n");
  EXPECT_TRUE(print::ThePrinter().Aborted());
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(PrintCommands, EscStopsTheListWithAMessage) {
  UseDriver(print::kAsciiFile, 10);
  Term().Key(key::kEsc).Wait(300).Key(key::kEnter);
  print::PrintAllList(session_);
  EXPECT_TRUE(Seen("Ausdruck vom Benutzer abgebrochen"));
  // 5 letters and 26 spaces make 31 columns, the default word length of 30 and one space. The
  // waiting Esc takes effect after this first word, and nine empty lines complete the page of ten.
  std::string page = "Apfel" + std::string(26, ' ') + "t-Apfel\r\n";
  for (int line = 2; line <= 10; ++line) page += "\r\n";  // the page is filled
  EXPECT_EQ(ReadFile("TEST.ASC"), page);
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(PrintCommands, PrinterThatCannotBeOpenedShowsTheBoxAndEscGivesUp) {
  // Nothing exists at this path, so port 1 cannot be opened.
  const ScopedEnv lpt1("WORTLUX_LPT1", (scratch_.Path() / "lp0").string());
  UseDriver(print::kPort1);
  Term().Wait(300).Key(key::kEsc);
  print::PrintAllCards(session_);
  EXPECT_TRUE(Seen("M/ Druckerfehler"));
  EXPECT_TRUE(Seen("\"Drucker ist Off-Line geschaltet\""));
  EXPECT_TRUE(Seen("Fehler beheben oder mit [ESC] abbrechen"));
  EXPECT_TRUE(print::ThePrinter().Aborted());
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_FALSE(Seen("Karten zu drucken"));  // refused before the first card
  // Taking the status anew clears the abort, so one given-up job does not block the next command.
  print::UpdatePrinterStatus(session_);
  EXPECT_FALSE(print::ThePrinter().Aborted());
}

TEST_F(PrintCommands, WithoutStatusCheckThePrinterFailsAtTheFirstByte) {
  const ScopedEnv lpt1("WORTLUX_LPT1", (scratch_.Path() / "lp0").string());
  // With the check off, the missing device shows only when a byte is sent, and a different box
  // appears. The search for "Off-Line" below tells the two apart.
  session_.printerStatusCheck = false;  // "/NOSTAT"
  UseDriver(print::kPort1);
  Term().Wait(300).Key(key::kEsc);
  print::PrintCurrentCard(session_);
  EXPECT_TRUE(Seen("Auf dem Drucker kann nicht gedruckt werden!"));
  EXPECT_TRUE(Seen("OnLine geschaltet und Papier eingelegt ist!"));
  EXPECT_FALSE(Seen("Off-Line"));
  EXPECT_TRUE(print::ThePrinter().Aborted());
}

TEST_F(PrintCommands, PrinterSwitchedOnWhileTheBoxShowsPrintsEverything) {
  const std::string device = (scratch_.Path() / "lp0").string();
  const ScopedEnv lpt1("WORTLUX_LPT1", device);
  UseDriver(print::kPort1);
  int ticks = 0;
  // This replaces the fixture's hook, so it has to call Capture itself for Seen to work. It refers
  // to locals of the test; TearDown removes the tick hook before anything else.
  WhileWaiting() = [&] {
    Capture();
    // The device appears at the third tick, while the box is already on the screen.
    if (++ticks == 3) printtest::WriteFile(device, "");
  };
  // The script holds no key: the box has to notice the printer by itself and go on.
  Term().Wait(2000);
  print::PrintAllCards(session_);
  EXPECT_TRUE(Seen("M/ Druckerfehler"));
  EXPECT_NE(ReadFile(device).find("t-Haus"), std::string::npos);
  EXPECT_FALSE(print::ThePrinter().Aborted());
  EXPECT_FALSE(tui::testing::ScreenDump().find("Druckerfehler") != std::string::npos);
}

TEST_F(PrintCommands, SerialPortThatFailsShowsItsOwnBox) {
  // Serial ports have their own variable and their own box text, so this path leaves port 1 alone.
  const ScopedEnv com1("WORTLUX_COM1", (scratch_.Path() / "ttyNONE").string());
  UseDriver(print::kSerial1);
  Term().Wait(100).Key(key::kEsc);
  print::PrintCurrentCard(session_);
  EXPECT_TRUE(Seen("Am seriellen Port kann nicht gedruckt werden!"));
  EXPECT_TRUE(Seen("Bitte warten Sie noch einen Moment..."));
  EXPECT_TRUE(print::ThePrinter().Aborted());
}

TEST_F(PrintCommands, SpoolerGetsOneJobForTheWholeCommand) {
  FakeLp();
  UseDriver(print::kPort1);
  print::PrintAllCards(session_);
  EXPECT_EQ(ReadFile("lp.args"), "-o raw\n");
  // "Haus" is the last card in word order. Finding it in the first job shows that the cards were
  // not split into a job each.
  EXPECT_NE(ReadFile("lp.job1").find("t-Haus"), std::string::npos);
}

}  // namespace
