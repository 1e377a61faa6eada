/*
 * Writes learning plans through LearnFile, then checks them twice: by loading them back and by
 * plain SQL on the file, which also fixes the column names and text formats. The tests use bare
 * file names and so depend on the current directory being the fixture's scratch directory. Opening
 * a plan comes before each other call on it, and a failed opening leaves its German message in
 * why_. Further tests cover renaming and removing the file with its box, missing and damaged
 * files, and the ISO day format.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/cp437.h"
#include "schedule/schedule.h"
#include "support/plan_file.h"
#include "support/scratch_directory.h"

namespace schedule {
namespace {

// 5 January 2026, the day of the answers below.
const std::int64_t kDay = platform::DaysFromCivil(2026, 1, 5);

// The fixed counts and last review day reappear as literals in the SQL results below; changing
// them here means changing those rows too.
CardSchedule Card(std::int64_t due, double stability) {
  CardSchedule card;
  card.due = due;
  card.memory = {stability, 4.5};
  card.reviews = 2;
  card.lapses = 1;
  card.lastReview = kDay;
  return card;
}

// Time, direction, attempts and duration are fixed, so a logged row can be compared as one string.
// The default day matches kDay.
LoggedAnswer Answer(const std::string& word, Rating rating, int day = 5) {
  return {.time = {2026, 1, day, 9, 30, 0},
          .word = word,
          .direction = 2,
          .attempts = 1,
          .rating = rating,
          .answerMs = 1234};
}

// What sqlite3 shows a user of the file.
std::string Query(const std::string& sql) {
  return testsupport::QueryPlanFile("TEST.LRN", sql);
}

class LearnFileTest : public testing::Test {
 protected:
  testsupport::ScratchDirectory dir_{"learnfile"};
  std::vector<std::string> why_;
};

TEST_F(LearnFileTest, AnAnswerIsCommittedWithItsScheduleAndReadBack) {
  {
    // The block ends the lifetime of both file objects before the plan is queried from outside and
    // opened again.
    LearnFile file;
    ASSERT_TRUE(file.OpenToWrite("TEST.LRN", why_));
    EXPECT_TRUE(file.RecordAnswer(Answer(Cp("Bär"), Rating::kGood), Card(kDay + 3, 2.5)));
    // Without a schedule the answer is logged but the stored one stays: the load below still finds
    // the due day from the first answer.
    EXPECT_TRUE(file.RecordAnswer(Answer(Cp("Bär"), Rating::kAgain), std::nullopt));
    // A second program reads what the first committed while it still has the file open.
    LearnFile reader;
    ASSERT_TRUE(reader.OpenToRead("TEST.LRN", why_));
    Schedules schedules;
    ASSERT_TRUE(reader.Load(schedules));
    // Checked before the lookups, because operator[] would quietly insert an empty schedule for a
    // missing word.
    ASSERT_EQ(schedules.count(Cp("Bär")), 1u);
    EXPECT_EQ(schedules[Cp("Bär")].due, kDay + 3);
    EXPECT_DOUBLE_EQ(schedules[Cp("Bär")].memory.stability, 2.5);
    EXPECT_EQ(schedules[Cp("Bär")].lapses, 1);
  }
  // WAL mode is stored in the database file, so a later connection reports it too; it is what lets
  // a reader work beside an open writer.
  EXPECT_EQ(Query("PRAGMA journal_mode"), "wal\n");
  // Days are stored as ISO text, so kDay + 3 reads 2026-01-08. The word comes out as the plain
  // literal, although it went in through Cp.
  EXPECT_EQ(Query("SELECT word, due, reviews, last_review FROM schedule"),
            "Bär|2026-01-08|2|2026-01-05\n");
  // The last column tells whether the answer carried a schedule: 1 for the first, 0 for the
  // second. Ratings are stored as numbers, here 3 for kGood and 1 for kAgain.
  EXPECT_EQ(Query("SELECT time, word, direction, attempts, rating, answer_ms, scheduled"
                  " FROM review_log"),
            "2026-01-05 09:30:00|Bär|2|1|3|1234|1\n2026-01-05 09:30:00|Bär|2|1|1|1234|0\n");
  int answers = 0, right = 0;
  LearnFile file;
  ASSERT_TRUE(file.OpenToWrite("TEST.LRN", why_));
  // Two answers were logged for the word that day, but the first one alone counts. It was right,
  // so both numbers are 1 and the later kAgain changes nothing.
  ASSERT_TRUE(file.FirstAnswersSince(kDay, answers, right));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(right, 1);
  // The starting day is included, so one day later nothing is left. The earlier count of 1 must be
  // overwritten, not added to.
  ASSERT_TRUE(file.FirstAnswersSince(kDay + 1, answers, right));
  EXPECT_EQ(answers, 0);
}

TEST_F(LearnFileTest, SchedulesFollowTheirWordsAndLeaveWithTheirCards) {
  LearnFile file;
  ASSERT_TRUE(file.OpenToWrite("TEST.LRN", why_));
  // The three due days differ, so the one that survives tells which schedule it came from.
  ASSERT_TRUE(file.Store(
      {{"alt", Card(kDay + 1, 1)}, {"weg", Card(kDay + 2, 2)}, {"neu", Card(kDay + 9, 9)}}));
  ASSERT_TRUE(file.RecordAnswer(Answer("alt", Rating::kGood), std::nullopt));
  // The changed word takes the place of a schedule the new word may have had.
  ASSERT_TRUE(file.RenameWord("alt", "neu"));
  ASSERT_TRUE(file.Forget({"weg"}));
  Schedules schedules;
  ASSERT_TRUE(file.Load(schedules));
  ASSERT_EQ(schedules.size(), 1u);
  // Due on kDay + 1 proves that the schedule of the old word won; the replaced one was due on kDay
  // + 9.
  EXPECT_EQ(schedules["neu"].due, kDay + 1);
  // The log is renamed along with the schedule, so past answers stay with their card.
  EXPECT_EQ(Query("SELECT word FROM review_log"), "neu\n");
}

TEST_F(LearnFileTest, TheFileFollowsItsBoxWhenRenamedOrDeleted) {
  {
    // The writer goes out of scope before the rename, so no connection holds the file under its
    // old name.
    LearnFile file;
    ASSERT_TRUE(file.OpenToWrite("ALT.LRN", why_));
    ASSERT_TRUE(file.Store({{"x", Card(kDay, 1)}}));
  }
  ASSERT_TRUE(RenameLearnFile("ALT", "NEU"));
  EXPECT_FALSE(std::filesystem::exists("ALT.LRN"));
  LearnFile moved;
  ASSERT_TRUE(moved.OpenToRead("NEU.LRN", why_));
  Schedules schedules;
  ASSERT_TRUE(moved.Load(schedules));
  EXPECT_EQ(schedules.size(), 1u);
  // Closed before the removal, so the object no longer holds the file that is about to go.
  moved.Close();
  ASSERT_TRUE(RemoveLearnFile("NEU"));
  // An empty directory also rules out leftover side files, which SQLite keeps next to a database
  // in WAL mode.
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
  EXPECT_TRUE(RemoveLearnFile("NEU"));  // nothing left to remove
}

TEST_F(LearnFileTest, AMissingFileToReadIsAPlanWithoutSchedules) {
  LearnFile file;
  // Success here does not mean an open file: a missing plan is a normal state, and IsOpen tells
  // the two apart.
  ASSERT_TRUE(file.OpenToRead("TEST.LRN", why_));
  EXPECT_FALSE(file.IsOpen());
  // The entry is put in beforehand to show that Load empties the map even when there is no file to
  // read.
  Schedules schedules{{"x", Card(kDay, 1)}};
  EXPECT_TRUE(file.Load(schedules));
  EXPECT_TRUE(schedules.empty());
  EXPECT_FALSE(std::filesystem::exists("TEST.LRN"));
}

TEST_F(LearnFileTest, ADamagedFileIsRefusedWithAGermanMessage) {
  struct Damage {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*make)();
  };
  const Damage damages[] = {
      {"not a database",
       [] { std::ofstream("TEST.LRN") << "Dies ist keine Datenbank, nur Text.............."; }},
      {"a database of another program", [] {
         sqlite3* db = nullptr;
         sqlite3_open("TEST.LRN", &db);
         // The file is a valid database and has a table of the expected name, so the refusal has
         // to come from its differing columns.
         sqlite3_exec(db, "CREATE TABLE schedule(a, b)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }}};
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each case starts without a file; otherwise the second would open the text left by the first.
    std::filesystem::remove("TEST.LRN");
    damage.make();
    LearnFile file;
    EXPECT_FALSE(file.OpenToWrite("TEST.LRN", why_));
    EXPECT_FALSE(file.IsOpen());
    ASSERT_FALSE(why_.empty());
    EXPECT_EQ(why_[0], Cp("Der Lernplan \"TEST.LRN\" ist beschädigt."));
    EXPECT_FALSE(file.OpenToRead("TEST.LRN", why_));
    EXPECT_EQ(why_[0], Cp("Der Lernplan \"TEST.LRN\" ist beschädigt."));
  }
}

TEST_F(LearnFileTest, AFolderWithoutWritePermissionGivesAMessage) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  std::filesystem::create_directory("fest");
  // Reading and entering stay allowed, but no file can be created in the folder.
  std::filesystem::permissions(
      "fest", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  LearnFile file;
  EXPECT_FALSE(file.OpenToWrite("fest/TEST.LRN", why_));
  ASSERT_FALSE(why_.empty());
  // The message names the file without its folder.
  EXPECT_EQ(why_[0], Cp("Der Lernplan \"TEST.LRN\" kann nicht geöffnet werden."));
  EXPECT_FALSE(file.IsOpen());
  std::filesystem::permissions("fest", std::filesystem::perms::owner_all);
}

TEST(DayText, WritesAndReadsIsoDays) {
  EXPECT_EQ(DayText(platform::DaysFromCivil(2027, 2, 28)), "2027-02-28");
  std::int64_t day = 0;
  EXPECT_TRUE(ParseDay("2024-02-29", day));
  EXPECT_EQ(day, platform::DaysFromCivil(2024, 2, 29));
  // In turn: 29 February outside a leap year, month 13, a month of one digit, empty text, and a
  // valid day with something after it.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "", "2024-01-01x"}) {
    EXPECT_FALSE(ParseDay(bad, day)) << bad;
  }
}

}  // namespace
}  // namespace schedule
