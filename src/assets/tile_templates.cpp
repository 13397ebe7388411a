/*
 * Makes tiles from names: the engine hands a name to the registered rule, TileValueOfTemplate
 * parses and checks it, and a valid value comes back as a builder that fills the root object. A
 * name that fails gets an empty builder.
 */
#include "assets/tile_templates.h"

#include <string>

#include "assets/theme.h"
#include "assets/tile_palette.h"
#include "board/tile.h"
#include "engine/drawables.h"

namespace twofold {

std::optional<int32_t> TileValueOfTemplate(std::string_view name) {
  if (!name.starts_with(kTileTemplatePrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kTileTemplatePrefix.size());
  // Ten digits hold every value up to 2^30; a leading zero is another spelling, not the value.
  if (digits.empty() || digits.size() > 10 || digits.front() == '0') return std::nullopt;
  // Ten digits can reach 9999999999, which overflows 32 bits; the range check below makes the
  // narrowing on return lossless.
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // A power of two has a single bit set, which this clears: 8 & 7 is 0, while 6 & 5 leaves 4.
  if (value < 2 || value > kLargestTileValue || (value & (value - 1)) != 0) return std::nullopt;
  return static_cast<int32_t>(value);
}

void RegisterTileTemplates(Engine& engine) {
  engine.SetTemplateRule([](std::string_view name) -> TemplateBuilder {
    std::optional<int32_t> value = TileValueOfTemplate(name);
    if (!value) return {};
    // The builder keeps its own copy of the value, since the optional is gone once the rule
    // returns.
    return [tileValue = *value](SceneObject& root) {
      root.Add<Tile>(tileValue);
      root.Add<RoundedRect>(Vec2{theme::kTileSize, theme::kTileSize}, TileColor(tileValue), theme::kTileCorner);
      root.Add<TextLabel>(std::to_string(tileValue), TileFontSize(tileValue), TileTextColor(tileValue));
    };
  });
}

}  // namespace twofold
