#include "boardscene/board_controller.h"
#include "sound/sounds.h"

namespace twofold {

// Whichever toggle was pressed, both show what a press now does.
void BoardController::_StopSoundAll() {
  StopSoundAll(buttonOffSound, buttonOnSound);
  SetShown(cardSoundOff, false);
  SetShown(cardSoundOn, !SoundIsOn());
}

void BoardController::_PlaySoundAll() {
  PlaySoundAll(buttonOffSound, buttonOnSound);
  SetShown(cardSoundOn, false);
  SetShown(cardSoundOff, SoundIsOn());
}

}  // namespace twofold
