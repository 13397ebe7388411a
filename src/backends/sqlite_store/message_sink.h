#pragma once

#include <functional>
#include <string_view>

namespace twofold {

// Receives one complete, human-readable sentence per problem with the store.
using MessageSink = std::function<void(std::string_view message)>;

// The default sink: one line on stderr.
void WriteMessageToStderr(std::string_view message);

}  // namespace twofold
