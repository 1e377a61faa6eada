// A writer killed at a random moment leaves the box for Kartfix; afterwards every card
// whose WriteCard had returned is back whole and nothing written earlier is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/fault_filesystem.h"
#include "repair_fixture.h"
#include "support/kill_child.h"

namespace repair {
namespace {

constexpr int kRuns = 20;
constexpr int kEarlierCards = 40;
constexpr int kChildCards = 400;

std::string EarlierWord(int n) {
  return "Alt" + std::to_string(n * 7919 % 1000);
}
std::string ChildWord(int n) {
  return "Neu" + std::to_string(n * 104729 % 100000);
}
cardbox::CardRecord ChildCard(int n) {
  return NumberedCard(ChildWord(n), n, n % 3);
}

// The child: opens the box, writes cards and reports the count of finished ones through
// the pipe.
[[noreturn]] void WriteUntilKilled(int reportFd) {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  cardbox::Box box;
  cardbox::CardRecord current;
  box.name = "TEST";
  if (!cardbox::OpenBox(box, current)) ::_exit(2);
  for (int n = 0; n < kChildCards; ++n) {
    cardbox::WriteCard(box.files, ChildCard(n), ChildWord(n), true);
    if (!store::StoreOK) ::_exit(3);
    const int finished = n + 1;
    if (::write(reportFd, &finished, sizeof finished) != sizeof finished) ::_exit(4);
  }
  cardbox::CloseBox(box);
  ::_exit(0);
}

TEST_F(RepairTest, CardsWrittenBeforeAKillSurviveTheRepair) {
  const unsigned seed = 20261231;
  std::mt19937 random(seed);
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run));
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());

    // An earlier session, closed in order, with free records in the chain.
    Open();
    for (int n = 0; n < kEarlierCards; ++n) {
      cardbox::WriteCard(box_.files, NumberedCard(EarlierWord(n), n, n % 3), EarlierWord(n), true);
    }
    for (int n = 0; n < kEarlierCards; n += 5)
      cardbox::DeleteCardRecords(box_.files, EarlierWord(n), true);
    cardbox::CloseBox(box_);

    // Cards finished by the child: wait for some, let it run on, kill it.
    const int finished = testsupport::RunAndKill(
        WriteUntilKilled, std::uniform_int_distribution<int>(0, 150)(random),
        std::uniform_int_distribution<int>(0, 3000)(random));
    ASSERT_GE(finished, 0);
    RunKartfixWith("test\n");

    Open();
    std::set<std::string> allowed;
    for (int n = 0; n < kEarlierCards; ++n) {
      if (n % 5 == 0) continue;
      std::string word = EarlierWord(n);
      allowed.insert(word);
      cardbox::CardRecord card;
      cardbox::ReadCard(box_.files, card, word, true);
      ASSERT_TRUE(store::StoreOK) << word;
      EXPECT_EQ(card, NumberedCard(word, n, n % 3)) << word;
    }
    for (int n = 0; n < finished; ++n) {
      std::string word = ChildWord(n);
      allowed.insert(word);
      cardbox::CardRecord card;
      cardbox::ReadCard(box_.files, card, word, true);
      ASSERT_TRUE(store::StoreOK) << word;
      EXPECT_EQ(card, ChildCard(n)) << word;
    }
    // The card in progress at the kill may be back with the chunks it had.
    if (finished < kChildCards) allowed.insert(ChildWord(finished));

    const std::vector<std::string> walked = Walk();
    EXPECT_TRUE(IsSortedByKey(walked));
    EXPECT_GE(walked.size(), allowed.size() - 1);
    for (const std::string& word : walked) EXPECT_EQ(allowed.count(word), 1u) << word;
    cardbox::CloseBox(box_);
  }
}

// A card replaced (its fields edited, its statistics updated) while a write fails: for every
// write the replacement makes, the child fails that one and ends in the store's report.
// Kartfix then finds the card, as it was or with its new first chunk; the card beside it
// stays as it was.
class ChangeFailsTest : public RepairTest {
 protected:
  static constexpr int kOld = 1, kNew = 2;

  void MakeBox() {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    Open();
    cardbox::WriteCard(box_.files, NumberedCard("Haus", kOld, 2), "Haus", true);
    cardbox::WriteCard(box_.files, NumberedCard("Baum", 7, 1), "Baum", true);
    cardbox::CloseBox(box_);
  }

  // Runs change in a child on a file system that fails the nth write (0: none); the
  // writes it made.
  template <typename Change>
  int RunFailing(int nth, Change change) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      platform::FaultFileSystem files(platform::Fs());
      files.SkipSyncs(true);
      platform::SetFs(&files);
      ResetBoxState();
      if (!cardbox::OpenBox(box_, card_, request_)) ::_exit(2);
      files.FailNth(platform::FaultOp::kWrite, nth, platform::FaultKind::kError);
      const int before = files.Calls(platform::FaultOp::kWrite);
      change();
      const int writes = files.Calls(platform::FaultOp::kWrite) - before;
      files.Disarm();
      cardbox::CloseBox(box_);
      ::_exit(std::min(writes, 100) + 10);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    return code >= 10 ? code - 10 : 0;  // 0: the child ended in the store's report
  }

  template <typename Change, typename Check>
  void EveryWriteFails(Change change, Check check) {
    MakeBox();
    const int writes = RunFailing(0, change);
    ASSERT_GT(writes, 0);
    for (int nth = 1; nth <= writes; ++nth) {
      SCOPED_TRACE("write " + std::to_string(nth) + " of " + std::to_string(writes));
      MakeBox();
      RunFailing(nth, change);
      ResetBoxState();
      std::vector<std::string> why;
      ASSERT_TRUE(RepairBox("TEST", why));
      Open();
      check();
      cardbox::CardRecord card;
      std::string word = "Baum";
      cardbox::ReadCard(box_.files, card, word, true);
      EXPECT_TRUE(store::StoreOK);
      EXPECT_EQ(card, NumberedCard("Baum", 7, 1));
      cardbox::CloseBox(box_);
      if (HasFatalFailure()) return;
    }
  }
};

TEST_F(ChangeFailsTest, AReplacedCardIsFoundWholeWhateverWriteFails) {
  for (int size : {2, 0}) {
    SCOPED_TRACE("new size " + std::to_string(size));
    EveryWriteFails(
        [size] { cardbox::ReplaceCard(box_.files, NumberedCard("Haus", kNew, size), "Haus"); },
        [size] {
          cardbox::CardRecord card;
          std::string word = "Haus";
          cardbox::ReadCard(box_.files, card, word, true);
          ASSERT_TRUE(store::StoreOK) << "the card is lost";
          EXPECT_TRUE(card == NumberedCard("Haus", kOld, 2) ||
                      card.Uebersetzung1 == NumberedCard("Haus", kNew, size).Uebersetzung1)
              << card.Uebersetzung1;
        });
  }
}

}  // namespace
}  // namespace repair
