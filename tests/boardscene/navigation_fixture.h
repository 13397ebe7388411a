#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assets/menu_scene.h"
#include "sound/sounds.h"
#include "support/board_harness.h"

namespace twofold::testing {

// The board scenes and the menu on one headless engine; the run starts in the menu unless a test
// loads a board first.
class NavigationTest : public ::testing::Test {
 public:
  NavigationTest() { RegisterMenuScene(engine(), AdSettings::Defaults()); }

  Engine& engine() { return harness.GetEngine(); }
  HeadlessPlatform& platform() { return harness.Platform(); }
  ScriptedAdSdk& Sdk() { return platform().Ads(); }

  void StartInMenu() {
    ASSERT_TRUE(engine().LoadScene("MenuGame"));
    harness.Frames(1);
  }
  // From the menu, by its button; runs the board's first frame.
  void OpenBoard(std::string_view size) {
    Press("GamePlayer" + std::string(size));
    harness.Frames(1);
    ASSERT_EQ(engine().CurrentScene(), "Grid" + std::string(size));
  }
  void Press(std::string_view operation) {
    ASSERT_TRUE(platform().Press(operation)) << "no shown button is bound to " << operation;
    harness.Frames(1);
  }
  // Escape in the next frame, whose ad chance (if a manager exists) draws `adDraw`.
  void Escape(int adDraw = 3) {
    if (AdmobManager::instance) harness.Random().QueueInt(adDraw);
    platform().Escape();
    harness.Frames(1);
  }
  bool Shown(std::string_view object) {
    SceneObject* found = engine().Find(object);
    return found != nullptr && found->IsActiveInHierarchy();
  }
  std::string ShownPanels() {
    std::string shown;
    for (const char* panel : {"HomePanel", "ResetPanel", "GameOverPanel"}) {
      if (Shown(panel)) shown += std::string(shown.empty() ? "" : ",") + panel;
    }
    return shown.empty() ? "none" : shown;
  }
  size_t PlayCount() { return platform().Audio().plays.size(); }
  std::string Label(const Ref<TextLabel>& label) { return label ? label->Text() : "<no label>"; }

  BoardHarness harness;
};

}  // namespace twofold::testing
