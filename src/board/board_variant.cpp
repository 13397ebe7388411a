/*
 * Looks a board variant up by its exact, case-sensitive name among the known sizes.
 */
#include "board/board_variant.h"

namespace twofold {

const BoardVariant* FindBoardVariant(std::string_view name) {
  for (const BoardVariant& variant : kBoardVariants) {
    if (variant.name == name) return &variant;
  }
  return nullptr;
}

}  // namespace twofold
