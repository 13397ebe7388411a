#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ads/ad_manager.h"
#include "assets/game_assets.h"
#include "assets/menu_scene.h"
#include "backends/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/memory_store.h"
#include "sound/sounds.h"

namespace twofold::testing {

// The whole game on the headless backend, before the menu has been loaded.
class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(const AdSettings& adSettings = AdSettings::Defaults()) {
    platform.RecordOutput();
    RegisterGameAssets(engine(), adSettings);
  }

  Engine& engine() { return platform.GetEngine(); }
  void Load(std::string_view scene) {
    ASSERT_TRUE(engine().LoadScene(scene));
    platform.RunFrames(1);
  }
  // Presses the shown button of that operation and runs the frame in which its handler runs.
  void Press(std::string_view operation) {
    ASSERT_TRUE(platform.Press(operation)) << "no shown button is bound to " << operation;
    platform.RunFrames(1);
  }
  bool Shown(std::string_view object) {
    SceneObject* found = engine().Find(object);
    return found != nullptr && found->IsActiveInHierarchy();
  }
  int CountRoots(std::string_view name) {
    int count = 0;
    for (int i = 0; i < engine().RootCount(); ++i) count += engine().Root(i)->Name() == name;
    return count;
  }
  size_t PlayCount() { return platform.Audio().plays.size(); }
  const struct RecordingAudio::Play& LastPlay() { return platform.Audio().plays.back(); }

  MemoryPreferences prefs;
  HeadlessPlatform platform{prefs, 7};
};

}  // namespace twofold::testing
