#include "assets/tile_palette.h"

#include <array>
#include <string>

namespace twofold {

namespace {

// One calm step per doubling, from sand through sage and teal to slate and plum; values past the
// table reuse its darkest face.
constexpr std::array<Color, 17> kFaces{{
    {238, 232, 216},  // 2
    {226, 228, 204},  // 4
    {204, 220, 190},  // 8
    {176, 208, 186},  // 16
    {146, 194, 184},  // 32
    {118, 178, 182},  // 64
    {96, 160, 176},   // 128
    {86, 140, 170},   // 256
    {84, 120, 160},   // 512
    {92, 102, 150},   // 1024
    {104, 88, 138},   // 2048
    {116, 78, 122},   // 4096
    {122, 70, 104},   // 8192
    {110, 62, 88},    // 16384
    {92, 56, 76},     // 32768
    {74, 52, 66},     // 65536
    {58, 48, 58},     // 131072 and up
}};
constexpr Color kDarkDigits{74, 80, 78};
constexpr Color kLightDigits{250, 250, 246};

int Step(int64_t value) {
  int step = 0;
  while (value > 2 && step + 1 < static_cast<int>(kFaces.size())) {
    value /= 2;
    ++step;
  }
  return step;
}

}  // namespace

Color TileColor(int64_t value) { return kFaces[static_cast<size_t>(Step(value))]; }

Color TileTextColor(int64_t value) { return Step(value) < 4 ? kDarkDigits : kLightDigits; }

float TileFontSize(int64_t value) {
  const size_t digits = std::to_string(value).size();
  if (digits <= 2) return 0.46f;
  if (digits == 3) return 0.38f;
  if (digits == 4) return 0.30f;
  if (digits <= 6) return 0.22f;
  return 0.16f;
}

}  // namespace twofold
