/*
 * Prints a message by explicit length, since a string_view need not end in NUL.
 */
#include "backends/store_files/message_sink.h"

#include <cstdio>

namespace twofold {

void WriteMessageToStderr(std::string_view message) {
  std::fprintf(stderr, "twofold: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace twofold
