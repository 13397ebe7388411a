#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/text_store/prefs_text.h"
#include "engine/key_value_store.h"
#include "engine/store_reporter.h"

namespace twofold {

// Lasting integers in a plain text file (prefs_text.h), for builds without SQLite. Every call
// reads the file and every write replaces it whole (text_file.h), so nothing is cached and a write
// that lands is in the file.
//
// The rules a caller sees are those of every store: a missing key and a value that is no number
// in 32 bits read as missing, the latter said once per key; a value in another spelling reads as
// its floor (stored_number.h); a raise never lowers a readable value; Has answers true when it
// could not look. A file that has stopped being a store file is never written over.
// There is no lock, but bests only rise: a write reads the file, writes its own temporary file,
// merges in what another run wrote meanwhile (the larger of each key), renames it over the file
// and reads it back; when the value is not there after three rounds the write is Busy, and the
// store rule tries it again. So runs writing one file at once converge on the larger values.
class FileStore final : public KeyValueStore {
 public:
  // `path` names the store in messages; `file` is where it is (the target of a link).
  FileStore(std::string path, std::string file, StoreSink sink);
  // Checks once more, after a pause, that the raises this run landed are still in the file: a run
  // that read the file before one of them landed may have renamed its copy over it since.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return reporter_.Name(); }

  static constexpr int kWriteRounds = 3;

 private:
  // The file's lines, or empty after saying why not (once per run of failures).
  std::optional<std::vector<PrefsLine>> Load(std::string_view key);

  std::string file_;
  StoreReporter reporter_;
  std::map<std::string, int32_t, std::less<>> raised_;  // the largest raise landed per key
};

}  // namespace twofold
