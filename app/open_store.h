#pragma once

#include <memory>
#include <string>

#include "engine/services/preferences.h"

namespace twofold {

// The lasting preferences store at `path` of this build: SQLite where the build has it, a plain
// file otherwise (WebAssembly). Never fails; what went wrong is said once on stderr.
std::unique_ptr<Preferences> OpenStore(const std::string& path);

}  // namespace twofold
