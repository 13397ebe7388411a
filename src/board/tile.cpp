/*
 * Gets a child's Tile record and builds template names.
 */
#include "board/tile.h"

#include "engine/check.h"

namespace twofold {

Tile& TileRecord(SceneObject& tile) {
  Tile* record = tile.Get<Tile>();
  TWOFOLD_CHECK(record != nullptr, "a child of the board root carries no Tile record; only tiles may go there");
  return *record;
}

// Takes 64 bits so that doubling 1073741824 still gives Tile_2147483648.
std::string TileTemplateName(int64_t value) { return std::string(kTileTemplatePrefix) + std::to_string(value); }

}  // namespace twofold
