#include "assets/menu_scene.h"

#include <array>
#include <functional>
#include <iterator>
#include <string>

#include "assets/sound_clips.h"
#include "assets/theme.h"
#include "assets/ui_parts.h"
#include "engine/audio_player.h"
#include "engine/layout.h"
#include "menu/menu_bests.h"
#include "menu/menu_game.h"
#include "sound/sounds.h"

namespace twofold {

namespace {

// The menu's own sizes; colours and shared sizes come from the theme.
namespace menu {
constexpr float kTitleY = 800.0f;
constexpr float kTitleFont = 84.0f;
constexpr float kFirstBoardButtonY = 620.0f;
constexpr float kBoardButtonSpacing = 110.0f;
// Low enough to leave room for the size's best in the gap below each button.
constexpr Vec2 kBoardButtonSize{320.0f, theme::kThumb};
constexpr float kBestBelowButton = 55.0f;
constexpr float kBestFont = 20.0f;
constexpr Vec2 kToggleSize{220.0f, theme::kThumb};
constexpr float kToggleAboveBanner = 90.0f;
// On the side layout (720 x 540): the title, the sizes in two rows of two, the toggle.
constexpr Vec2 kSideTitle{360.0f, 470.0f};
constexpr Vec2 kSideFirstBoardButton{188.0f, 370.0f};
constexpr float kSideBoardButtonSpacing = 344.0f;  // across, between centres
constexpr float kSideBoardRowSpacing = 118.0f;     // down
constexpr Vec2 kSideToggle{360.0f, 122.0f};
}  // namespace menu

void BuildSoundManager(Engine& engine) {
  SceneObject& object = engine.CreateObject("SoundManager");
  object.Add<AudioPlayer>();
  Sounds& sounds = object.Add<Sounds>();
  sounds.tile = &TileClip();
  sounds.button = &ButtonClip();
  sounds.targetSound = false;
}

void BuildAdManager(Engine& engine, const AdSettings& adSettings) {
  engine.CreateObject("AdManager").Add<AdmobManager>(adSettings);
}

void BuildMenu(Engine& engine) {
  SceneObject& canvas = engine.CreateObject("MenuCanvas");
  canvas.Add<CanvasSpace>();
  const Vec2 size = CanvasSpace::kReferenceSize;
  const float centerX = size.x / 2.0f;

  AddBox(canvas, "Background", size * 0.5f, size, theme::kClear, 0.0f);
  // On a canvas taller than the reference the title keeps to the top, the board choices to the
  // middle and the sound toggle to the banner at the bottom.
  SceneObject& title =
      AddLabel(canvas, "Title", {centerX, menu::kTitleY}, "Twofold", menu::kTitleFont, theme::kCardTitle).Object();
  title.Add<CanvasAnchor>(Anchor::Top);
  title.Add<SidePlace>(menu::kSideTitle);

  SceneObject& controller = canvas.CreateChild("MenuController");
  MenuGame& menuGame = controller.Add<MenuGame>();
  auto call = [&menuGame](void (MenuGame::*operation)()) { return HandlerOf(menuGame, operation); };

  struct BoardChoice {
    const char* object;
    const char* operation;
    void (MenuGame::*handler)();
    const char* caption;
  };
  const BoardChoice choices[] = {
      {"Button3x3", "GamePlayer3x3", &MenuGame::GamePlayer3x3, "3 x 3"},
      {"Button3x4", "GamePlayer3x4", &MenuGame::GamePlayer3x4, "3 x 4"},
      {"Button4x3", "GamePlayer4x3", &MenuGame::GamePlayer4x3, "4 x 3"},
      {"Button4x4", "GamePlayer4x4", &MenuGame::GamePlayer4x4, "4 x 4"},
  };
  static_assert(std::size(choices) == kBoardVariants.size(), "one button per board size, in the variants' order");
  std::array<Ref<TextLabel>, kBoardVariants.size()> bests;
  float y = menu::kFirstBoardButtonY;
  for (size_t i = 0; i < std::size(choices); ++i) {
    const BoardChoice& choice = choices[i];
    // Two rows of two on the side layout.
    const size_t row = i / 2;
    const size_t column = i % 2;
    const Vec2 side{menu::kSideFirstBoardButton.x + menu::kSideBoardButtonSpacing * static_cast<float>(column),
                    menu::kSideFirstBoardButton.y - menu::kSideBoardRowSpacing * static_cast<float>(row)};
    AddButton(canvas, choice.object, choice.operation, call(choice.handler), {centerX, y}, menu::kBoardButtonSize,
              theme::kConfirmButton, choice.caption)
        .Add<SidePlace>(side);
    TextLabel& best = AddLabel(canvas, std::string(choice.object) + "Best", {centerX, y - menu::kBestBelowButton}, "",
                               menu::kBestFont, theme::kCardTitle);
    best.Object().Add<SidePlace>(Vec2{side.x, side.y - menu::kBestBelowButton});
    bests[i] = Ref<TextLabel>(&best);
    y -= menu::kBoardButtonSpacing;
  }
  controller.Add<MenuBests>().labels = bests;

  // Both halves of the toggle share a place and start hidden; the menu shows the matching one
  // before its first frame. Each caption says what a press does, as on the boards.
  const Vec2 togglePosition{centerX, theme::kBannerStrip + menu::kToggleAboveBanner};
  SceneObject& offButton = AddButton(canvas, "ButtonOffSound", "_StopSoundAll", call(&MenuGame::_StopSoundAll),
                                     togglePosition, menu::kToggleSize, theme::kButton, "Mute");
  SceneObject& onButton = AddButton(canvas, "ButtonOnSound", "_PlaySoundAll", call(&MenuGame::_PlaySoundAll),
                                    togglePosition, menu::kToggleSize, theme::kButton, "Unmute");
  for (SceneObject* button : {&offButton, &onButton}) {
    button->Add<CanvasAnchor>(Anchor::Bottom);
    button->Add<SidePlace>(menu::kSideToggle);
  }
  offButton.SetActive(false);
  onButton.SetActive(false);
  menuGame.buttonOffSound = offButton.Self();
  menuGame.buttonOnSound = onButton.Self();
}

}  // namespace

void RegisterMenuScene(Engine& engine, const AdSettings& adSettings) {
  engine.RegisterScene(kMenuSceneName, [adSettings](Engine& target) {
    BuildSoundManager(target);
    BuildAdManager(target, adSettings);
    BuildMenu(target);
  });
}

}  // namespace twofold
