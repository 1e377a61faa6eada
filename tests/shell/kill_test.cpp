// The program killed (SIGKILL) at seeded random moments while a user enters and deletes
// cards: afterwards the box opens, holds every card whose command had finished, asks for
// a repair only when the kill came inside a command, and its free chain hands out no
// record that a card still uses. Killed while the summary of an import or a training run
// waits for the user, the box needs no repair and holds all that was done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/sortkey.h"
#include "platform/audio.h"
#include "platform/fault_filesystem.h"
#include "repair/kartfix.h"
#include "session/session.h"
#include "shell/shell.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/kill_child.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;

constexpr int kKills = 300;
constexpr int kCommands = 40;
constexpr int kEarlierCards = 30;
constexpr int kPauseMicros = 0;

std::string EarlierWord(int n) {
  return "Alt" + std::to_string(n * 7919 % 1000);
}

// Command k enters the card NewWord(k); every fourth command instead deletes the card
// the command before it entered, which is then the current card.
bool DeletesCard(int k) {
  return k % 4 == 3;
}
std::string NewWord(int k) {
  return "Neu" + std::to_string(k * 104729 % 100000);
}

// The words a box must hold once the first `finished` commands are done, and the words
// the command under way may have added.
std::set<std::string> WordsAfter(int finished) {
  std::set<std::string> words;
  for (int n = 0; n < kEarlierCards; ++n) {
    if (n % 3 != 0) words.insert(EarlierWord(n));
  }
  for (int k = 0; k < finished; ++k) {
    if (DeletesCard(k)) {
      words.erase(NewWord(k - 1));
    } else {
      words.insert(NewWord(k));
    }
  }
  return words;
}

cardbox::CardRecord EarlierCard(const std::string& word) {
  cardbox::CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = "t-" + word;
  card.Beschreibung1 = std::string(60, 'b');
  card.LetzteAbfrage = "010193";
  return card;
}

// An earlier session, closed in order, with free records in the chain.
void MakeEarlierBox() {
  // Without a screen: the hooks a run before this one installed point at its session.
  testsupport::FreshBoxLayer();
  cardbox::Box box;
  box.name = "KILL";
  cardbox::CardRecord current;
  cardbox::OpenRequest request;
  request.textImportPending = true;
  ASSERT_TRUE(cardbox::OpenBox(box, current, request));
  for (int n = 0; n < kEarlierCards; ++n) {
    cardbox::WriteCard(box.files, EarlierCard(EarlierWord(n)), EarlierWord(n), true);
  }
  for (int n = 0; n < kEarlierCards; n += 3) {
    cardbox::DeleteCardRecords(box.files, EarlierWord(n), true);
  }
  cardbox::CloseBox(box);
}

// The whole program in a child on the files as they stand, as a machine with a sound
// card runs it (no driver box at the start) and without syncs: onWait runs at every
// passed wait of the keys script gives. Ends the child when the keys are used up.
[[noreturn]] void RunProgramInChild(
    const std::function<void()>& onWait,
    const std::function<void(tui::testing::ScriptedTerminal&)>& script,
    const std::vector<std::string>& args) {
  platform::FaultFileSystem files(platform::Fs());
  files.AllowMapping(true);
  files.SkipSyncs(true);
  platform::SetFs(&files);
  tui::testing::ScreenTest screen;
  tui::testing::ScriptedTerminal& term = screen.Term();
  const auto sound = platform::MakeWavAudioDevice("audio", term.Clock());
  platform::SetAudio(sound.get());
  term.OnWaitPassed(onWait);
  script(term);
  try {
    session::Session run;
    shell::RunShell(run, args);
  } catch (const tui::testing::ScriptExhausted&) {
  }
  ::_exit(0);
}

// The child: the whole program on the box KILL, with a user typing the commands. After
// the keys of each command a wait passes only once the program waits for the next key,
// so the child reports the number of finished commands at every passed wait.
// A user spends more time between commands than in them; the short pause there lets the
// kills fall on both.
[[noreturn]] void RunProgramUntilKilled(int reportFd) {
  int finished = -1;  // the first wait follows the start, before any command
  const auto report = [&] {
    ++finished;
    if (::write(reportFd, &finished, sizeof finished) != sizeof finished) ::_exit(4);
    ::usleep(kPauseMicros);
  };
  const auto commands = [](tui::testing::ScriptedTerminal& term) {
    term.Key(key::kEnter).Wait(1);  // the information window
    for (int k = 0; k < kCommands; ++k) {
      if (DeletesCard(k)) {
        term.Key(key::kDel).Type("j");
      } else {
        term.Key(key::kF4).Type(NewWord(k)).Keys({key::kEnter, key::kF10});
      }
      term.Wait(1);
    }
  };
  RunProgramInChild(report, commands, {"kill"});
}

std::set<std::int32_t> FreeRecords(store::RecordFile& data) {
  std::set<std::int32_t> free;
  std::uint8_t record[cardbox::kChunkRecordSize];
  for (std::int32_t r = data.FreeHead;
       r > 0 && free.size() <= static_cast<std::size_t>(data.RecordCount);) {
    if (!free.insert(r).second) break;  // a chain in a circle: the check below fails
    store::GetRecord(data, r, record);
    r = static_cast<std::int32_t>(record[0] | record[1] << 8 | record[2] << 16 |
                                  static_cast<std::uint32_t>(record[3]) << 24);
  }
  return free;
}

std::vector<std::int32_t> ChunkReferences(store::IndexFile& index) {
  std::vector<std::int32_t> refs;
  store::ResetCursor(index);
  std::int32_t ref = 0;
  std::string key;
  for (store::StepForward(index, ref, key); store::StoreOK; store::StepForward(index, ref, key)) {
    refs.push_back(ref);
  }
  return refs;
}

std::vector<std::string> Words(cardbox::BoxFiles& box) {
  std::vector<std::string> words;
  cardbox::CardRecord card;
  std::string word;
  for (cardbox::NextCard(box, card, word); store::StoreOK; cardbox::NextCard(box, card, word)) {
    words.push_back(word);
  }
  return words;
}

class KillTest : public testing::Test {
 protected:
  testsupport::ScratchDirectory scratch_{"wl_kill"};
};

TEST_F(KillTest, EveryFinishedCommandSurvivesAKillAndNothingIsHandedOutTwice) {
  const unsigned seed = 20261231;
  std::mt19937 random(seed);
  int repairsOffered = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run));
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    MakeEarlierBox();
    // The child finishes some commands, runs on for a while and is killed.
    const int finished = testsupport::RunAndKill(
        RunProgramUntilKilled, std::uniform_int_distribution<int>(0, kCommands - 1)(random),
        std::uniform_int_distribution<int>(0, 300)(random));
    ASSERT_GE(finished, 0);

    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    const bool inCommand = cardbox::StoppedInCommand("KILL");
    if (inCommand) {
      // "Ja" to the repair offer: what Kartfix brings back.
      ++repairsOffered;
      std::vector<std::string> why;
      ASSERT_TRUE(repair::RepairBox("KILL", why));
    }
    cardbox::Box box;
    box.name = "KILL";
    cardbox::CardRecord current;
    cardbox::OpenRequest request;
    request.textImportPending = true;
    ASSERT_TRUE(cardbox::OpenBox(box, current, request));

    // What the finished commands left, and what the command under way may have changed:
    // a card it was entering may be there, a card it was deleting may be gone.
    const std::set<std::string> before = WordsAfter(finished);
    const std::set<std::string> after = WordsAfter(std::min(finished + 1, kCommands));
    std::set<std::string> expected, possible = before;
    for (const std::string& word : before) {
      if (after.count(word) == 1) expected.insert(word);
    }
    possible.insert(after.begin(), after.end());
    const std::vector<std::string> words = Words(box.files);
    for (const std::string& word : expected) {
      cardbox::CardRecord card;
      std::string key = word;
      cardbox::ReadCard(box.files, card, key, true);
      ASSERT_TRUE(store::StoreOK) << word << " after " << finished << " commands";
      if (word.rfind("Alt", 0) == 0) {
        EXPECT_EQ(card, EarlierCard(word));
      }
    }
    if (!inCommand) {
      // Between commands the box holds exactly what the finished commands left, the one
      // under way included when it had finished before it could say so.
      const std::set<std::string> held(words.begin(), words.end());
      EXPECT_TRUE(held == before || held == after) << testing::PrintToString(held);
      for (store::IndexFile* index : {&box.files.chunks.Index, &box.files.cards}) {
        const store::IndexCheck check = store::CheckIndexFile(*index);
        EXPECT_EQ(check.Errors, 0) << testing::PrintToString(check.Messages);
      }
    }
    for (const std::string& word : words) EXPECT_EQ(possible.count(word), 1u) << word;

    const std::set<std::int32_t> free = FreeRecords(box.files.chunks.Data);
    for (std::int32_t ref : ChunkReferences(box.files.chunks.Index)) {
      ASSERT_EQ(free.count(ref), 0u) << "record " << ref << " is live and free";
    }
    // Going on working reuses the free records without touching a live card.
    for (int n = 0; n < 12; ++n) {
      const std::string word = "Danach" + std::to_string(n);
      cardbox::WriteCard(box.files, EarlierCard(word), word, true);
      ASSERT_TRUE(store::StoreOK);
    }
    for (const std::string& word : expected) {
      if (word.rfind("Alt", 0) != 0) continue;
      cardbox::CardRecord card;
      std::string key = word;
      cardbox::ReadCard(box.files, card, key, true);
      ASSERT_TRUE(store::StoreOK) << word;
      EXPECT_EQ(card, EarlierCard(word));
    }
    cardbox::CloseBox(box);
    if (HasFatalFailure()) return;
  }
  std::printf("%d kills, %d of them inside a command\n", kKills, repairsOffered);
  EXPECT_GT(repairsOffered, 0) << "no kill came inside a command";
  EXPECT_LT(repairsOffered, kKills) << "no kill came between two commands";
}

// ---- Killed while the program waits for the user ----

// The wait at which the child stops until it is killed (set before the fork).
int gStopAtWait = 0;

// The whole program on the box KILL with the user's keys; at the wait gStopAtWait (0 the
// first) it reports and stays there, waiting for its key, until it is killed.
[[noreturn]] void RunUntilWait(int reportFd, void (*script)(tui::testing::ScriptedTerminal&),
                               const std::vector<std::string>& args) {
  int passed = -1;
  const auto stopAtTheWait = [&] {
    if (++passed < gStopAtWait) return;
    if (::write(reportFd, &passed, sizeof passed) != sizeof passed) ::_exit(4);
    ::pause();
  };
  RunProgramInChild(stopAtTheWait, script, args);
}

// The box KILL as the next start finds it: no repair asked for, opened with its lock.
struct Reopened {
  cardbox::Box box;
  cardbox::CardRecord current;

  Reopened() {
    testsupport::FreshBoxLayer();
    EXPECT_FALSE(cardbox::StoppedInCommand("KILL")) << "a repair would be asked for";
    box.name = "KILL";
    cardbox::OpenRequest request;
    request.textImportPending = true;
    EXPECT_TRUE(cardbox::OpenBox(box, current, request));
  }
  ~Reopened() { cardbox::CloseBox(box); }
};

TEST_F(KillTest, AKillWhileTheImportSummaryWaitsLeavesEveryCardAndAsksNothing) {
  {
    std::ofstream text("kill.txt", std::ios::binary);
    text << "VOKABEL\tUEBERSETZUNG1\r\n";
    for (int n = 0; n < 3000; ++n) text << "Wort" << n << "\tword " << n << "\r\n";
  }
  gStopAtWait = 1;  // the information window, then the summary
  const int reported = testsupport::RunAndKill(
      [](int fd) {
        RunUntilWait(fd,
                     [](tui::testing::ScriptedTerminal& t) { t.Wait(1).Key(key::kEnter).Wait(1); },
                     {"kill.txt"});
      },
      1, 0);
  ASSERT_EQ(reported, 1);
  Reopened next;
  EXPECT_EQ(next.box.files.cardCount, 3000);
  EXPECT_EQ(Words(next.box.files).size(), 3000u);
  for (store::IndexFile* index : {&next.box.files.chunks.Index, &next.box.files.cards}) {
    EXPECT_EQ(store::CheckIndexFile(*index).Errors, 0);
  }
}

// A training run of empty answers (each one wrong, with "TASTE Weiter" after it), killed
// at every wait between its answers: each answer whose key was pressed is in the card's
// statistics, the marks are all there, and the pool and number file the run left go at
// the next start of the box.
TEST_F(KillTest, AKillBetweenTwoAnswersKeepsTheirStatisticsAndTheMarks) {
  constexpr int kAnswers = 3;
  // Waits: the desktop, the first answer field, then per answer its judgement and the
  // next field.
  for (int stop = 1; stop <= 1 + 2 * kAnswers; ++stop) {
    SCOPED_TRACE("stopped at wait " + std::to_string(stop));
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    MakeEarlierBox();
    {
      Reopened marking;
      for (int n = 1; n < 6; ++n) cardbox::MarkCard(marking.box.files, EarlierWord(n));
    }
    // Random mode 2, which keeps the number file beside the pool.
    std::ofstream("WORTLUX.PRO", std::ios::binary)
        << "Wortlux 2.01 Profildatei\r\n\r\n.ZUFALLSG:2\r\n";
    gStopAtWait = stop;
    const int reported = testsupport::RunAndKill(
        [](int fd) {
          RunUntilWait(fd,
                       [](tui::testing::ScriptedTerminal& t) {
                         t.Key(key::kEnter).Wait(1);                // the information window
                         t.Key(key::kF5).Key(key::kEnter).Wait(1);  // the notice: the first card
                         for (int n = 0; n < kAnswers; ++n) {
                           t.Key(key::kEnter).Wait(1).Key(' ').Wait(1);  // an empty answer, a key
                         }
                       },
                       {"kill"});
        },
        1, 0);
    ASSERT_EQ(reported, stop);
    EXPECT_TRUE(std::filesystem::exists("KILL.ABF"));
    EXPECT_TRUE(std::filesystem::exists("WL2TEMP.$$$"));
    Reopened next;
    EXPECT_FALSE(std::filesystem::exists("KILL.ABF"));
    EXPECT_FALSE(std::filesystem::exists("WL2TEMP.$$$"));
    EXPECT_EQ(next.box.files.markedCount, 5);
    int wrong = 0;
    cardbox::CardRecord card;
    std::string word;
    for (cardbox::NextCard(next.box.files, card, word); store::StoreOK;
         cardbox::NextCard(next.box.files, card, word)) {
      wrong += card.Falsch;
    }
    EXPECT_EQ(wrong, (stop - 1) / 2) << "the answers done before the kill";
  }
}

}  // namespace
