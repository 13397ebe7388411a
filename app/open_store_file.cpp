#include "open_store.h"
#include "platform/file_prefs/open_file_preferences.h"
#include "platform/prefs/message_sink.h"

namespace twofold {

std::unique_ptr<Preferences> OpenStore(const std::string& path) {
  return OpenFilePreferences(path, WriteMessageToStderr);
}

}  // namespace twofold
