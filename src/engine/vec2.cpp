/*
 * Computes lengths and unit vectors; a length of 1e-5 or less gives (0, 0) instead of a division
 * by almost nothing.
 */
#include "engine/vec2.h"

#include <cmath>

namespace twofold {

float Vec2::Length() const { return std::sqrt(SquaredLength()); }

Vec2 Vec2::Normalized() const {
  float length = Length();
  if (length <= 1e-5f) return {0.0f, 0.0f};
  return {x / length, y / length};
}

}  // namespace twofold
