#pragma once

#include <string_view>

#include "engine/store_reporter.h"

namespace twofold {

// The default StoreSink: one line on stderr.
void WriteMessageToStderr(std::string_view message);

}  // namespace twofold
