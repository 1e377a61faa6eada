// The box and the program's own files in a folder that others can write to: a link
// planted under the name of any file the program makes is never written through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxlock.h"
#include "platform/audio.h"
#include "repair/kartfix.h"
#include "shell/shell.h"
#include "shell_test_support.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace key = tui::key;

std::string Content(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A box of a few cards, closed in order.
void MakeBox(const std::string& name, const std::vector<std::string>& words) {
  cardbox::Box box;
  ASSERT_TRUE(testsupport::OpenBoxToFill(box, name));
  for (const std::string& word : words) {
    cardbox::CardRecord card;
    card.Vokabel = word;
    card.Uebersetzung1 = "t-" + word;
    cardbox::WriteCard(box.files, card, word, true);
  }
  cardbox::CloseBox(box);
}

class BoxSafety : public testing::Test {
 protected:
  BoxSafety() { platform::SetAudio(sound_.get()); }
  ~BoxSafety() override { platform::SetAudio(nullptr); }

  testsupport::ScratchDirectory scratch_{"wl_safety"};
  platform::FakeClock soundClock_;
  std::unique_ptr<platform::AudioDevice> sound_ =
      platform::MakeWavAudioDevice((scratch_.Path() / "audio").string(), soundClock_);
};

// Someone who may write into the folder plants links under every name the program makes
// for a while or writes anew (the pool and the number file of a training run, the new
// mark index, the layout and the profile, the marker of the open box, the export's and
// the repair's temporary files, the repair's backup), each pointing at a file of the
// user's elsewhere. A run that uses all of them, and a repair after it, leave those files
// as they were and no file of the folder a link.
TEST_F(BoxSafety, ALinkPlantedUnderAnyNameTheProgramWritesIsReplacedNotFollowed) {
  MakeBox("BIG", {"Apfel", "Birne", "Kirsche"});
  // Random mode 2, which keeps the number file.
  std::ofstream("WORTLUX.PRO", std::ios::binary)
      << "Wortlux 2.01 Profildatei\r\n\r\n.WORKFILE:BIG\r\n.ZUFALLSG:2\r\n";
  fs::create_directory("elsewhere");
  const std::vector<std::string> planted = {"BIG.ABF",     "WL2TEMP.$$$",     "BIG.TAG.TMP",
                                            "BIG.INF.TMP", "WORTLUX.PRO.TMP", "AUS.$$$",
                                            "BIG.$$$",     "BIG.BAK",         "BIG.OPN"};
  for (const std::string& name : planted) {
    std::ofstream("elsewhere/" + name, std::ios::binary) << "the user's own " << name;
    fs::create_symlink(fs::path("elsewhere") / name, name);
  }

  tui::testing::ScreenTest screen;
  tui::testing::ScriptedTerminal& term = screen.Term();
  term.Key(key::kEnter).Wait(1);                            // the information window
  term.Key('+').Wait(1);                                    // a mark
  term.Key(key::AltLetter('M')).Key('I').Key('J').Wait(1);  // the marks inverted,
  term.Key(key::kEnter).Wait(1);                            // and how many
  // A training run: the notice, an empty answer, Esc, the end.
  term.Key(key::kF5).Key(key::kEnter).Key(key::kEnter).Key(key::kEsc).Key(key::kEnter).Wait(1);
  // An export into AUS.TXT without quotes, in code page 437.
  term.Key(key::AltLetter('D')).Key('E').Key('T').Type("aus").Key(key::kEnter);
  term.Key('N').Key('N').Key(key::kEsc).Wait(1);
  term.Key(key::AltLetter('X'));
  session::Session run;
  shell::RunShell(run, {});
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_TRUE(fs::exists("AUS.TXT"));
  EXPECT_EQ(run.box.files.markedCount, 2);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("BIG.TAG")));

  std::vector<std::string> why;
  EXPECT_TRUE(repair::RepairBox("BIG", why)) << testing::PrintToString(why);

  for (const std::string& name : planted) {
    EXPECT_EQ(Content(fs::path("elsewhere") / name), "the user's own " + name);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    EXPECT_FALSE(entry.is_symlink()) << entry.path();
  }
  for (const char* name : {"BIG.DAT", "BIG.INF", "BIG.BAK", "WORTLUX.PRO"}) {
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
  }
}

// A second program on a box that is open in another: the message names the holder, and
// the user ends or opens another box; the box itself and the profile stay as they were.
TEST_F(BoxSafety, ASecondProgramOnAnOpenBoxEndsOrOpensAnotherAndWritesNothing) {
  MakeBox("BIG", {"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  std::ofstream("WORTLUX.PRO", std::ios::binary)
      << "Wortlux 2.01 Profildatei\r\n\r\n.WORKFILE:BIG\r\n";
  cardbox::BoxLock first;
  long holder = 0;
  ASSERT_EQ(cardbox::LockBox("BIG", first, holder), cardbox::LockResult::kTaken);
  const auto before = [] {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      if (entry.is_regular_file()) files[entry.path().filename()] = Content(entry.path());
    }
    return files;
  };
  const auto untouched = before();
  const std::string message = "Die Kartei \"BIG\" ist in einem anderen Wortlux geöffnet (Prozess " +
                              std::to_string(getpid()) + ").";
  {
    tui::testing::ScreenTest screen;
    shelltest::CaptureWhileWaiting();
    screen.Term().Key(key::kEnter).Wait(200).Key('W');  // the information window, the end
    session::Session run;
    EXPECT_EQ(shell::RunShell(run, {}), 0);
    EXPECT_TRUE(screen.Term().ScriptEmpty());
    const std::string asked = shelltest::CapturedScreenWith("Wortlux beenden");
    EXPECT_NE(asked.find(message), std::string::npos) << shelltest::Captured();
    EXPECT_NE(asked.find("Andere Kartei öffnen"), std::string::npos) << asked;
    EXPECT_EQ(before(), untouched);
  }
  tui::testing::ScreenTest screen;
  screen.Term().Key(key::kEnter).Wait(200).Key('A');
  screen.Term().Wait(200).Type("z").Key(key::kEnter).Wait(200);  // ZWEI in the picker
  screen.Term().Key(key::AltLetter('X'));
  session::Session run;
  EXPECT_EQ(shell::RunShell(run, {}), 0);
  EXPECT_TRUE(screen.Term().ScriptEmpty());
  EXPECT_EQ(run.box.name, "ZWEI");
  EXPECT_NE(Content("WORTLUX.PRO").find(".WORKFILE:ZWEI\r\n"), std::string::npos);
  for (const char* name : {"BIG.DAT", "BIG.WLX", "BIG.VO2", "BIG.OPN"}) {
    EXPECT_EQ(Content(name), untouched.at(name)) << name;
  }
  cardbox::UnlockBox(first, false);
}

}  // namespace
