#pragma once

#include <optional>
#include <string_view>

#include "engine/button.h"
#include "engine/draw/draw_frame.h"
#include "engine/ref.h"

namespace twofold {

// The button a tap at `pixel` (output pixels, y down) lands on: the topmost region there decides,
// and a region without a button (a panel's card or backdrop, the banner) keeps the tap from
// reaching buttons beneath it. Empty when nothing takes the tap.
Ref<Button> ButtonAt(const DrawFrame& frame, Vec2 pixel);

// Output pixels (y down) where a tap reaches the shown button bound to `operation`: the middle of
// its area, or, when something lies over the middle, another point of it that is free. Empty when
// no such button takes taps on this frame.
std::optional<Vec2> TapPoint(const DrawFrame& frame, std::string_view operation);

}  // namespace twofold
