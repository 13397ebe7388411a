#pragma once

#include <array>
#include <string_view>

namespace twofold {

// The parameters in which the four board sizes differ. Read-only.
struct BoardVariant {
  std::string_view name;  // the controller's class name, also the name of its scene
  int gridWidth;          // columns
  int gridHeight;         // rows
  std::string_view highScoreKey;
  float newTilePopInTimeScale;  // pop-in of a tile placed after a move or at the start
};

inline constexpr BoardVariant kGrid3x3Variant{"Grid3x3", 3, 3, "HighScore3x3", 12.0f};
inline constexpr BoardVariant kGrid3x4Variant{"Grid3x4", 3, 4, "HighScore3x4", 15.0f};
inline constexpr BoardVariant kGrid4x3Variant{"Grid4x3", 4, 3, "HighScore4x3", 15.0f};
inline constexpr BoardVariant kGrid4x4Variant{"Grid4x4", 4, 4, "HighScore4x4", 15.0f};

inline constexpr std::array<BoardVariant, 4> kBoardVariants{kGrid3x3Variant, kGrid3x4Variant, kGrid4x3Variant,
                                                            kGrid4x4Variant};

// The same on every board size.
inline constexpr float kSlideTimeScale = 12.0f;
inline constexpr float kMergedTilePopInTimeScale = 12.0f;
// A spawn draw above this gives a 4, at or below it a 2.
inline constexpr float kFourTileThreshold = 0.9f;

// The variant of that name, or nullptr.
const BoardVariant* FindBoardVariant(std::string_view name);

}  // namespace twofold
