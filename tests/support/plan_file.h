// A learning plan file as the sqlite3 program shows it to a user: each row of a query
// on one line, its values separated by "|", NULL for a missing one.
#pragma once

#include <sqlite3.h>

#include <string>

namespace testsupport {

inline std::string QueryPlanFile(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string out;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* text, int n, char** values, char**) {
        auto& o = *static_cast<std::string*>(text);
        for (int i = 0; i < n; ++i) {
          o += std::string(values[i] ? values[i] : "NULL") + (i + 1 < n ? "|" : "\n");
        }
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

}  // namespace testsupport
