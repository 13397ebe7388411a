#include "boardscene/grids.h"

namespace twofold {

BoardClassState& Grid3x3::Class() {
  static BoardClassState state(kGrid3x3Variant);
  return state;
}
Grid3x3::Grid3x3() : BoardController(kGrid3x3Variant, Class()) {}

BoardClassState& Grid3x4::Class() {
  static BoardClassState state(kGrid3x4Variant);
  return state;
}
Grid3x4::Grid3x4() : BoardController(kGrid3x4Variant, Class()) {}

BoardClassState& Grid4x3::Class() {
  static BoardClassState state(kGrid4x3Variant);
  return state;
}
Grid4x3::Grid4x3() : BoardController(kGrid4x3Variant, Class()) {}

BoardClassState& Grid4x4::Class() {
  static BoardClassState state(kGrid4x4Variant);
  return state;
}
Grid4x4::Grid4x4() : BoardController(kGrid4x4Variant, Class()) {}

BoardController* AddBoardController(SceneObject& boardRoot, std::string_view variantName) {
  if (variantName == kGrid3x3Variant.name) return &boardRoot.Add<Grid3x3>();
  if (variantName == kGrid3x4Variant.name) return &boardRoot.Add<Grid3x4>();
  if (variantName == kGrid4x3Variant.name) return &boardRoot.Add<Grid4x3>();
  if (variantName == kGrid4x4Variant.name) return &boardRoot.Add<Grid4x4>();
  return nullptr;
}

}  // namespace twofold
