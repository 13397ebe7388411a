#pragma once

#include <cstdint>

#include "engine/color.h"

namespace twofold {

// The look of a tile of `value` (a power of two): face colour, digit colour, and a digit size in
// cells that keeps long numbers inside the tile.
Color TileColor(int64_t value);
Color TileTextColor(int64_t value);
float TileFontSize(int64_t value);

}  // namespace twofold
