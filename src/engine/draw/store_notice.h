#pragma once

#include <string_view>

#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"

namespace twofold {

// The store's one line to the player while bests cannot be kept (storage full or turned off): a
// thin strip along the top edge of the safe area, across the screen's whole width, the line
// centred over the canvas. It takes no taps, so the game beneath plays on. Nothing for an empty
// line.
void AppendStoreNotice(DrawFrame& frame, std::string_view line, const CanvasLayout& layout);

}  // namespace twofold
