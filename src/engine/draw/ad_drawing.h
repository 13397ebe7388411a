#pragma once

#include "engine/draw/ad_overlay.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"

namespace twofold {

// The stand-in ads above the game: the banner strip along the bottom edge of the safe area, across
// the screen's whole width, once its load has finished; a shown interstitial as a card over the
// dimmed screen with a close button. Both stop taps from reaching the game beneath.
void AppendAdOverlay(DrawFrame& frame, AdOverlay& overlay, const CanvasLayout& layout);

}  // namespace twofold
