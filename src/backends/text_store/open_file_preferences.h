#pragma once

#include <memory>
#include <string>

#include "engine/services/preferences.h"
#include "engine/store_reporter.h"

namespace twofold {

// Opens the plain-file store at `path` (file_store.h) under the store rule every backend shares
// (held_write_preferences.h); "" or ":memory:" gives a store that lasts for this run. Opening
// never writes the store file. Never fails, and says what went wrong in one message through `sink`:
//   - only a regular file, or nothing, is read, set aside or created; a symbolic link is followed
//     and its target is the store; anything else (a folder, a device, a FIFO) plays without saving;
//   - a file that is not a store file is renamed to "<path>.corrupt-N" untouched and a fresh
//     store starts at `path`;
//   - a file in a folder that cannot be written is copied into memory, so its values still show,
//     and nothing is saved this run;
//   - a path that cannot be opened or created gives an empty in-memory store.
std::unique_ptr<Preferences> OpenFilePreferences(const std::string& path, const StoreSink& sink);

}  // namespace twofold
