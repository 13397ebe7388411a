#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace twofold {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// How long opening and checking the file waits for another program, before any frame runs; the
// open store itself never waits inside a frame.
inline constexpr int kBusyTimeoutMs = 2000;

struct OpenResult {
  Connection db;        // empty when the open failed
  std::string problem;  // why it failed
};
OpenResult OpenConnection(const std::string& name, int flags);

// An in-memory database with the store's table. Only running out of memory stops it, which is
// treated as fatal.
Connection OpenMemoryConnection();

// The result code of running `sql` to the end and the text of the first column of its first row.
struct RunResult {
  int code = SQLITE_OK;
  std::string firstText;
};
RunResult Run(sqlite3* db, const char* sql);

Statement Prepare(sqlite3* db, const char* sql);

// The last error of `db` with the operating system's reason when there is one.
std::string Describe(sqlite3* db);

// The file is not a database or its contents are damaged, as opposed to failing to reach it.
inline bool IsDamage(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }

// Resets a statement when leaving the scope, so that no statement keeps a read snapshot open
// (which would hide the other game's later writes and hold back checkpoints).
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace twofold
