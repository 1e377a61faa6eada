// The first card of a box without cards, as the whole program reaches it: a new box
// named on the command line may be given up there (its files go again), and the keys
// that end a program end this one there too. A box that existed before is never removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "shell_test_support.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"

namespace {

namespace key = tui::key;
namespace fs = std::filesystem;
using tui::testing::ScriptedTerminal;

const unsigned char kAltX = key::AltLetter('X');

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::set<std::string> FilesHere() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

// A box as an earlier run left it: with the cards given, or none.
void WriteBox(const std::string& name, const std::vector<std::string>& words) {
  cardbox::Box box;
  ASSERT_TRUE(testsupport::OpenBoxToFill(box, name));
  for (const std::string& word : words) {
    cardbox::CardRecord card;
    card.Vokabel = word;
    cardbox::WriteCard(box.files, card, word, true);
  }
  cardbox::CloseBox(box);
}

struct FirstCardCase {
  const char* name;
  bool emptyBoxBefore;              // NEU exists already, without cards
  bool otherBox;                    // the box ANDERE with one card lies beside it
  std::vector<unsigned char> keys;  // at the first card of NEU, after the message
  std::string typed;                // then typed, followed by Enter, F10 and Alt-X
  bool questionShown;
  bool neuKept;          // NEU's files are there at the end
  const char* workFile;  // the profile's work file at the end; nullptr: no profile
  const char* cardKey;   // and its last card ("": none, not checked)
};

void PrintTo(const FirstCardCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<FirstCardCase>& Cases() {
  static const std::vector<FirstCardCase> cases = {
      // Esc, "Ja": the picker, whose Esc ends the run; nothing was made.
      {"EscJaAndNoOtherBoxLeavesNothing",
       false,
       false,
       {key::kEsc, 'J', key::kEsc},
       "",
       true,
       false,
       nullptr,
       nullptr},
      // Esc, "Nein" (or Esc at the question): the first card waits again.
      {"EscNeinGoesBackToTheFirstCard",
       false,
       false,
       {key::kEsc, 'N'},
       "Haus",
       true,
       true,
       "NEU",
       "Haus"},
      {"EscAtTheQuestionGoesBackToTheFirstCard",
       false,
       false,
       {key::kEsc, key::kEsc},
       "Haus",
       true,
       true,
       "NEU",
       "Haus"},
      // Esc, "Ja", and the box picked in the picker opens.
      {"EscJaOpensTheBoxPicked",
       false,
       true,
       {key::kEsc, 'J', key::kRight, key::kEnter, kAltX},
       "",
       true,
       false,
       "ANDERE",
       "Eule"},
      // Alt-X and Ctrl-C: the same question, then the end; Esc there goes back.
      {"AltXJaEndsLeavingNothing", false, false, {kAltX, 'J'}, "", true, false, nullptr, nullptr},
      {"AltXNeinEndsWithTheBox", false, false, {kAltX, 'N'}, "", true, true, "NEU", ""},
      {"CtrlCJaEndsLeavingNothing",
       false,
       false,
       {key::kCtrlC, 'J'},
       "",
       true,
       false,
       nullptr,
       nullptr},
      {"EscAtTheEndQuestionGoesBack",
       false,
       false,
       {key::kCtrlC, key::kEsc},
       "Haus",
       true,
       true,
       "NEU",
       "Haus"},
      // A box of an earlier run is never given up: Esc still asks for the word, and Alt-X
      // ends at once, the box as it was.
      {"AnEmptyBoxOfBeforeStays",
       true,
       false,
       {key::kEsc, key::kEnter, kAltX},
       "",
       false,
       true,
       "NEU",
       ""},
  };
  return cases;
}

class FirstCard : public ::testing::TestWithParam<FirstCardCase> {
 protected:
  FirstCard() { platform::SetAudio(sound_.get()); }
  ~FirstCard() override { platform::SetAudio(nullptr); }

  // The sound files go outside the directory the program works in.
  testsupport::ScratchDirectory scratch_{"wortlux_firstcard"};
  platform::FakeClock soundClock_;
  std::unique_ptr<platform::AudioDevice> sound_ =
      platform::MakeWavAudioDevice((scratch_.Path() / "audio").string(), soundClock_);
};

TEST_P(FirstCard, GivesTheUserAWayOut) {
  const FirstCardCase& c = GetParam();
  fs::create_directory("work");
  fs::current_path("work");
  if (c.emptyBoxBefore) WriteBox("NEU", {});
  if (c.otherBox) WriteBox("ANDERE", {"Eule"});
  const std::set<std::string> before = FilesHere();
  {
    tui::testing::ScreenTest test;
    shelltest::CaptureWhileWaiting();
    ScriptedTerminal& t = test.Term();
    t.Wait(200).Key(key::kEnter);  // the information window
    t.Key(key::kEnter);            // "A C H T U N G !"
    for (unsigned char k : c.keys) t.Wait(100).Key(k);
    if (!c.typed.empty()) t.Wait(100).Type(c.typed).Keys({key::kEnter, key::kF10, kAltX});
    session::Session run;
    EXPECT_EQ(shell::RunShell(run, {"neu"}), 0);
    EXPECT_TRUE(t.ScriptEmpty()) << shelltest::Captured();
  }
  const std::string& screens = shelltest::Captured();
  EXPECT_EQ(screens.find("ohne Karte wieder entfernen?") != std::string::npos, c.questionShown)
      << screens;
  EXPECT_EQ(fs::exists("NEU.DAT"), c.neuKept);
  if (!c.neuKept) {
    for (const char* extension : {".DAT", ".WLX", ".VO2", ".TAG", ".INF", ".OPN"}) {
      EXPECT_FALSE(fs::exists(std::string("NEU") + extension)) << extension;
    }
  }
  if (c.workFile == nullptr) {
    EXPECT_EQ(FilesHere(), before) << "the run left files behind";
    return;
  }
  const std::string profile = ReadFile("WORTLUX.PRO");
  EXPECT_NE(profile.find(std::string(".WORKFILE:") + c.workFile + "\r\n"), std::string::npos)
      << profile;
  if (*c.cardKey != '\0') {
    EXPECT_NE(profile.find(std::string(".CARDKEY :") + c.cardKey + "\r\n"), std::string::npos)
        << profile;
  }
}

// Deleting the last card leads to the first card as well; Alt-X there ends the program at
// once (the box held cards: it is not offered for removal) and the box stays.
TEST_F(FirstCard, AltXAfterTheLastCardWasDeletedEndsTheProgramWithTheBox) {
  fs::create_directory("work");
  fs::current_path("work");
  WriteBox("NEU", {"Haus"});
  {
    tui::testing::ScreenTest test;
    shelltest::CaptureWhileWaiting();
    ScriptedTerminal& t = test.Term();
    t.Wait(200).Key(key::kEnter);  // the information window
    for (unsigned char k : {key::kF8, static_cast<unsigned char>('J'), key::kEnter, kAltX}) {
      t.Wait(100).Key(k);
    }
    session::Session run;
    EXPECT_EQ(shell::RunShell(run, {"neu"}), 0);
    EXPECT_TRUE(t.ScriptEmpty());
  }
  EXPECT_NE(shelltest::Captured().find("ist keine Karte"), std::string::npos);
  EXPECT_EQ(shelltest::Captured().find("ohne Karte wieder entfernen?"), std::string::npos);
  EXPECT_TRUE(fs::exists("NEU.DAT"));
  EXPECT_NE(ReadFile("WORTLUX.PRO").find(".WORKFILE:NEU\r\n"), std::string::npos);
}

// A box named on the command line that does not exist yet: F1 on the question at its first
// card explains new boxes, and how to give one up, as for Datei → Neue Datei anlegen.
TEST_F(FirstCard, F1AtTheFirstCardOfANewBoxExplainsNewBoxes) {
  fs::create_directory("work");
  fs::current_path("work");
  {
    tui::testing::ScreenTest test;
    shelltest::CaptureWhileWaiting();
    ScriptedTerminal& t = test.Term();
    t.Wait(200).Key(key::kEnter);  // the information window
    t.Key(key::kEnter);            // "A C H T U N G !"
    for (unsigned char k : {key::kEsc, key::kF1, key::kEsc, key::kEsc}) t.Wait(100).Key(k);
    t.Wait(100).Type("Haus").Keys({key::kEnter, key::kF10, kAltX});
    session::Session run;
    EXPECT_EQ(shell::RunShell(run, {"neu"}), 0);
    EXPECT_TRUE(t.ScriptEmpty()) << shelltest::Captured();
  }
  EXPECT_NE(shelltest::Captured().find("M/ Neuen Karteikasten anlegen "), std::string::npos)
      << shelltest::Captured();
  EXPECT_TRUE(fs::exists("NEU.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstCard, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
