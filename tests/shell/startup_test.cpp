/*
 * Drives the shell with scripted keys and checks what it leaves on the screen, in the profile and
 * in the box files. A test queues its whole key script and starts the screen capture before it
 * calls the shell, because the call returns only when the run is over. Windows that are closed by
 * then are looked up in the captured screens, and an empty script at the end shows that the run
 * asked for all the keys it was given. Tests of a program end run it in a child process, so the
 * parent judges it by its exit code, its stderr and the files it left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/sortkey.h"
#include "platform/audio.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "platform/filesystem.h"
#include "platform/halt.h"
#include "print/print.h"
#include "session/statusline.h"
#include "shell/menutree.h"
#include "shell/profile.h"
#include "shell_test_support.h"
#include "store/recordfile.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/runtimeerror.h"

namespace {

namespace key = tui::key;
namespace fs = std::filesystem;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

// Runs the test in a fresh empty directory, the program's current directory, on a
// machine with sound (the WAV sink), so the sound card output chosen by default is there.
class InEmptyDirectory : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the device exists here. In the destructor the
  // body runs first, so the device is unregistered before it is destroyed.
  InEmptyDirectory() { platform::SetAudio(sound_.get()); }
  ~InEmptyDirectory() override { platform::SetAudio(nullptr); }

  static std::string ReadFile(const std::string& name) {
    // Binary mode keeps the \r\n line ends for exact comparison. A file that does not exist reads
    // as an empty string.
    std::ifstream in(name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }

  // The order of these members matters: the device is built from the scratch path and the clock,
  // so both must be declared before it, and they outlive it.
  testsupport::ScratchDirectory scratch_{"wortlux_shell"};
  platform::FakeClock soundClock_;
  std::unique_ptr<platform::AudioDevice> sound_ =
      platform::MakeWavAudioDevice((scratch_.Path() / "audio").string(), soundClock_);
};

std::string DefaultTrainingLine() {
  // The length 18 has to be given, since the text starts with a zero byte and would otherwise end
  // up empty.
  return ".LERNEN  :" + std::string("\0\0\0\0\0\0\0\1\1\0\1\1\0\1\0\0\0\0", 18) + "\r\n";
}

TEST(StatusLine, ShowsTextWorkFileAndCounts) {
  shelltest::ShellScreenTest test;
  // The box name carries a path, but the line shows its last part alone. The two counts appear as
  // cards/marked, here 123/7.
  test.session.box.name = "~/Vokabeln/VOKABELN";
  test.session.box.files.cardCount = 123;
  test.session.box.files.markedCount = 7;
  session::ShowStatus(test.session, "Hallo", true);
  EXPECT_EQ(ScreenRow(25),
            " Hallo                                       │ ESC=Abbruch │ VOKABELN 123/7     ");
  test.session.box.files.cardCount = 12345;
  session::ShowStatus(test.session, "", false);
  // With 12345 cards the marked count is left out, though it is still 7. Passing false also drops
  // the ESC hint.
  EXPECT_EQ(ScreenRowSlice(25, 46, 35), "              │ VOKABELN 12345     ");
  test.session.box.files.cardCount = 0;
  test.session.box.files.markedCount = 0;
  EXPECT_EQ(tui::testing::ScreenAttr(1, 25), tui::Attr(0, 7));
}

TEST(StatusLine, HintLinesUseTheCodePageArrowsAndNote) {
  // Cp turns each character into one code page byte, so the text before the arrows takes 10 bytes
  // and the prefix 12. In UTF-8 the double bar alone would take three bytes and the cut would fall
  // elsewhere.
  EXPECT_EQ(shell::CtrlHintLine().substr(0, 12), Cp("Strg ║Bild") + "\x19\x18");
  EXPECT_NE(shell::IdleHintLine().find("9 \x0e"), std::string::npos);
  EXPECT_EQ(platform::cp437::ToUtf8(shell::AltHintLine()),
            "Alt ║Menü=DKSMRLPE│Karte=VTBHNIF│F9 Aufn.│F10 Liste│X Ende");
}

TEST(StatusLine, TheItemHookShowsTheHelpLineAndAltItsHints) {
  shelltest::ShellScreenTest test;
  // Alt-S opens a menu, then a modifier is held for 300 ms and released. The Alt hints stand only
  // during the hold, so they are looked for in the captured screens, while row 25 read after the
  // run shows the item's help again.
  test.Term().Keys({key::AltLetter('S')}).Hold(true, false).Wait(300).Hold(false, false);
  test.Term().Wait(300).Key(key::AltLetter('X'));
  shelltest::CaptureWhileWaiting();
  tui::RunMenu(shell::MainMenu(), test.session.quit);
  EXPECT_NE(shelltest::Captured().find(" Alt ║Menü=DKSMRLPE"), std::string::npos)
      << shelltest::Captured();
  EXPECT_EQ(ScreenRowSlice(25, 1, 47), " Suchen einer Vokabel nach exakter Schreibweise");
}

TEST(ProgramHooks, TheStoreReportIsShownInWindows) {
  shelltest::ShellScreenTest test;
  shell::InstallProgramHooks(test.session);
  shelltest::CaptureWhileWaiting();
  // The report waits for a key, so the Enter must be in the script before the call; nothing else
  // could answer it while the call runs.
  test.Term().Wait(200).Key(key::kEnter);
  store::StoreFatalDisplay(101);
  EXPECT_NE(shelltest::Captured().find("TA E!"), std::string::npos) << shelltest::Captured();
  EXPECT_NE(shelltest::Captured().find("101: E!"), std::string::npos);
  EXPECT_NE(shelltest::Captured().find("Datenverwaltungsfehler : TAE! 101E!"), std::string::npos);
  // A code without explanation lines waits for one key on the window alone.
  test.Term().Wait(200).Key(key::kEnter);
  store::StoreFatalDisplay(7);
  EXPECT_NE(shelltest::Captured().find("7: E!"), std::string::npos);
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST(ProgramHooks, NoticesComeAndGoWithTheStatusLine) {
  shelltest::ShellScreenTest test;
  shell::InstallProgramHooks(test.session);
  const std::string before = tui::testing::ScreenDump();
  // The hooks take code page text, while the screen dump is compared as UTF-8, hence Cp on one
  // side only.
  test.session.box.hooks.beginNotice(Cp("Moment bitte..."), Cp("Ich zähle die Karten"));
  EXPECT_NE(tui::testing::ScreenDump().find("Ich zähle die Karten"), std::string::npos);
  EXPECT_EQ(ScreenRowSlice(25, 1, 16), " Moment bitte...");
  test.session.box.hooks.endNotice();
  EXPECT_EQ(tui::testing::ScreenDump().find("Ich zähle"), std::string::npos);
  // Ending the notice takes its window away and also replaces the text in row 25, so the request
  // to wait does not stay behind.
  EXPECT_EQ(ScreenRowSlice(25, 1, 17), " Dateioperationen");
  test.session.box.hooks.showStatus(Cp("Die Datei wird geschlossen..."));
  EXPECT_EQ(ScreenRowSlice(25, 1, 30), " Die Datei wird geschlossen...");
}

TEST_F(InEmptyDirectory, ProfileFileIsWrittenAndReadBack) {
  shelltest::ShellScreenTest test;
  test.session.settings.attempts = 5;
  test.session.settings.cardKey = "Tisch";
  ASSERT_TRUE(shell::WriteProfile(test.session.settings));
  const std::string written = ReadFile("WORTLUX.PRO");
  EXPECT_EQ(written, shell::FormatProfile(test.session.settings, tui::Colors()));
  // Resetting the settings means that the values checked below can come from the file alone.
  test.session.settings = {};
  ASSERT_TRUE(shell::ReadProfile(test.session.settings));
  EXPECT_EQ(test.session.settings.attempts, 5);
  EXPECT_EQ(test.session.settings.cardKey, "Tisch");
}

TEST_F(InEmptyDirectory, AMissingProfileKeepsTheDefaults) {
  shelltest::ShellScreenTest test;
  test.session.settings.attempts = 4;
  // A missing file counts as success and changes nothing: the 4 set before the call is still
  // there.
  EXPECT_TRUE(shell::ReadProfile(test.session.settings));
  EXPECT_EQ(test.session.settings.attempts, 4);
}

TEST_F(InEmptyDirectory, AProfileWriteErrorIsReportedAndLeavesTheOldProfile) {
  WriteFile("WORTLUX.PRO", "Wortlux 2.01 Profildatei\r\n\r\n.VERSUCHE:4\r\n");
  shelltest::ShellScreenTest test;
  platform::FaultFileSystem faults(platform::Fs());
  // The fault layer wraps the file system in use and is a local object, so it has to be taken out
  // again before the test ends. ReadFile uses the standard streams and does not pass through it.
  platform::SetFs(&faults);
  for (const platform::FaultKind kind :
       {platform::FaultKind::kNoSpace, platform::FaultKind::kShort}) {
    // The fault is armed anew for each kind and hits the first write. The old profile must survive
    // byte for byte and no temporary file may remain, so a failed write never reaches the profile
    // itself.
    faults.FailNth(platform::FaultOp::kWrite, 1, kind);
    shelltest::CaptureWhileWaiting();
    test.Term().Wait(200).Key(key::kEnter);
    EXPECT_FALSE(shell::WriteProfile(test.session.settings));
    EXPECT_NE(shelltest::Captured().find("Fehler beim Schreiben der Profildatei"),
              std::string::npos);
    EXPECT_EQ(ReadFile("WORTLUX.PRO"), "Wortlux 2.01 Profildatei\r\n\r\n.VERSUCHE:4\r\n");
    EXPECT_FALSE(std::filesystem::exists("WORTLUX.PRO.TMP"));
  }
  platform::SetFs(nullptr);
}

TEST_F(InEmptyDirectory, AProfileReadErrorIsReportedAndKeepsWholeLinesRead) {
  std::string text = ".VERSUCHE:6\r\n";
  // The filler lines take 70 bytes and push CARDSIZE to offset 83 of 97, so that a read that ends
  // early misses it. The line with the attempts lies in the first 13 bytes and still arrives.
  for (int i = 0; i < 5; ++i) text += ".LVOKALEN:33\r\n";
  WriteFile("WORTLUX.PRO", text + ".CARDSIZE:40\r\n");
  shelltest::ShellScreenTest test;
  platform::FaultFileSystem faults(platform::Fs());
  platform::SetFs(&faults);
  faults.FailNth(platform::FaultOp::kRead, 1, platform::FaultKind::kShort);
  shelltest::CaptureWhileWaiting();
  test.Term().Wait(200).Key(key::kEnter);
  EXPECT_FALSE(shell::ReadProfile(test.session.settings));
  platform::SetFs(nullptr);
  EXPECT_NE(shelltest::Captured().find("Fehler beim Lesen der Profildatei"), std::string::npos);
  EXPECT_EQ(test.session.settings.attempts, 6);
  // 24 was there before the read; the 40 from the file would show that the cut-off part had been
  // used.
  EXPECT_EQ(test.session.settings.cardSize, 24);
}

// The whole program from start to Alt-X in an empty directory: the new box asks for
// its first card, which the profile then remembers.
TEST_F(InEmptyDirectory, AFirstRunWritesTheDefaultProfile) {
  tui::testing::ScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Wait(200).Key(key::kEnter);  // the information window
  // The first Enter answers the message that the box has no card. The word is then typed and F10
  // finishes the card, which gives the profile its CARDKEY line.
  test.Term().Key(key::kEnter).Type("Haus").Keys({key::kEnter, key::kF10});
  test.Term().Keys({key::AltLetter('L')}).Keys({key::AltLetter('X')});
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {}), 0);
  EXPECT_NE(shelltest::Captured().find("Wortlux 2.01"), std::string::npos);
  const std::string profile = ReadFile("WORTLUX.PRO");
  // rfind with position 0 can match at the very start only, so this tests that the profile begins
  // with these lines, in this order.
  EXPECT_EQ(
      profile.rfind("Wortlux 2.01 Profildatei\r\n\r\n.WORKFILE:WORTLUX\r\n.CARDKEY :Haus\r\n", 0),
      0u)
      << profile;
  EXPECT_NE(profile.find(DefaultTrainingLine()), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("WORTLUX.DAT"));
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST_F(InEmptyDirectory, ADamagedBoxEndsTheStartWithoutTouchingTheProfile) {
  WriteFile("WORTLUX.DAT", std::string(200, '\0'));
  tui::testing::ScreenTest test;
  shelltest::CaptureWhileWaiting();
  // There is no Alt-X in this script: after the two Enters the run has to end by itself, and it
  // still returns 0.
  test.Term().Key(key::kEnter).Wait(200).Key(key::kEnter);
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {}), 0);
  EXPECT_NE(shelltest::Captured().find("Kartfix"), std::string::npos) << shelltest::Captured();
  EXPECT_FALSE(std::filesystem::exists("WORTLUX.PRO"));
  EXPECT_FALSE(std::filesystem::exists("WORTLUX.WLX"));
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST_F(InEmptyDirectory, TheProfileAndArgumentShapeTheRun) {
  WriteFile("WORTLUX.PRO",
            "Wortlux 2.01 Profildatei\r\n\r\n.GETFILET:1\r\n.UHR:     1\r\n.VERSUCHE:4\r\n");
  // The first line names the fields, so these two lines make one card. As the import fills the new
  // box, the script needs no keys for a first card.
  WriteFile("verben.txt", "VOKABEL\tUEBERSETZUNG1\r\ngehen\tto go\r\n");
  tui::testing::ScreenTest test;
  // The information window, the import's summary, the end.
  test.Term().Key(key::kEnter).Key(key::kEnter).Keys({key::AltLetter('X')});
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {"verben.txt"}), 0);
  EXPECT_FALSE(run.importAtStart);          // the import is done
  EXPECT_EQ(run.importFile, "verben.txt");  // the file as named
  EXPECT_TRUE(std::filesystem::exists("VERBEN.DAT"));
  EXPECT_EQ(run.box.files.cardCount, 1);
  EXPECT_EQ(run.card.Vokabel, "gehen");
  // The work file now follows the argument, in capitals and without its extension, while the other
  // three settings come back as they were read.
  const std::string profile = ReadFile("WORTLUX.PRO");
  EXPECT_NE(profile.find(".WORKFILE:VERBEN\r\n"), std::string::npos);
  EXPECT_NE(profile.find(".UHR:     1\r\n"), std::string::npos);
  EXPECT_NE(profile.find(".GETFILET:1\r\n"), std::string::npos);
  EXPECT_NE(profile.find(".VERSUCHE:4\r\n"), std::string::npos);
}

// The box named on the command line is the one the information window names at start.
TEST_F(InEmptyDirectory, TheNamedBoxShowsInTheInformationWindowAtStart) {
  tui::testing::ScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Wait(200).Key(key::kEnter);  // the information window
  test.Term().Key(key::kEnter).Type("Haus").Keys({key::kEnter, key::kF10});
  test.Term().Key(key::AltLetter('X'));
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {"englisch"}), 0);
  // The information window is long closed when the run returns, so its screen is picked out of the
  // captures by its text.
  const std::string info = shelltest::CapturedScreenWith("Arbeitsdatei: ");
  EXPECT_NE(info.find("Arbeitsdatei: ENGLISCH"), std::string::npos) << info;
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

// A new box shows the title "Wortlux 2.01" in the empty first row at start; when every
// card is deleted later, the message that the box holds none stands over an empty form,
// and the menu bar keeps its row.
TEST_F(InEmptyDirectory, DeletingEveryCardClearsTheFormAndLeavesTheMenuBar) {
  tui::testing::ScreenTest test;
  shelltest::CaptureWhileWaiting();
  // After Haus is stored, the keys from + to r lead to the question about deleting, which J
  // confirms. The box is then empty and asks for a card again, so Baum must be entered before
  // Alt-X can end the run.
  test.Term()
      .Key(key::kEnter)  // the information window
      .Wait(200)
      .Key(key::kEnter)
      .Type("Haus")
      .Keys({key::kEnter, key::kF10})
      .Key('+')
      .Key(key::AltLetter('M'))
      .Key('r')
      .Wait(200)
      .Key('J')
      .Wait(200)
      .Key(key::kEnter)
      .Type("Baum")
      .Keys({key::kEnter, key::kF10})
      .Key(key::AltLetter('X'));
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {"kasten"}), 0);
  EXPECT_TRUE(test.Term().ScriptEmpty());
  const std::string& all = shelltest::Captured();
  const std::string message = "ist keine Karte";
  const std::size_t first = all.find(message);
  ASSERT_NE(first, std::string::npos);
  // Cuts the one screen around a position out of the captures. Row 1 of a screen starts with "
  // 1|", which rows 11 and 21 do not contain, because a digit stands before their 1. For the last
  // screen the search for the next one fails and substr stops at the end of the text.
  const auto screenAt = [&all](std::size_t at) {
    const std::size_t begin = all.rfind(" 1|", at);
    return all.substr(begin, all.find(" 1|", at) - begin);
  };
  const std::string atStart = screenAt(first);
  EXPECT_NE(atStart.substr(0, atStart.find('\n')).find("Wortlux 2.01"), std::string::npos)
      << atStart;
  // The message also appears at the start, so the search begins at the deletion question. If that
  // question never came, the search starts past the end, finds nothing and the check below stops
  // the test.
  const std::size_t later = all.find(message, all.find("Karten unwiederruflich"));
  ASSERT_NE(later, std::string::npos);
  const std::string afterDeleting = screenAt(later);
  const std::string bar = afterDeleting.substr(0, afterDeleting.find('\n'));
  EXPECT_EQ(bar.find("Wortlux 2.01"), std::string::npos) << afterDeleting;
  EXPECT_NE(bar.find("Markieren"), std::string::npos) << afterDeleting;
  EXPECT_EQ(afterDeleting.find("Haus"), std::string::npos) << afterDeleting;
  EXPECT_EQ(run.card.Vokabel, "Baum");
}

TEST_F(InEmptyDirectory, ThePrinterDriverOfTheProfileIsLoadedAtStart) {
  WriteFile("WORTLUX.PRO", "Wortlux 2.01 Profildatei\r\n\r\n.DRUCKER :NOSUCH\r\n");
  {
    tui::testing::ScreenTest test;
    shelltest::CaptureWhileWaiting();
    test.Term().Wait(200).Key(key::kEnter).Key(key::kEnter);  // the message, the information
    test.Term().Key(key::kEnter).Type("Haus").Keys({key::kEnter, key::kF10});  // a first card
    test.Term().Key(key::AltLetter('X'));
    session::Session run;
    // The switch is not taken for a box name: this run fills the default box, and the second run
    // below relies on that.
    EXPECT_EQ(shell::RunShell(run, {"/NOSTAT"}), 0);
    EXPECT_NE(shelltest::Captured().find("Druckerdatei NOSUCH konnte nicht geladen werden"),
              std::string::npos);
    EXPECT_FALSE(run.printerStatusCheck);
    EXPECT_TRUE(test.Term().ScriptEmpty());
  }
  // The shipped driver comes from the program's data directory.
  WriteFile("WORTLUX.PRO", "Wortlux 2.01 Profildatei\r\n\r\n.DRUCKER :EPSON\r\n");
  tui::testing::ScreenTest test;
  // The box already holds Haus from the run above, so this script has no first card to type.
  test.Term().Key(key::kEnter).Keys({key::AltLetter('X')});
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {}), 0);
  EXPECT_EQ(print::ThePrinter().ActiveDriver().name, "EPSON");
  EXPECT_NE(ReadFile("WORTLUX.PRO").find(".DRUCKER :EPSON\r\n"), std::string::npos);
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

// A hand-made profile whose work file is too long to name a box whole: the user is told
// and the default box opens, instead of a box under a cut name somewhere else.
TEST_F(InEmptyDirectory, AnUnusableWorkFileInTheProfileGivesWayToTheDefaultBox) {
  fs::create_directory("kurz");
  // 5 + 80 = 85 characters, over the limit of 79. Cut to 79, the name would still point into kurz
  // with 74 X, which is why that directory must exist and stay empty.
  const std::string longName = "kurz/" + std::string(80, 'X');
  WriteFile("WORTLUX.PRO", "Wortlux 2.01 Profildatei\r\n\r\n.WORKFILE:" + longName + "\r\n");
  tui::testing::ScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Wait(200).Key(key::kEnter);  // the refusal
  test.Term().Key(key::kEnter);            // the information window
  test.Term().Key(key::kEnter).Type("Haus").Keys({key::kEnter, key::kF10});
  test.Term().Key(key::AltLetter('X'));
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {}), 0);
  EXPECT_NE(shelltest::Captured().find(
                "Der Name der Arbeitsdatei in WORTLUX.PRO ist länger als 79 Zeichen."),
            std::string::npos)
      << shelltest::Captured();
  EXPECT_TRUE(fs::exists("WORTLUX.DAT"));
  EXPECT_TRUE(fs::is_empty("kurz"));
  EXPECT_NE(ReadFile("WORTLUX.PRO").find(".WORKFILE:WORTLUX\r\n"), std::string::npos);
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST(RuntimeErrorDeathTest, ShowsTheErrorAndEndsWithZero) {
  // In this style the child starts the test program afresh and runs only this test, instead of
  // going on from a copy of the parent's state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // EXPECT_EXIT matches its pattern against the child's stderr, and the error window is drawn on
  // the test screen. The halt handler therefore prints the captured screens to stderr as the child
  // ends.
  EXPECT_EXIT(
      {
        tui::testing::ScreenTest test;
        shelltest::CaptureWhileWaiting();
        test.Term().Wait(200).Key(key::kEnter);
        platform::AtHalt([] { std::fprintf(stderr, "%s", shelltest::Captured().c_str()); });
        tui::RuntimeErrorExit(5);
      },
      ::testing::ExitedWithCode(0), "Laufzeitfehler: 5 Programm gestoppt");
  // Error 203 is shown with an explanation in words, so the pattern looks for that text rather
  // than the number.
  EXPECT_EXIT(
      {
        tui::testing::ScreenTest test;
        shelltest::CaptureWhileWaiting();
        test.Term().Wait(200).Key(key::kEnter);
        platform::AtHalt([] { std::fprintf(stderr, "%s", shelltest::Captured().c_str()); });
        tui::RuntimeErrorExit(203);
      },
      ::testing::ExitedWithCode(0), "Nicht genügend freier Speicher!");
}

}  // namespace

namespace {

// A program ended from outside, through the halt path the terminal takes on SIGTERM,
// leaves a box that opens with every card written before.
// SIGTERM and a hang-up end the program as Alt-X does: the box closed, the profile
// written with the box and its card. A fatal end closes the box and leaves the profile.
TEST_F(InEmptyDirectory, AnEndFromOutsideWritesTheProfileAndAFatalEndDoesNot) {
  for (const bool outside : {true, false}) {
    SCOPED_TRACE(outside ? "from outside" : "fatal");
    // The first pass leaves a profile in the directory. Without this removal the second pass would
    // find that one and could not show that a fatal end writes none.
    std::filesystem::remove("WORTLUX.PRO");
    // The child sets up the store, the hooks and an open box with one card, then halts without
    // closing anything itself. A box that fails to open leaves with code 1, which the expected
    // code 0 tells apart.
    EXPECT_EXIT(
        {
          store::StoreInit();
          cardbox::InstallSortKeyHooks();
          session::Session run;
          shell::InstallProgramHooks(run);
          run.settings.attempts = 4;
          run.box.name = outside ? "DRAUSSEN" : "FATAL";
          cardbox::OpenRequest request;
          request.textImportPending = true;
          if (!cardbox::OpenBox(run.box, run.card, request)) std::_Exit(1);
          run.card.Vokabel = "Haus";
          cardbox::WriteCard(run.box.files, run.card, run.card.Vokabel, true);
          if (outside) platform::HaltFromOutside(0);
          platform::Halt(0);
        },
        ::testing::ExitedWithCode(0), "");
    if (!outside) {
      // The box is closed in both cases, as the missing OPN file shows; only the profile differs.
      EXPECT_FALSE(std::filesystem::exists("WORTLUX.PRO"));
      EXPECT_FALSE(std::filesystem::exists("FATAL.OPN"));
      continue;
    }
    const std::string profile = ReadFile("WORTLUX.PRO");
    EXPECT_NE(profile.find(".WORKFILE:DRAUSSEN\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find(".CARDKEY :Haus\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find(".VERSUCHE:4\r\n"), std::string::npos) << profile;
    EXPECT_FALSE(std::filesystem::exists("DRAUSSEN.OPN"));
  }
}

TEST_F(InEmptyDirectory, AHaltFromOutsideClosesTheBox) {
  // The child writes its card and halts with the box still open, so whatever the parent finds
  // closed was closed on the way out.
  EXPECT_EXIT(
      {
        store::StoreInit();
        cardbox::InstallSortKeyHooks();
        session::Session run;
        shell::InstallProgramHooks(run);
        run.box.name = "HALT";
        cardbox::OpenRequest request;
        request.textImportPending = true;  // no first-card dialog without a screen
        if (!cardbox::OpenBox(run.box, run.card, request)) std::_Exit(1);
        cardbox::CardRecord card;
        card.Vokabel = "Haus";
        card.Uebersetzung1 = "house";
        cardbox::WriteCard(run.box.files, card, card.Vokabel, true);
        platform::Halt(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The child's set-up did not touch the parent's memory, so the store and the sort key hooks are
  // prepared here again before the box is opened.
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  cardbox::BoxFiles box;
  cardbox::OpenBoxFiles(box, "HALT.DAT", "HALT.WLX");
  // The store reports through this global and not through a return value, so it has to be checked
  // before another store call can change it.
  ASSERT_TRUE(store::StoreOK);
  // The card list index has its root in the header only when it was closed.
  EXPECT_NE(box.cards.RootPage, 0);
  cardbox::CardRecord read;
  std::string word = "Haus";
  cardbox::ReadCard(box, read, word, true);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(read.Uebersetzung1, "house");
  cardbox::CloseBoxFiles(box);
}

}  // namespace
