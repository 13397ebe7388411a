#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace twofold {

// The menu's scene: the first scene of a run, and where a board's home button goes.
inline constexpr const char* kMenuSceneName = "MenuGame";

// The menu's controller: opens the four boards, carries the menu's sound toggle, and quits the
// application on Escape. Holds no game state.
class MenuGame final : public Component {
 public:
  Ref<SceneObject> buttonOnSound;   // turns sound on; shown while sound is off
  Ref<SceneObject> buttonOffSound;  // turns sound off; shown while sound is on

  void GamePlayer3x3();
  void GamePlayer3x4();
  void GamePlayer4x3();
  void GamePlayer4x4();
  void _StopSoundAll();
  void _PlaySoundAll();

 protected:
  void OnFirstFrame() override;
  void EveryFrame() override;

 private:
  void OpenBoard(std::string_view sceneName);
};

}  // namespace twofold
