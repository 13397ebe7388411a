/*
 * Wraps the SQLite C calls so that handles have an owner at once and errors come back as codes or
 * text. Run takes a statement to its end, while Prepare leaves the stepping to the caller.
 * Describe reads the connection's latest error, so call it before further work on that connection.
 */
#include "backends/sqlite_store/sqlite_connection.h"

#include <cstring>

#include "backends/sqlite_store/prefs_schema.h"
#include "engine/check.h"

namespace twofold {

OpenResult OpenConnection(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // SQLite usually returns a handle even when opening fails. Owning it here closes it on that
  // path, after Describe has copied the message.
  Connection db(raw);
  if (code != SQLITE_OK) {
    std::string problem = db ? Describe(db.get()) : std::string("out of memory");
    return {nullptr, std::move(problem)};
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return {std::move(db), {}};
}

Connection OpenMemoryConnection() {
  OpenResult opened = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  TWOFOLD_CHECK(opened.db != nullptr, "no memory left for an in-memory preferences store");
  const RunResult created = Run(opened.db.get(), kCreateTable);
  TWOFOLD_CHECK(created.code == SQLITE_OK, "no memory left for an in-memory preferences store");
  return std::move(opened.db);
}

// Null when `sql` does not compile; the reason stays on `db` for Describe.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

RunResult Run(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return {code, {}};
  RunResult result;
  bool first = true;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      // A NULL column leaves firstText empty, the same as no row at all.
      if (text != nullptr) result.firstText = reinterpret_cast<const char*>(text);
      first = false;
    }
  }
  // Success is SQLITE_OK whether or not rows came, so callers compare with one code.
  result.code = code == SQLITE_DONE ? SQLITE_OK : code;
  return result;
}

std::string Describe(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int osError = sqlite3_system_errno(db);
  if (osError != 0) {
    text += ": ";
    text += std::strerror(osError);
  }
  return text;
}

}  // namespace twofold
