/*
 * Holds an 8-bit RGBA colour, opaque black by default, compared channel by channel.
 */
#pragma once

#include <cstdint>

namespace twofold {

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  friend bool operator==(Color, Color) = default;
};

}  // namespace twofold
