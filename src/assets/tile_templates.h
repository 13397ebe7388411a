#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/engine.h"

namespace twofold {

inline constexpr int32_t kLargestTileValue = 1 << 30;

// The value a template name stands for: "Tile_" and the exact decimal digits of a power of two
// from 2 to 2^30. "Tile_04", "Tile_3" and "Tile_2147483648" name no template.
std::optional<int32_t> TileValueOfTemplate(std::string_view name);

// Gives the engine the rule that makes tile templates on demand: a Tile record of the value, a
// rounded face coloured by value and the digits.
void RegisterTileTemplates(Engine& engine);

}  // namespace twofold
