#pragma once

#include <array>

#include "board/board_variant.h"
#include "engine/component.h"
#include "engine/drawables.h"
#include "engine/ref.h"

namespace twofold {

// Fills the label under each of the menu's board buttons with that size's best, read from the
// store when the menu is built. A size that was never opened has no entry and its label stays
// empty: reading never creates an entry, only a board's own set-up does. Apart from the menu's
// controller, which holds no game state.
class MenuBests final : public Component {
 public:
  // In the order of kBoardVariants.
  std::array<Ref<TextLabel>, kBoardVariants.size()> labels;

 protected:
  void OnCreate() override;
};

}  // namespace twofold
