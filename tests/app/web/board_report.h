#pragma once

#include <string>

#include "backends/web/web_platform.h"

namespace twofold {

// What the page's tests ask of the game (only the test variant of the module answers), as JSON: the
// scene, the board (state, whether it has settled, score, best, the rows from the top, 0 for an
// empty cell; null off a board), the panels shown, the interstitial on the picture (false, or where
// a tap closes it), whether sound is on, whether the player asked for less motion, and where a
// tap reaches each button on the picture, in CSS pixels:
//   {"scene":"Grid4x4","board":{"state":"WaitingForInput","settled":true,"score":0,"best":"0",
//    "rows":[[0,2,0,0],...]},"panels":["home"],"interstitial":false,"sound":true,
//    "reducedMotion":false,"buttons":{"_SetHome":[352.50,48.50],...}}
std::string BoardReport(WebPlatform& platform);

}  // namespace twofold
