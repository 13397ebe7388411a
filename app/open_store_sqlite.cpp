#include "open_store.h"
#include "platform/prefs/open_preferences.h"

namespace twofold {

std::unique_ptr<Preferences> OpenStore(const std::string& path) { return OpenPreferences(path); }

}  // namespace twofold
