#pragma once

// What the page module's own exports run on, for the exports the test variant adds
// (tests/app/web/).

#include "backends/web/web_platform.h"

namespace twofold {

// The game the page started; the module stops when the page calls before start.
WebPlatform& PagePlatform();

}  // namespace twofold
