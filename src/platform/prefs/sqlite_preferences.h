#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/preferences.h"
#include "platform/prefs/message_sink.h"
#include "platform/prefs/sqlite_connection.h"

namespace twofold {

// Preferences on one SQLite connection whose table is ready. Every call is one statement in its
// own transaction, so nothing is cached and every write that returns true is committed.
//
// Problems are said once through the sink: once per key whose stored value does not fit, once
// per run of failing reads and once per run of failing writes (a later success re-arms it).
// RaiseInt never lowers a stored number, also one that does not fit in 32 bits; a stored value
// that is no number at all (text, binary data, NULL) is replaced. HasKey answers true when it
// could not look, so a caller that creates missing keys never overwrites a value it did not see.
class SqlitePreferences final : public Preferences {
 public:
  // `label` names the store in messages; `onDisk` turns on the check that the file is still
  // where it was opened. Empty when the statements cannot be prepared (`problem` says why).
  static std::unique_ptr<SqlitePreferences> Create(Connection db, std::string label, bool onDisk, MessageSink sink,
                                                   std::string* problem);

  bool HasKey(std::string_view key) override;
  std::optional<int32_t> GetInt(std::string_view key) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool RaiseInt(std::string_view key, int32_t value) override;

 private:
  SqlitePreferences(Connection db, std::string label, bool onDisk, MessageSink sink);

  bool Write(sqlite3_stmt* statement, std::string_view key, int32_t value);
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
