/*
 * Implements OpenStore on the text file backend, passing WriteMessageToStderr along for its
 * messages.
 */
#include "backends/store_files/message_sink.h"
#include "backends/text_store/open_file_preferences.h"
#include "open_store.h"

namespace twofold {

std::unique_ptr<Preferences> OpenStore(const std::string& path) {
  return OpenFilePreferences(path, WriteMessageToStderr);
}

}  // namespace twofold
