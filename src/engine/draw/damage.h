#pragma once

#include <functional>

#include "engine/draw/draw_frame.h"

namespace twofold {

// Where the pixels of two frames can differ.
struct Damage {
  enum class Kind { None, Area, Everything };
  Kind kind = Kind::Everything;
  PixelRect area;  // for Area: every pixel outside it is the same in both frames
};

// Every pixel a command can touch lies inside its bounds.
using CommandBounds = std::function<PixelRect(const DrawCommand&)>;

// The commands both frames share at their start and at their end paint the same pixels in the
// same order; whatever lies outside the bounds of the commands in between is the same in both.
Damage FindDamage(const DrawFrame& previous, const DrawFrame& next, const CommandBounds& bounds);

}  // namespace twofold
