#pragma once

#include <memory>
#include <string>

#include "backends/store_files/message_sink.h"
#include "engine/services/preferences.h"

namespace twofold {

// Opens the preferences store at `path`; "" or ":memory:" gives a store that lasts for this run.
// Never fails, and says what went wrong in one message through `sink` (stderr when empty):
//   - a file that is not a database, is damaged, or holds another program's tables is renamed
//     to "<path>.corrupt-N" untouched and a fresh store starts at `path`;
//   - a file that can be read but not written is copied into memory, so its values still show,
//     and nothing is saved this run;
//   - a path that cannot be opened or created gives an empty in-memory store.
std::unique_ptr<Preferences> OpenPreferences(const std::string& path, StoreSink sink = {});

}  // namespace twofold
