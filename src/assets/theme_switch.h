#pragma once

namespace twofold {

class Engine;

// The other theme, at once and mid-game: every colour of the scene on screen that one of the
// theme's palette roles gave takes that role's colour in the new theme, and what is built from
// then on is built in it. The board, the score and the open panels stay as they are.
void SwitchTheme(Engine& engine, bool dark);

}  // namespace twofold
