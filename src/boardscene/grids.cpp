#include "boardscene/grids.h"

namespace twofold {

BoardController* AddBoardController(SceneObject& boardRoot, std::string_view variantName) {
  if (variantName == kGrid3x3Variant.name) return &boardRoot.Add<Grid3x3>();
  if (variantName == kGrid3x4Variant.name) return &boardRoot.Add<Grid3x4>();
  if (variantName == kGrid4x3Variant.name) return &boardRoot.Add<Grid4x3>();
  if (variantName == kGrid4x4Variant.name) return &boardRoot.Add<Grid4x4>();
  return nullptr;
}

}  // namespace twofold
