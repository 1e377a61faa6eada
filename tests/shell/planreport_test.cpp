/*
 * Runs AnswerPlanReport on a box in a scratch directory and compares status, standard output and
 * standard error with exact texts. MakeBox fills the box, some tests store a plan in TEST.LRN, and
 * Run leaves the captured texts in out_ and err_. The clock stands still at 5 January 2027, so
 * what is due follows from the stored days alone. The box stays open until TearDown, so the report
 * has to work beside a program that is using it.
 */
#include "shell/planreport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "schedule/schedule.h"
#include "support/box_layer.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"

namespace shell {
namespace {

class PlanReportTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    clock_.SetNow({2027, 1, 5, 8, 0, 0});
    // Taken from the clock that Run hands to the report, so today_ + 1 is tomorrow for both.
    today_ = schedule::DayOf(clock_.Now());
  }

  // The box TEST with these words; the box stays open as in a running program.
  void MakeBox(const std::vector<std::string>& words) {
    box_.name = "TEST";
    cardbox::CardRecord current;
    ASSERT_TRUE(cardbox::OpenBox(box_, current));
    for (const std::string& word : words) {
      cardbox::CardRecord card;
      card.Vokabel = word;
      ASSERT_TRUE(cardbox::WriteCard(box_.files, card, word, true));
    }
    cardbox::Checkpoint(box_.files);
  }
  void TearDown() override {
    // The name is set only by MakeBox; an empty one means there is no box to close.
    if (!box_.name.empty()) cardbox::CloseBox(box_);
  }

  schedule::CardSchedule DueOn(std::int64_t due) {
    schedule::CardSchedule card;
    card.due = due;
    card.memory = {3.5, 5.25};
    card.reviews = 2;
    // Three days before the due day: a card due on 2027-01-09 is listed with its last review on
    // 2027-01-06.
    card.lastReview = due - 3;
    return card;
  }

  // Runs the report of args; code, standard output and standard error.
  int Run(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The report runs in a process of its own, where nothing has installed the box
    // layer's key hooks yet.
    store::KeyEncodeHook = nullptr;
    store::KeyDecodeHook = nullptr;
    const int code = AnswerPlanReport(ParseStartArguments(args), clock_, out, err);
    // The test's own box is still open in this process, so the hooks go back in before it is used
    // again.
    cardbox::InstallSortKeyHooks();
    out_ = Contents(out);
    err_ = Contents(err);
    return code;
  }
  static std::string Contents(std::FILE* stream) {
    // Reading starts at the beginning only after this; C also demands a repositioning between
    // writing to a stream and reading from it.
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
    // Closing a tmpfile deletes it, so a stream can be read only once.
    std::fclose(stream);
    return text;
  }

  testsupport::ScratchDirectory dir_{"planreport"};
  platform::FakeClock clock_;
  std::int64_t today_ = 0;
  cardbox::Box box_;
  std::string out_;
  std::string err_;
};

TEST_F(PlanReportTest, DueCountsTodayWithTheProfilesLimitsAndChangesNoFile) {
  MakeBox({"eins", "zwei", "drei", "vier", Cp("fünf")});
  {
    // The block ends the plan object's life before the snapshot is taken and the report runs.
    schedule::LearnFile plan;
    std::vector<std::string> why;
    ASSERT_TRUE(plan.OpenToWrite("TEST.LRN", why));
    // "eins" is overdue and "zwei" due today: 2 due. "drei" comes tomorrow. "vier" and "fünf" have
    // no entry: 2 new. "weg" is planned but has no card in the box, so it counts nowhere.
    ASSERT_TRUE(plan.Store({{"eins", DueOn(today_ - 2)},
                            {"zwei", DueOn(today_)},
                            {"drei", DueOn(today_ + 1)},
                            {"weg", DueOn(today_)}}));
  }
  const auto before = testsupport::DirectoryContents(dir_.Path());
  EXPECT_EQ(Run({"--due", "test"}), 0);
  EXPECT_EQ(out_, "TEST: 2 fällig, 2 neu\n");
  EXPECT_EQ(err_, "");
  // Limits of one new card and one review a day bring both counts from 2 down to 1.
  std::ofstream("WORTLUX.PRO") << "Wortlux 2.01 Profildatei\r\n.PLANNEUE:1\r\n.PLANWIED:1\r\n";
  EXPECT_EQ(Run({"--due", "TEST"}), 0);
  EXPECT_EQ(out_, "TEST: 1 fällig, 1 neu\n");
  // The test wrote this file itself after the first snapshot, so it must go before the second.
  std::filesystem::remove("WORTLUX.PRO");
  const auto after = testsupport::DirectoryContents(dir_.Path());
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(before.count(name) == 1 && before.at(name) == bytes) << name << " changed";
  }
  // The loop sees changed and added files; a deleted one shows only in the number.
  EXPECT_EQ(after.size(), before.size());
}

TEST_F(PlanReportTest, ScheduleListsEveryCardInBoxOrder) {
  MakeBox({"b", Cp("ä"), "a"});
  {
    schedule::LearnFile plan;
    std::vector<std::string> why;
    ASSERT_TRUE(plan.OpenToWrite("TEST.LRN", why));
    ASSERT_TRUE(plan.Store({{"b", DueOn(platform::DaysFromCivil(2027, 1, 9))}}));
  }
  EXPECT_EQ(Run({"--schedule", "TEST"}), 0);
  // Written as b, ä, a but listed as a, ä, b: sorting by plain byte values would put ä last. A
  // card without an entry has empty dates and memory values, but zero counts.
  EXPECT_EQ(out_,
            "word\tdue\tstability\tdifficulty\treviews\tlapses\tlast_review\n"
            "a\t\t\t\t0\t0\t\n"
            "ä\t\t\t\t0\t0\t\n"
            "b\t2027-01-09\t3.5000\t5.2500\t2\t0\t2027-01-06\n");
}

TEST_F(PlanReportTest, ABoxWithoutPlanHasEveryCardNewAndGetsNoFile) {
  MakeBox({"eins", "zwei"});
  EXPECT_EQ(Run({"--due", "TEST"}), 0);
  EXPECT_EQ(out_, "TEST: 0 fällig, 2 neu\n");
  EXPECT_FALSE(std::filesystem::exists("TEST.LRN"));
}

TEST_F(PlanReportTest, AMissingBoxOrADamagedPlanIsRefusedWithStatusOne) {
  // Runs before MakeBox, while the directory holds no box at all.
  EXPECT_EQ(Run({"--due", "NIRGENDS"}), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "wortlux: Die Kartei \"NIRGENDS\" gibt es nicht.\n");
  EXPECT_EQ(Run({"--schedule", "NIRGENDS"}), 1);
  MakeBox({"eins"});
  // The box itself is sound here, so the refusal can come only from the plan.
  std::ofstream("TEST.LRN") << "kaputt, keine Datenbank..........................................";
  EXPECT_EQ(Run({"--due", "TEST"}), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "wortlux: Der Lernplan \"TEST.LRN\" ist beschädigt.\n");
}

}  // namespace
}  // namespace shell
