#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/text_store/prefs_text.h"
#include "engine/key_value_store.h"

namespace twofold {

// Receives one complete, human-readable sentence per problem with the store.
using FileStoreSink = std::function<void(std::string_view message)>;

// Lasting integers in a plain text file (prefs_text.h), for builds without SQLite. Every call
// reads the file and every write replaces it whole (text_file.h), so nothing is cached and a write
// that lands is in the file.
//
// The rules a caller sees are those of the SQLite store: a missing key and a value that is not a
// 32-bit integer read as missing, the latter said once per key; a raise never lowers a stored
// whole number, also one that does not fit in 32 bits, and replaces a value that is no number;
// Has answers true when it could not look. Failing reads are said once per run of failures,
// failing writes too. A file that has stopped being a store file is never written over.
// There is no lock, so no write is ever busy; the other side of that: two games writing the same
// file at the same moment can lose one of the two writes.
class FileStore final : public KeyValueStore {
 public:
  FileStore(std::string path, FileStoreSink sink);

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return path_; }

 private:
  // The file's lines, or empty after saying why not (once per run of failures).
  std::optional<std::vector<PrefsLine>> Load(std::string_view key);
  void WriteFailed(std::string_view key, const std::string& reason);

  std::string path_;
  FileStoreSink sink_;
  bool readsFailing_ = false;
  bool writesFailing_ = false;
  std::set<std::string, std::less<>> badValueKeys_;
};

}  // namespace twofold
