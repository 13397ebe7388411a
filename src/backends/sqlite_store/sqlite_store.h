#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sqlite_store/sqlite_connection.h"
#include "backends/store_files/message_sink.h"
#include "engine/key_value_store.h"
#include "engine/store_reporter.h"

namespace twofold {

// The store on one SQLite connection whose table is ready. Every call is one statement in its own
// transaction, so nothing is cached and every write that lands is committed. Nothing waits for a
// lock unless the write is given a wait: another program's write lock makes a write Busy at once.
//
// Problems are said once, as every store says them (StoreReporter): once per key whose stored
// value does not fit, once per run of failing reads and once per run of failing writes (a later
// success re-arms it); a busy store is no problem. A raise never lowers a stored 32-bit integer; any other stored value
// (one that does not fit in 32 bits, a fraction, text, binary data, NULL) reads as missing and the
// next raise replaces it.
class SqliteStore final : public KeyValueStore {
 public:
  // `label` names the store in messages; `onDisk` turns on the check that the file is still
  // where it was opened. Empty when the statements cannot be prepared (`problem` says why).
  static std::unique_ptr<SqliteStore> Create(Connection db, std::string label, bool onDisk, StoreSink sink,
                                             std::string* problem);

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return reporter_.Name(); }

 private:
  SqliteStore(Connection db, std::string label, bool onDisk, StoreSink sink);

  bool FileHasMoved();

  Connection db_;
  Statement hasKey_;
  Statement getInt_;
  Statement setInt_;
  Statement raiseInt_;
  bool onDisk_;
  StoreReporter reporter_;
};

}  // namespace twofold
