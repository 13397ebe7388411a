#pragma once

#include <vector>

#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"

namespace twofold {

// Which commands of a frame need not be drawn because a later opaque rectangle covers every pixel
// they touch: an empty cell under a tile at rest, the board under a full backdrop. `bounds[i]` is
// where command i can put pixels. The straight core of a rounded rectangle covers fully; its
// corners only partly, except over a command with the same rectangle and corners at least as
// round, whose edge pixels then show the upper one alone (as if the lower were not there).
std::vector<bool> HiddenCommands(const DrawFrame& frame, const std::vector<PixelRect>& bounds);

// Whether some opaque rectangle of the frame covers all of `area`, so clearing it is wasted.
bool CoveredByOpaqueRect(const DrawFrame& frame, PixelRect area);

}  // namespace twofold
