#pragma once

#include <memory>
#include <string>

#include "backends/text_store/file_store.h"
#include "engine/services/preferences.h"

namespace twofold {

// Opens the plain-file store at `path` (file_store.h) under the store rule every backend shares
// (held_write_preferences.h); "" or ":memory:" gives a store that
// lasts for this run. Never fails, and says what went wrong in one message through `sink`:
//   - a file that is not a store file is renamed to "<path>.corrupt-N" untouched and a fresh
//     store starts at `path`;
//   - a file that can be read but not written is copied into memory, so its values still show,
//     and nothing is saved this run;
//   - a path that cannot be opened or created gives an empty in-memory store.
std::unique_ptr<Preferences> OpenFilePreferences(const std::string& path, const FileStoreSink& sink);

}  // namespace twofold
