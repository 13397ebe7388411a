#pragma once

#include <cstdint>

#include "engine/vec2.h"

namespace twofold {

// One tile of the undo snapshot.
struct NoATile {
  Vec2 location{};    // the tile's cell when the snapshot was taken
  int32_t value = 0;  // its tileValue then
};

}  // namespace twofold
