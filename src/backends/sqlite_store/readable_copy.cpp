/*
 * Gets the values out of a store file that may not be writable. OpenForReading tries two SQLite
 * URIs in turn and accepts a connection only after quick_check passes on it. CopyRows then moves
 * the rows into a second connection, whose prefs table must already exist.
 */
#include "backends/sqlite_store/readable_copy.h"

#include <cstdio>

#include "backends/sqlite_store/prefs_schema.h"

namespace twofold {

namespace {

// Escapes each byte outside the plain set, so that a ? or # in the path cannot end it early: "a
// b?.db" with "mode=ro" gives "file:a%20b%3F.db?mode=ro".
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += c;
    } else {
      // Room for %, two hex digits and the terminator. Without the cast, a signed char holding
      // 0xC3 would format as FFFFFFC3 and be cut to %FF.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

Connection OpenChecked(const std::string& uri, std::string* problem) {
  OpenResult opened = OpenConnection(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (!opened.db) {
    *problem = opened.problem;
    return nullptr;
  }
  // SQLite opens files lazily, so an unreadable file may only show itself at this first real read.
  const RunResult check = Run(opened.db.get(), "PRAGMA quick_check(1)");
  if (check.code != SQLITE_OK || check.firstText != "ok") {
    *problem = check.code != SQLITE_OK ? Describe(opened.db.get()) : "the file is damaged";
    return nullptr;
  }
  return std::move(opened.db);
}

}  // namespace

Connection OpenForReading(const std::string& path, std::string* problem) {
  Connection db = OpenChecked(FileUri(path, "mode=ro"), problem);
  // `problem` keeps the first try's reason even when this one succeeds, so success is judged by
  // the connection.
  if (!db) db = OpenChecked(FileUri(path, "immutable=1"), problem);
  return db;
}

bool CopyRows(sqlite3* from, sqlite3* to, std::string* problem) {
  const RunResult hasTable = Run(from, kHasTable);
  if (hasTable.code != SQLITE_OK) {
    *problem = Describe(from);
    return false;
  }
  if (hasTable.firstText == "0") return true;

  Statement rows = Prepare(from, "SELECT key, value FROM prefs");
  Statement insert = Prepare(to, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  if (!rows || !insert) {
    *problem = Describe(rows ? to : from);
    return false;
  }
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    StatementUse use(insert.get());
    // Binding the column's value object keeps its SQLite type, so text or a fraction arrives
    // unconverted.
    sqlite3_bind_value(insert.get(), 1, sqlite3_column_value(rows.get(), 0));
    sqlite3_bind_value(insert.get(), 2, sqlite3_column_value(rows.get(), 1));
    sqlite3_step(insert.get());
  }
  if (code != SQLITE_DONE) {
    *problem = Describe(from);
    return false;
  }
  return true;
}

}  // namespace twofold
