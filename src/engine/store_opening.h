#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.h"
#include "engine/services/preferences.h"
#include "engine/store_reporter.h"

namespace twofold {

// What a file store finds when it opens its file.
enum class StoreFileState {
  Ready,     // a store can be made on the file now
  Damaged,   // no store file of ours, or damaged; left exactly as found
  ReadOnly,  // cannot be written, but may still be read
  Unusable,  // cannot be reached at all, or is no regular file
};

// The file side of a file store: the calls the one recovery rule (OpenKeptStore) needs, each done
// by the store on its own file format and system calls. Called in the order OpenKeptStore states.
class StoreFileAccess {
 public:
  virtual ~StoreFileAccess() = default;
  // Looks at the store file and opens it; `problem` says why when not Ready.
  virtual StoreFileState Open(std::string& problem) = 0;
  // The store on the file that Open or OpenFresh readied; null with `problem` set.
  virtual std::unique_ptr<KeyValueStore> OnFile(std::string& problem) = 0;
  // Renames the file, and whatever belongs to it, to "<path>.corrupt-N" untouched; the new name,
  // or empty with `problem` set.
  virtual std::optional<std::string> SetAside(std::string& problem) = 0;
  // After SetAside: readies a fresh store at the path; false with `problem` set.
  virtual bool OpenFresh(std::string& problem) = 0;
  // The values of the file Open found ReadOnly, in a store for this run named `name`; null with
  // `problem` set when they cannot be read.
  virtual std::unique_ptr<KeyValueStore> ReadableCopy(const std::string& name, std::string& problem) = 0;
  // An empty store for this run named `name`.
  virtual std::unique_ptr<KeyValueStore> Empty(const std::string& name) = 0;
};

// Opens the store at `path` through `file` under the one rule every file store follows; "" or
// ":memory:" gives an empty store that lasts for this run. Never fails, and says what went wrong
// in one message through `sink`:
//   - a file that is not a store file is set aside as "<path>.corrupt-N" and a fresh store starts;
//   - a file that can be read but not written is copied into memory, so its values still show,
//     and nothing is saved this run;
//   - a path that cannot be opened or created gives an empty store for this run.
// Writes are held and retried (held_write_preferences.h).
std::unique_ptr<Preferences> OpenKeptStore(const std::string& path, StoreFileAccess& file, const StoreSink& sink);

}  // namespace twofold
