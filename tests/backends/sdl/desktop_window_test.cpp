#include "backends/sdl/desktop_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace twofold {
namespace {

struct MinimumCase {
  const char* name;
  WindowOptions options;
  int minimumWidth;
  int minimumHeight;
};

void PrintTo(const MinimumCase& c, std::ostream* os) { *os << c.name; }

class DesktopWindowMinimumTest : public ::testing::TestWithParam<MinimumCase> {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
  }
};

// The window manager is told the smallest size the game is meant for; a smaller window the player
// asked for lowers it, so that window is not grown behind the player's back.
TEST_P(DesktopWindowMinimumTest, TheWindowAdvertisesItsMinimumSize) {
  std::string problem;
  std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(GetParam().options, &problem);
  ASSERT_TRUE(window) << problem;
  int width = 0;
  int height = 0;
  SDL_GetWindowMinimumSize(window->Window(), &width, &height);
  EXPECT_EQ(width, GetParam().minimumWidth);
  EXPECT_EQ(height, GetParam().minimumHeight);
  SDL_GetWindowSize(window->Window(), &width, &height);
  if (GetParam().options.sizeChosen) {
    EXPECT_EQ(width, GetParam().options.width);
    EXPECT_EQ(height, GetParam().options.height);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopWindowMinimumTest,
                         ::testing::Values(MinimumCase{"Default", WindowOptions{}, 270, 480},
                                           MinimumCase{"Chosen", WindowOptions{720, 1280, true}, 270, 480},
                                           MinimumCase{"ChosenSmaller", WindowOptions{200, 300, true}, 200, 300},
                                           MinimumCase{"ChosenNarrow", WindowOptions{240, 960, true}, 240, 480}),
                         [](const ::testing::TestParamInfo<MinimumCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
