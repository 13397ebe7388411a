#pragma once

#include <string_view>

#include "boardscene/board_controller.h"

namespace twofold {

// A board size: its controller keeps the size's own class-level grid and undo snapshot, made at
// the first use of the size and kept for the whole process, across scene reloads; one live engine
// at a time may use it (BoardClassState).
template <const BoardVariant& kVariant>
class SizedBoard : public BoardController {
 public:
  static constexpr const BoardVariant& kSize = kVariant;
  static BoardClassState& Class() {
    static BoardClassState state(kVariant);
    return state;
  }

 protected:
  SizedBoard() : BoardController(kVariant, Class()) {}
};

class Grid3x3 final : public SizedBoard<kGrid3x3Variant> {};
class Grid3x4 final : public SizedBoard<kGrid3x4Variant> {};
class Grid4x3 final : public SizedBoard<kGrid4x3Variant> {};
class Grid4x4 final : public SizedBoard<kGrid4x4Variant> {};

// Adds the controller of the size named `variantName` ("Grid3x3" ...) to the board root; nullptr
// for an unknown name.
BoardController* AddBoardController(SceneObject& boardRoot, std::string_view variantName);

}  // namespace twofold
