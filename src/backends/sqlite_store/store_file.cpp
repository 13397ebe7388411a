#include "backends/sqlite_store/store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "backends/sqlite_store/prefs_schema.h"
#include "backends/store_files/file_kind.h"

namespace twofold {

namespace {

constexpr std::string_view kJournals[] = {"-wal", "-shm", "-journal"};

StoreFile Fail(StoreFileState state, std::string problem, Connection db = nullptr) {
  return {state, std::move(db), std::move(problem)};
}

// Journal: WAL with synchronous=NORMAL. A commit appends to the WAL and does not sync, so a write
// never waits for the disk; a killed process keeps every committed write, because the data is in
// the operating system's cache the moment the commit returns (a power cut can lose the last
// commits but never corrupts the file). The second running game's reads and writes do not block
// on ours. Syncing moves to the checkpoints, and a checkpoint inside a write takes about 10 ms
// (two syncs), a dropped frame: so they run when the store opens and when the last connection
// closes, and during play only once the WAL holds kWalPagesBeforeCheckpoint pages (one page per
// commit, i.e. ten thousand new best scores in one run, about 40 MB), which bounds the WAL.
// Where WAL cannot work (file systems without shared memory), a rollback journal with
// synchronous=FULL keeps the same safety at the price of syncs on every commit.
constexpr int kWalPagesBeforeCheckpoint = 10000;

void ChooseJournal(sqlite3* db) {
  const RunResult wal = Run(db, "PRAGMA journal_mode=WAL");
  if (wal.code == SQLITE_OK && wal.firstText == "wal") {
    Run(db, "PRAGMA synchronous=NORMAL");
    const std::string pages = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalPagesBeforeCheckpoint);
    Run(db, pages.c_str());
    // Folds in what a killed run left behind, so the WAL starts over instead of growing.
    Run(db, "PRAGMA wal_checkpoint(PASSIVE)");
    return;
  }
  Run(db, "PRAGMA journal_mode=DELETE");
  Run(db, "PRAGMA synchronous=FULL");
}

// Rewriting the schema version with its own value is a real commit: it proves that the journal
// can be created beside the file, which a writable file in a folder that is not writable fails.
int ProbeWrite(sqlite3* db) {
  const RunResult version = Run(db, "PRAGMA user_version");
  if (version.code != SQLITE_OK) return version.code;
  const long long value = std::strtoll(version.firstText.c_str(), nullptr, 10);
  const std::string sql = "PRAGMA user_version = " + std::to_string(value);
  return Run(db, sql.c_str()).code;
}

// quick_check reports its first problem over several lines.
std::string OneLine(std::string text) {
  constexpr size_t kMaxLength = 160;
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  return text;
}

// SQLite deals with a journal beside a file it opens before it looks at the file itself, and it
// deletes one it finds invalid, so a file that is not a database is recognised here, before
// SQLite sees it or its siblings. An empty file is a valid empty database.
// Opened without blocking: what was checked to be a regular file may have been swapped for a FIFO.
bool StartsLikeADatabase(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return true;                            // missing or unreadable: SQLite creates it or says why
  static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero
  char start[sizeof kHeader] = {};
  const ssize_t got = read(file, start, sizeof start);
  close(file);
  return got <= 0 || std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

// SQLite reports the error of its last try, a read-only open of a file that does not exist ("No such
// file or directory"), when the real reason is that the folder cannot be written.
std::string WhyNotCreated(const std::string& path, const std::filesystem::path& folder, const std::string& problem) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return problem;
  const std::string where = folder.empty() ? "." : folder.string();
  if (access(where.c_str(), W_OK | X_OK) == 0) return problem;
  return "its folder \"" + where + "\" cannot be written: " + std::strerror(errno);
}

}  // namespace

StoreFile OpenStoreFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      return Fail(StoreFileState::Unusable, "its folder cannot be created: " + error.message());
    }
  }

  // A device, a FIFO or a folder is no store: SQLite would hang on a FIFO, and setting such a thing
  // aside would rename a device.
  if (std::optional<std::string> problem = StoreFilesNotRegular(path, kJournals))
    return Fail(StoreFileState::Unusable, *problem);
  if (!StartsLikeADatabase(path)) return Fail(StoreFileState::Damaged, "file is not a database");
  OpenResult opened = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!opened.db) return Fail(StoreFileState::Unusable, WhyNotCreated(path, folder, opened.problem));
  sqlite3* db = opened.db.get();

  // Until the file has passed its checks, closing must not fold a WAL into it: a damaged file is
  // set aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Nothing below writes before the layout is known to be ours; only SQLite's own recovery runs
  // first (rolling back a transaction that a crash left in a rollback journal). quick_check finds
  // damaged pages.
  const RunResult check = Run(db, "PRAGMA quick_check(1)");
  if (IsDamage(check.code)) return Fail(StoreFileState::Damaged, Describe(db));
  if ((check.code & 0xff) == SQLITE_BUSY) return Fail(StoreFileState::Unusable, Describe(db));
  // Not damage, but no read either: a WAL file in a folder that cannot be written (SQLite cannot
  // create the -shm file), or an I/O error. A read-only copy may still get at the values.
  if (check.code != SQLITE_OK) return Fail(StoreFileState::ReadOnly, Describe(db));
  if (check.firstText != "ok") {
    return Fail(StoreFileState::Damaged, "damaged: " + OneLine(check.firstText));
  }
  const RunResult hasTable = Run(db, kHasTable);
  if (hasTable.code != SQLITE_OK) return Fail(StoreFileState::ReadOnly, Describe(db));
  if (hasTable.firstText != "0" && Run(db, kProbeLayout).code != SQLITE_OK) {
    return Fail(StoreFileState::Damaged, "its table has another layout: " + Describe(db));
  }

  ChooseJournal(db);
  const RunResult created = Run(db, kCreateTable);
  if (IsDamage(created.code)) return Fail(StoreFileState::Damaged, Describe(db));
  int code = created.code;
  // Another game's write lock says nothing about whether we may write: the store opens without
  // waiting for it, and the game's writes are held until the lock goes.
  sqlite3_busy_timeout(db, 0);
  if (code == SQLITE_OK) code = ProbeWrite(db);
  if ((code & 0xff) == SQLITE_BUSY) code = SQLITE_OK;
  if (IsDamage(code)) return Fail(StoreFileState::Damaged, Describe(db));
  if (code != SQLITE_OK) {
    return Fail(StoreFileState::ReadOnly, Describe(db), std::move(opened.db));
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {StoreFileState::Ready, std::move(opened.db), {}};
}

}  // namespace twofold
