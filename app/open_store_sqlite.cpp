/*
 * Implements OpenStore by handing the path to the SQLite backend.
 */
#include "backends/sqlite_store/open_preferences.h"
#include "open_store.h"

namespace twofold {

std::unique_ptr<Preferences> OpenStore(const std::string& path) { return OpenPreferences(path); }

}  // namespace twofold
