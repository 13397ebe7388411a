#include "boardscene/grids.h"

namespace twofold {

namespace {

// The controller of the first size in `Sizes` whose variant is named `variantName`.
template <class... Sizes>
BoardController* AddSizeNamed(SceneObject& boardRoot, std::string_view variantName) {
  BoardController* added = nullptr;
  ((added == nullptr&& Sizes::kSize.name == variantName ? added = &boardRoot.Add<Sizes>() : added), ...);
  return added;
}

}  // namespace

BoardController* AddBoardController(SceneObject& boardRoot, std::string_view variantName) {
  return AddSizeNamed<Grid3x3, Grid3x4, Grid4x3, Grid4x4>(boardRoot, variantName);
}

}  // namespace twofold
