#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backends/sqlite_store/message_sink.h"
#include "backends/sqlite_store/sqlite_connection.h"
#include "engine/key_value_store.h"

namespace twofold {

// The store on one SQLite connection whose table is ready. Every call is one statement in its own
// transaction, so nothing is cached and every write that lands is committed. Nothing waits for a
// lock unless the write is given a wait: another program's write lock makes a write Busy at once.
//
// Problems are said once through the sink: once per key whose stored value does not fit, once
// per run of failing reads and once per run of failing writes (a later success re-arms it); a
// busy store is no problem. A raise never lowers a stored 32-bit integer; any other stored value
// (one that does not fit in 32 bits, a fraction, text, binary data, NULL) reads as missing and the
// next raise replaces it.
class SqliteStore final : public KeyValueStore {
 public:
  // `label` names the store in messages; `onDisk` turns on the check that the file is still
  // where it was opened. Empty when the statements cannot be prepared (`problem` says why).
  static std::unique_ptr<SqliteStore> Create(Connection db, std::string label, bool onDisk, MessageSink sink,
                                             std::string* problem);

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return label_; }

 private:
  SqliteStore(Connection db, std::string label, bool onDisk, MessageSink sink);

  bool FileHasMoved();
  void ReadFailed(std::string_view key);
  void WriteFailed(std::string_view key, const std::string& reason);
  void BadValue(std::string_view key, sqlite3_stmt* row);

  Connection db_;
  Statement hasKey_;
  Statement getInt_;
  Statement setInt_;
  Statement raiseInt_;
  std::string label_;
  bool onDisk_;
  MessageSink sink_;
  bool readsFailing_ = false;
  bool writesFailing_ = false;
  std::set<std::string, std::less<>> badValueKeys_;
};

}  // namespace twofold
