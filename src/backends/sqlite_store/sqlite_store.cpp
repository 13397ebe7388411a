#include "backends/sqlite_store/sqlite_store.h"

#include <climits>
#include <cmath>
#include <limits>

namespace twofold {

namespace {

constexpr char kHasKeySql[] = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr char kGetIntSql[] = "SELECT value FROM prefs WHERE key = ?1";
constexpr char kSetIntSql[] =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Only a value the game can read is protected from being lowered (the rule of RaiseReplaces):
// SQLite orders text and binary data above every number, and a number beyond 32 bits is above
// every best the game can reach, so keeping either would refuse every new best for good. A
// fraction's floor is below a whole number exactly when the fraction is, and its floor is inside
// 32 bits exactly when it is at least the smallest and below one past the largest.
constexpr char kRaiseIntSql[] =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value "
    "WHERE typeof(prefs.value) NOT IN ('integer', 'real') OR prefs.value < -2147483648 "
    "OR prefs.value >= 2147483648 OR prefs.value < excluded.value";

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A default-constructed view has no data pointer, which SQLite would store as NULL.
bool BindKey(sqlite3_stmt* statement, std::string_view key) {
  if (key.size() > static_cast<size_t>(INT_MAX)) return false;
  const char* text = key.data() != nullptr ? key.data() : "";
  return sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

std::string DescribeValue(sqlite3_stmt* row) {
  switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER:
      return "the integer " + std::to_string(sqlite3_column_int64(row, 0));
    case SQLITE_FLOAT:
      return "the fraction " + std::to_string(sqlite3_column_double(row, 0));
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "binary data";
    default:
      return "NULL";
  }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Create(Connection db, std::string label, bool onDisk, StoreSink sink,
                                                 std::string* problem) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(db), std::move(label), onDisk, std::move(sink)));
  sqlite3* raw = store->db_.get();
  // Inside a frame nothing waits for the other game: its write lock makes a write busy at once.
  sqlite3_busy_timeout(raw, 0);
  store->hasKey_ = Prepare(raw, kHasKeySql);
  store->getInt_ = Prepare(raw, kGetIntSql);
  store->setInt_ = Prepare(raw, kSetIntSql);
  store->raiseInt_ = Prepare(raw, kRaiseIntSql);
  if (!store->hasKey_ || !store->getInt_ || !store->setInt_ || !store->raiseInt_) {
    *problem = Describe(raw);
    return nullptr;
  }
  return store;
}

SqliteStore::SqliteStore(Connection db, std::string label, bool onDisk, StoreSink sink)
    : db_(std::move(db)), onDisk_(onDisk), reporter_(std::move(label), std::move(sink)) {}

bool SqliteStore::Has(std::string_view key) {
  sqlite3_stmt* statement = hasKey_.get();
  StatementUse use(statement);
  if (!BindKey(statement, key)) return false;
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    reporter_.ReadFailed(key, Describe(db_.get()));
    return true;
  }
  reporter_.ReadWorked();
  return code == SQLITE_ROW;
}

std::optional<int32_t> SqliteStore::Read(std::string_view key) {
  sqlite3_stmt* statement = getInt_.get();
  StatementUse use(statement);
  if (!BindKey(statement, key)) return std::nullopt;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) {
    reporter_.ReadWorked();
    return std::nullopt;
  }
  if (code != SQLITE_ROW) {
    reporter_.ReadFailed(key, Describe(db_.get()));
    return std::nullopt;
  }
  reporter_.ReadWorked();
  if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(value);
    }
  } else if (sqlite3_column_type(statement, 0) == SQLITE_FLOAT) {
    const double value = std::floor(sqlite3_column_double(statement, 0));
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(value);
    }
  }
  reporter_.Unreadable(key, DescribeValue(statement));
  return std::nullopt;
}

WriteOutcome SqliteStore::TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) {
  if (onDisk_ && FileHasMoved()) {
    reporter_.WriteFailed(key, "the file was moved or deleted while the game ran", false, StoreTrouble::NotSaved);
    return WriteOutcome::Failed;
  }
  sqlite3_stmt* statement = kind == WriteKind::Raise ? raiseInt_.get() : setInt_.get();
  StatementUse use(statement);
  if (!BindKey(statement, key)) {
    reporter_.WriteFailed(key, "the key is too long", false, StoreTrouble::NotSaved);
    return WriteOutcome::Failed;
  }
  sqlite3_bind_int(statement, 2, value);
  if (waitMs > 0) sqlite3_busy_timeout(db_.get(), waitMs);
  const int code = sqlite3_step(statement);
  if (waitMs > 0) sqlite3_busy_timeout(db_.get(), 0);
  if (code == SQLITE_DONE) {
    reporter_.WriteWorked();
    return WriteOutcome::Landed;
  }
  if (IsBusy(code)) return WriteOutcome::Busy;
  reporter_.WriteFailed(key, Describe(db_.get()), false, StoreTrouble::NotSaved);
  return WriteOutcome::Failed;
}

// In WAL mode SQLite goes on writing into a file that was deleted or renamed, and everything
// written from then on is lost at exit; one stat() per write catches it.
bool SqliteStore::FileHasMoved() {
  int moved = 0;
  return sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

}  // namespace twofold
