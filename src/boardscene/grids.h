#pragma once

#include <string_view>

#include "boardscene/board_controller.h"

namespace twofold {

// The four board sizes. Each keeps its own class-level grid and undo snapshot, made at its first
// use and kept for the whole process.
class Grid3x3 final : public BoardController {
 public:
  Grid3x3();
  static BoardClassState& Class();
};

class Grid3x4 final : public BoardController {
 public:
  Grid3x4();
  static BoardClassState& Class();
};

class Grid4x3 final : public BoardController {
 public:
  Grid4x3();
  static BoardClassState& Class();
};

class Grid4x4 final : public BoardController {
 public:
  Grid4x4();
  static BoardClassState& Class();
};

// Adds the controller of the size named `variantName` ("Grid3x3" ...) to the board root; nullptr
// for an unknown name.
BoardController* AddBoardController(SceneObject& boardRoot, std::string_view variantName);

}  // namespace twofold
