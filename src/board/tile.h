#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/vec2.h"

namespace twofold {

// The record on every tile: data that the move, the slide, the merge and undo hand to each other.
class Tile final : public Component {
 public:
  explicit Tile(int32_t value = 0) : tileValue(value) {}

  int32_t tileValue = 0;
  bool mergedThisTurn = false;
  Vec2 startingPosition{};
  Vec2 moveToPosition{};
  bool destroyMe = false;
  bool willMergeWithCollidingTile = false;
  Ref<SceneObject> collidingTile;
};

// The record of a board root's child. Every child of a board root is a tile.
Tile& TileRecord(SceneObject& tile);

// Tile templates are named kTileTemplatePrefix followed by the value in decimal digits.
inline constexpr std::string_view kTileTemplatePrefix = "Tile_";
std::string TileTemplateName(int64_t value);

}  // namespace twofold
