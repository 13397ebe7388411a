// The theme switched mid-game: what is on screen looks exactly as the same game built in the
// other theme, and switching back gives the picture it had.

#include "assets/theme_switch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/screen_session.h"
#include "assets/theme.h"
#include "engine/draw/draw_frame.h"
#include "menu/menu_game.h"

namespace twofold {
namespace {

using std::chrono::milliseconds;

const Screen kPhone{1080, 2340, 3.0f, {}};

// One game with its own services, driven by keys as a keyboard player would. No interstitial
// comes up: the ads load far later than these games last.
class Game : public ScreenSession {
 public:
  explicit Game(const char* scene) : ScreenSession(kPhone, 11, milliseconds(600000)) {
    EXPECT_TRUE(engine_.LoadScene(scene));
    RunFrames(30);
  }
  void Key(GameKey key) {
    ScreenSession::Key(key);
    RunFrames(40);
  }
};

struct SwitchCase {
  const char* name;
  const char* scene;
  std::vector<GameKey> keys;
};

void Play(Game& game, const std::vector<GameKey>& keys) {
  for (const GameKey key : keys) game.Key(key);
}

void ExpectSamePicture(const DrawFrame& got, const DrawFrame& want) {
  EXPECT_EQ(got.clearColor, want.clearColor);
  ASSERT_EQ(got.commands.size(), want.commands.size());
  for (size_t i = 0; i < got.commands.size(); ++i) {
    EXPECT_EQ(got.commands[i].color, want.commands[i].color) << "command " << i << " " << got.commands[i].text;
    EXPECT_EQ(got.commands[i].text, want.commands[i].text) << "command " << i;
  }
  EXPECT_TRUE(got.SamePicture(want));
}

class ThemeSwitchTest : public ::testing::TestWithParam<SwitchCase> {
 protected:
  void TearDown() override { theme::UseDarkTheme(false); }
};

TEST_P(ThemeSwitchTest, ASwitchedGameLooksAsOneBuiltInTheOtherThemeAndSwitchesBack) {
  for (const bool toDark : {true, false}) {
    SCOPED_TRACE(toDark ? "light to dark" : "dark to light");
    // One engine at a time: the game built in the new theme first, its pictures kept.
    std::vector<DrawFrame> want;
    {
      theme::UseDarkTheme(toDark);
      Game built(GetParam().scene);
      Play(built, GetParam().keys);
      want.push_back(built.Shown());
      built.Key(GameKey::SwipeDown);
      want.push_back(built.Shown());
      SwitchTheme(built.GetEngine(), !toDark);
      want.push_back(built.Shown());
    }

    theme::UseDarkTheme(!toDark);
    Game switched(GetParam().scene);
    Play(switched, GetParam().keys);
    ASSERT_FALSE(switched.Shown().SamePicture(want[0])) << "the two themes look alike here";
    SwitchTheme(switched.GetEngine(), toDark);
    EXPECT_EQ(theme::DarkTheme(), toDark);
    ExpectSamePicture(switched.Shown(), want[0]);
    // What is built after the switch is in the new theme too: a move's new tile, say.
    switched.Key(GameKey::SwipeDown);
    ExpectSamePicture(switched.Shown(), want[1]);
    SwitchTheme(switched.GetEngine(), !toDark);
    ExpectSamePicture(switched.Shown(), want[2]);
    SwitchTheme(switched.GetEngine(), !toDark);  // the theme in force already: nothing changes
    ExpectSamePicture(switched.Shown(), want[2]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ThemeSwitchTest,
    ::testing::Values(SwitchCase{"Menu", kMenuSceneName, {}},
                      SwitchCase{"Board", "Grid4x4", {GameKey::SwipeLeft, GameKey::SwipeUp, GameKey::SwipeRight}},
                      // Tab to Home and Enter: the home panel over the board.
                      SwitchCase{"Panel", "Grid4x4", {GameKey::SwipeLeft, GameKey::FocusNext, GameKey::PressFocused}},
                      // Tab twice to Restart and Enter: the restart panel.
                      SwitchCase{
                          "RestartPanel", "Grid4x4", {GameKey::FocusNext, GameKey::FocusNext, GameKey::PressFocused}}),
    CaseName());

// Each theme's colours of the roles that differ between them are told apart: a colour on screen
// names one role, so a switch gives it that role's colour and no other.
TEST(ThemePalettes, EveryColourThatDiffersBetweenThemesNamesOneRole) {
  const auto roles = [](const theme::Palette& p) {
    return std::vector<Color>{p.clear,      p.boardBackground, p.emptyCell,     p.scoreBox,         p.scoreCaption,
                              p.scoreValue, p.button,          p.buttonText,    p.backdrop,         p.card,
                              p.cardTitle,  p.confirmButton,   p.declineButton, p.gameOverBackdrop, p.newBest,
                              p.darkDigits, p.lightDigits};
  };
  const std::vector<Color> light = roles(theme::kLight);
  const std::vector<Color> dark = roles(theme::kDark);
  for (const auto& [from, to] : {std::tie(light, dark), std::tie(dark, light)}) {
    for (size_t i = 0; i < from.size(); ++i) {
      for (size_t j = 0; j < from.size(); ++j) {
        if (from[i] == from[j]) {
          EXPECT_EQ(to[i], to[j]) << "roles " << i << " and " << j << " share a colour";
        }
      }
      for (const Color& face : theme::kTileFaces) EXPECT_FALSE(face == from[i] && face != to[i]) << "role " << i;
    }
  }
}

}  // namespace
}  // namespace twofold
