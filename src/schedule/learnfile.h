// NAME.LRN, the learning plan beside a box: an SQLite database in WAL mode with the
// schedule of each card and the log of every judged answer. The box files never change
// for it, so the DOS program and Kartfix ignore it. Words are kept as UTF-8 so that the
// file can be read with sqlite3; the program hands them in and gets them back as CP437.
//
//   schedule(word TEXT PRIMARY KEY, due TEXT, stability REAL, difficulty REAL,
//            reviews INTEGER, lapses INTEGER, last_review TEXT)   -- index on due
//   review_log(time TEXT, word TEXT, direction INTEGER, attempts INTEGER,
//              rating INTEGER, answer_ms INTEGER, scheduled INTEGER)
//
// Days are written YYYY-MM-DD and times YYYY-MM-DD HH:MM:SS, local time. direction is 1
// when the word was asked, 2 when a translation was; rating 1 Again, 2 Hard, 3 Good;
// scheduled is 1 for the answer that moved the schedule (a card's first of the day).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "schedule/cardschedule.h"

struct sqlite3;

namespace schedule {

// The plan's file of the box base ("ENGLISCH" gives "ENGLISCH.LRN").
std::string LearnFileName(const std::string& base);

// One judged answer as the log keeps it.
struct LoggedAnswer {
  platform::LocalTime time;
  std::string word;  // CP437
  int direction = 1;
  int attempts = 1;
  Rating rating = Rating::kAgain;
  std::int64_t answerMs = 0;
};

class LearnFile {
 public:
  LearnFile() = default;
  ~LearnFile();
  LearnFile(const LearnFile&) = delete;
  LearnFile& operator=(const LearnFile&) = delete;

  // Opens the plan for training, made when it does not exist yet. False, with the German
  // lines to show in why, when it cannot be opened or is damaged.
  bool OpenToWrite(const std::string& path, std::vector<std::string>& why);
  // Opens it only to read, beside a program that may be writing it. A missing file is no
  // error: it opens nothing and every card is new.
  bool OpenToRead(const std::string& path, std::vector<std::string>& why);
  bool IsOpen() const { return db_ != nullptr; }
  void Close();

  // Every schedule the file holds; false when reading fails.
  bool Load(Schedules& schedules);
  // One answer in one transaction: its log line and, when given, the card's new schedule.
  bool RecordAnswer(const LoggedAnswer& answer, const std::optional<CardSchedule>& schedule);
  // Removes the schedules of these words (cards no longer in the box).
  bool Forget(const std::vector<std::string>& words);
  // A card's word changed: its schedule and log follow it.
  bool RenameWord(const std::string& from, const std::string& to);
  // Takes these schedules over (cards carried in from another box), replacing any the
  // file holds for the same words.
  bool Store(const Schedules& schedules);

  // First answers of a day since day from (inclusive) and how many of them were right.
  bool FirstAnswersSince(std::int64_t from, int& answers, int& right);

 private:
  bool Open(const std::string& path, int flags, std::vector<std::string>& why);
  bool SchemaFits();
  bool Exec(const char* sql);
  bool InTransaction(const auto& work);

  sqlite3* db_ = nullptr;
  std::string path_;
};

// The day as the file writes it and back; false for text that is no valid day.
std::string DayText(std::int64_t day);
bool ParseDay(const std::string& text, std::int64_t& day);

// The day number of a local date.
std::int64_t DayOf(const platform::LocalTime& time);

// The plan of the box base follows a card whose word changed. A box without a plan has
// nothing to carry. False, with the German lines to show in why, when the plan cannot be
// changed.
bool CarryWord(const std::string& base, const std::string& from, const std::string& to,
               std::vector<std::string>& why);
// The schedules of these words (cards copied from the box from into the box to) go into
// the plan of to, made when it does not exist yet; words without a schedule stay new.
bool CarrySchedules(const std::string& from, const std::string& to,
                    const std::vector<std::string>& words, std::vector<std::string>& why);

// Removes the plan of base with its WAL files; renames it with them. Nothing to do is no
// error. False when the system refuses.
bool RemoveLearnFile(const std::string& base);
bool RenameLearnFile(const std::string& from, const std::string& to);

}  // namespace schedule
