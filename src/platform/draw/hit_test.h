#pragma once

#include "platform/button.h"
#include "platform/draw/draw_frame.h"
#include "platform/ref.h"

namespace twofold {

// The button a tap at `pixel` (output pixels, y down) lands on: the topmost region there decides,
// and a region without a button (a panel's card or backdrop, the banner) keeps the tap from
// reaching buttons beneath it. Empty when nothing takes the tap.
Ref<Button> ButtonAt(const DrawFrame& frame, Vec2 pixel);

}  // namespace twofold
