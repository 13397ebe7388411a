#include "boardscene/board_controller.h"
#include "sound/sounds.h"

namespace twofold {

void BoardController::_StopSoundAll() { StopSoundAll(buttonOffSound, buttonOnSound); }

void BoardController::_PlaySoundAll() { PlaySoundAll(buttonOffSound, buttonOnSound); }

}  // namespace twofold
