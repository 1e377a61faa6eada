/*
 * Keeps the learning plan in an SQLite file and carries it along when cards or boxes are renamed,
 * copied or removed. A LearnFile holds one connection: one of the two open methods comes first,
 * and a null db_ afterwards means there is no plan, which the reading methods report as empty and
 * the writing methods refuse. Every change to the rows runs through InTransaction, so it is stored
 * whole or not at all. Words and days are converted at this border, to UTF-8 and date text on the
 * way in and back again in Load. The free functions at the end work on a box's base name and open
 * a LearnFile of their own where they need the rows.
 */
#include "schedule/learnfile.h"

#include <sqlite3.h>

#include <cstdio>

#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace schedule {

namespace {

// IF NOT EXISTS lets this run at every opening for training without touching the rows already
// there. Days and times are zero-padded text, so comparing them as text in SQL gives calendar
// order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS schedule("
    " word TEXT PRIMARY KEY, due TEXT NOT NULL, stability REAL NOT NULL,"
    " difficulty REAL NOT NULL, reviews INTEGER NOT NULL, lapses INTEGER NOT NULL,"
    " last_review TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS schedule_due ON schedule(due);"
    "CREATE TABLE IF NOT EXISTS review_log("
    " time TEXT NOT NULL, word TEXT NOT NULL, direction INTEGER NOT NULL,"
    " attempts INTEGER NOT NULL, rating INTEGER NOT NULL, answer_ms INTEGER NOT NULL,"
    " scheduled INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS review_log_time ON review_log(time);";

// SQLite finds these files by the database's name plus the suffix. The -wal file can hold commits
// that are not yet in the database file, so the three belong together.
const char* const kWalSuffixes[] = {"-wal", "-shm"};

std::string Utf8(const std::string& cp437) {
  return platform::cp437::ToUtf8(cp437);
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves a null statement. Step then reports SQLITE_ERROR and the binds have
    // no effect, so a chain of calls needs only its final result checked.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  Statement& Text(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of Utf8 may
    // be passed. Parameters count from 1, the columns read below from 0.
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Int(int i, std::int64_t value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  Statement& Real(int i, double value) {
    sqlite3_bind_double(stmt_, i, value);
    return *this;
  }
  // One step; SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ == nullptr ? SQLITE_ERROR : sqlite3_step(stmt_); }
  // For statements that return no rows. The reset makes the statement ready to be bound and run
  // again, as Forget does for each word.
  bool Run() {
    const bool done = Step() == SQLITE_DONE;
    sqlite3_reset(stmt_);
    return done;
  }
  std::string ColumnText(int i) const {
    const unsigned char* text = sqlite3_column_text(stmt_, i);
    // A NULL column becomes an empty string, which ParseDay then rejects.
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
  }
  std::int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
  double ColumnReal(int i) const { return sqlite3_column_double(stmt_, i); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string TimeText(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string DisplayName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string LearnFileName(const std::string& base) {
  return base + ".LRN";
}

std::string DayText(std::int64_t day) {
  int year = 0, month = 0, dayOfMonth = 0;
  platform::CivilFromDays(day, year, month, dayOfMonth);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
  return text;
}

// Accepts exactly the form DayText writes. day may already be changed when the result is false, so
// use it only after true.
bool ParseDay(const std::string& text, std::int64_t& day) {
  int year = 0, month = 0, dayOfMonth = 0;
  char rest = 0;
  if (text.size() != 10 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &dayOfMonth, &rest) != 3) {
    return false;
  }
  if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return false;
  day = platform::DaysFromCivil(year, month, dayOfMonth);
  // Writing the day back and comparing rejects what the ranges let through: 30 February comes back
  // as another date, and a space or sign in place of a leading zero comes back as a digit.
  return DayText(day) == text;
}

std::int64_t DayOf(const platform::LocalTime& time) {
  return platform::DaysFromCivil(time.year, time.month, time.day);
}

LearnFile::~LearnFile() {
  Close();
}

void LearnFile::Close() {
  // sqlite3_close refuses while a statement is unfinalized. The statements here are locals of the
  // methods that use them, so they are gone by now.
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

// SQLite does not read the file on opening it, so a file that is no database gets past Open and
// fails at the statements below, which is why that is reported as damage. SchemaFits comes last
// because the tables of a new file must exist first.
bool LearnFile::OpenToWrite(const std::string& path, std::vector<std::string>& why) {
  if (!Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why)) return false;
  // One commit an answer, on the disk when the answer's checkpoint is.
  if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") && Exec(kSchema) &&
      SchemaFits()) {
    return true;
  }
  Close();
  why = {Cp("Der Lernplan \"") + DisplayName(path) + Cp("\" ist beschädigt."),
         Cp("Die Kartei wird in diesem Lauf ohne Lernplan trainiert.")};
  return false;
}

// why counts only when this returns false: a failed first try leaves its message there even if the
// read-only try then succeeds.
bool LearnFile::OpenToRead(const std::string& path, std::vector<std::string>& why) {
  // db_ stays null for a missing file; Load then gives no schedules and FirstAnswersSince gives
  // zeros, both with true.
  if (platform::Fs().Resolve(path).empty()) return true;
  // Opened for writing but only read (query_only): a reader that cannot write would leave
  // the WAL files behind, where the last connection to close removes them.
  if (!Open(path, SQLITE_OPEN_READWRITE, why) && !Open(path, SQLITE_OPEN_READONLY, why)) {
    return false;
  }
  if (Exec("PRAGMA query_only=1") && SchemaFits()) return true;
  Close();
  why = {Cp("Der Lernplan \"") + DisplayName(path) + Cp("\" ist beschädigt.")};
  return false;
}

bool LearnFile::Open(const std::string& path, int flags, std::vector<std::string>& why) {
  Close();
  const std::string existing = platform::Fs().Resolve(path);
  // An existing file is opened under the name Resolve found for it; the normalized path serves for
  // one still to be made.
  path_ = existing.empty() ? platform::NormalizeSeparators(path) : existing;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
    // A writer in another program holds the file only for a commit's moment.
    sqlite3_busy_timeout(db_, 2000);
    return true;
  }
  // SQLite usually hands out a connection even when opening fails, and it has to be closed as
  // well.
  Close();
  why = {Cp("Der Lernplan \"") + DisplayName(path) + Cp("\" kann nicht geöffnet werden.")};
  return false;
}

bool LearnFile::SchemaFits() {
  // A table of the same name with other columns is a file of some other program.
  Statement schedule(db_,
                     "SELECT word, due, stability, difficulty, reviews, lapses, last_review"
                     " FROM schedule LIMIT 1");
  Statement log(db_,
                "SELECT time, word, direction, attempts, rating, answer_ms, scheduled"
                " FROM review_log LIMIT 1");
  // Preparing fails if a named column is missing, which is all the log is tested for. The schedule
  // is also stepped, to see that it can be read; SQLITE_DONE means an empty table, which is fine
  // for a new plan.
  const int step = schedule.Step();
  return log.Ok() && (step == SQLITE_ROW || step == SQLITE_DONE);
}

bool LearnFile::Exec(const char* sql) {
  return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// work returns false to undo everything. Its statements are locals of the lambda, so they are
// finalized before COMMIT runs.
bool LearnFile::InTransaction(const auto& work) {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
  // halfway through the work.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (work() && Exec("COMMIT")) return true;
  Exec("ROLLBACK");
  return false;
}

bool LearnFile::Load(Schedules& schedules) {
  schedules.clear();
  if (db_ == nullptr) return true;
  Statement rows(db_,
                 "SELECT word, due, stability, difficulty, reviews, lapses, last_review "
                 "FROM schedule");
  if (!rows.Ok()) return false;
  // Kept outside the loop to tell its two ends apart: SQLITE_DONE means all rows were read, any
  // other code that reading broke off and schedules is only partly filled.
  int step = SQLITE_ROW;
  while ((step = rows.Step()) == SQLITE_ROW) {
    CardSchedule card;
    // A row a hand edit spoiled is left out; the card is then new.
    if (!ParseDay(rows.ColumnText(1), card.due) || !ParseDay(rows.ColumnText(6), card.lastReview)) {
      continue;
    }
    card.memory = {rows.ColumnReal(2), rows.ColumnReal(3)};
    // Retrievability divides by the stability. Written as a negation, the test would turn away a
    // NaN too.
    if (!(card.memory.stability > 0)) continue;
    card.reviews = static_cast<int>(rows.ColumnInt(4));
    card.lapses = static_cast<int>(rows.ColumnInt(5));
    schedules[platform::cp437::FromUtf8(rows.ColumnText(0))] = card;
  }
  return step == SQLITE_DONE;
}

namespace {

// The word is the primary key, so REPLACE overwrites the card's old row. The callers run this
// inside InTransaction.
bool WriteSchedule(sqlite3* db, const std::string& word, const CardSchedule& card) {
  Statement put(db,
                "INSERT OR REPLACE INTO schedule(word, due, stability, difficulty, reviews,"
                " lapses, last_review) VALUES(?, ?, ?, ?, ?, ?, ?)");
  return put.Text(1, Utf8(word))
      .Text(2, DayText(card.due))
      .Real(3, card.memory.stability)
      .Real(4, card.memory.difficulty)
      .Int(5, card.reviews)
      .Int(6, card.lapses)
      .Text(7, DayText(card.lastReview))
      .Run();
}

}  // namespace

bool LearnFile::RecordAnswer(const LoggedAnswer& answer,
                             const std::optional<CardSchedule>& schedule) {
  if (db_ == nullptr) return false;
  return InTransaction([&] {
    Statement log(db_,
                  "INSERT INTO review_log(time, word, direction, attempts, rating, answer_ms,"
                  " scheduled) VALUES(?, ?, ?, ?, ?, ?, ?)");
    const bool logged = log.Text(1, TimeText(answer.time))
                            .Text(2, Utf8(answer.word))
                            .Int(3, answer.direction)
                            .Int(4, answer.attempts)
                            .Int(5, static_cast<int>(answer.rating))
                            .Int(6, answer.answerMs)
                            .Int(7, schedule ? 1 : 0)
                            .Run();
    // Without a schedule the answer is only logged, with scheduled 0. If writing the schedule
    // fails, the log line is rolled back with it.
    return logged && (!schedule || WriteSchedule(db_, answer.word, *schedule));
  });
}

// The log lines of the words stay. A word without a schedule is no error, as a DELETE that matches
// nothing still ends in SQLITE_DONE.
bool LearnFile::Forget(const std::vector<std::string>& words) {
  if (db_ == nullptr) return false;
  return InTransaction([&] {
    Statement drop(db_, "DELETE FROM schedule WHERE word = ?");
    for (const std::string& word : words) {
      if (!drop.Text(1, Utf8(word)).Run()) return false;
    }
    return true;
  });
}

bool LearnFile::RenameWord(const std::string& from, const std::string& to) {
  if (db_ == nullptr) return false;
  return InTransaction([&] {
    // The new word's row must go first: word is the primary key, so the move would fail on a
    // leftover schedule. For the same reason from and to must differ, or this would delete the row
    // to be moved. The log has no such key, and lines already under the new word stay beside the
    // moved ones.
    Statement clear(db_, "DELETE FROM schedule WHERE word = ?");
    Statement move(db_, "UPDATE schedule SET word = ? WHERE word = ?");
    Statement log(db_, "UPDATE review_log SET word = ? WHERE word = ?");
    return clear.Text(1, Utf8(to)).Run() && move.Text(1, Utf8(to)).Text(2, Utf8(from)).Run() &&
           log.Text(1, Utf8(to)).Text(2, Utf8(from)).Run();
  });
}

// Schedules of words not in the map are left alone; one failed write undoes them all.
bool LearnFile::Store(const Schedules& schedules) {
  if (db_ == nullptr) return false;
  return InTransaction([&] {
    for (const auto& [word, card] : schedules) {
      if (!WriteSchedule(db_, word, card)) return false;
    }
    return true;
  });
}

bool LearnFile::FirstAnswersSince(std::int64_t from, int& answers, int& right) {
  answers = right = 0;
  if (db_ == nullptr) return true;
  // rating > 1 is 1 or 0 in SQL, so the sum counts all but Again: ratings 1, 3, 3 give 3 answers,
  // 2 right. A sum over no rows is NULL, hence the coalesce. A time starts with its day's text and
  // is longer, so >= takes in the whole first day.
  Statement count(db_,
                  "SELECT count(*), coalesce(sum(rating > 1), 0) FROM review_log"
                  " WHERE scheduled = 1 AND time >= ?");
  if (count.Text(1, DayText(from)).Step() != SQLITE_ROW) return false;
  answers = static_cast<int>(count.ColumnInt(0));
  right = static_cast<int>(count.ColumnInt(1));
  return true;
}

namespace {

std::vector<std::string> NotWritten(const std::string& base) {
  return {Cp("Der Lernplan \"") + DisplayName(LearnFileName(base)) +
          Cp("\" kann nicht geschrieben werden.")};
}

}  // namespace

bool CarryWord(const std::string& base, const std::string& from, const std::string& to,
               std::vector<std::string>& why) {
  // Checked first because OpenToWrite would make a plan for a box that has none.
  if (platform::Fs().Resolve(LearnFileName(base)).empty()) return true;
  LearnFile file;
  if (!file.OpenToWrite(LearnFileName(base), why)) return false;
  if (file.RenameWord(from, to)) return true;
  why = NotWritten(base);
  return false;
}

bool CarrySchedules(const std::string& from, const std::string& to,
                    const std::vector<std::string>& words, std::vector<std::string>& why) {
  // The inner block closes the source before the target is opened, so only one plan is open at a
  // time.
  Schedules source;
  {
    LearnFile file;
    if (!file.OpenToRead(LearnFileName(from), why)) return false;
    if (!file.Load(source)) {
      why = {Cp("Der Lernplan \"") + DisplayName(LearnFileName(from)) +
             Cp("\" kann nicht gelesen werden.")};
      return false;
    }
  }
  Schedules carried;
  for (const std::string& word : words) {
    const auto found = source.find(word);
    if (found != source.end()) carried.insert(*found);
  }
  // Returning here keeps a box from getting an empty plan when no copied card has a schedule,
  // which includes a source without a plan.
  if (carried.empty()) return true;
  LearnFile target;
  if (!target.OpenToWrite(LearnFileName(to), why)) return false;
  if (target.Store(carried)) return true;
  why = NotWritten(to);
  return false;
}

bool RemoveLearnFile(const std::string& base) {
  bool ok = true;
  const std::string file = LearnFileName(base);
  for (const std::string& name : {file, file + kWalSuffixes[0], file + kWalSuffixes[1]}) {
    const std::string existing = platform::Fs().Resolve(name);
    // The call stands before && ok so that the remaining files are still tried after one failure.
    if (!existing.empty()) ok = platform::Fs().Remove(existing) == platform::kOk && ok;
  }
  return ok;
}

bool RenameLearnFile(const std::string& from, const std::string& to) {
  bool ok = true;
  const std::string source = LearnFileName(from);
  const std::string target = LearnFileName(to);
  // The empty suffix is the database itself. Leaving the -wal file under the old name would part
  // the plan from commits held only there.
  for (const char* suffix : {"", kWalSuffixes[0], kWalSuffixes[1]}) {
    const std::string existing = platform::Fs().Resolve(source + suffix);
    if (!existing.empty()) {
      ok = platform::Fs().Rename(existing, target + suffix) == platform::kOk && ok;
    }
  }
  return ok;
}

}  // namespace schedule
