/*
 * Checks the order in which FindFont looks: listed files first, then families through fontconfig.
 * The tests rely on the DejaVu fonts being installed.
 */
#include "platform/sdl/font_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace twofold {
namespace {

TEST(FontFinderTest, AReadableFileFromTheListComesFirst) {
  // The first path does not exist, so the result also shows that unreadable entries are skipped.
  const std::string paths[] = {"/nonexistent/Font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  const std::string families[] = {"DejaVu Sans"};
  EXPECT_EQ(FindFont(paths, families), paths[1]);
}

TEST(FontFinderTest, FontconfigFindsAnInstalledFamilyInBold) {
  const std::string families[] = {"DejaVu Sans"};
  // An empty path list leaves the family search as the sole source.
  const std::optional<std::string> found = FindFont({}, families);
  ASSERT_TRUE(found) << "fonts-dejavu-core is installed on the test machines";
  EXPECT_NE(found->find("DejaVuSans-Bold"), std::string::npos) << *found;
}

// Fontconfig answers with its closest match even for unknown names, so the family it returns has
// to be compared with the one asked for.
TEST(FontFinderTest, FontconfigsNearestSubstituteForAMissingFamilyIsRefused) {
  const std::string families[] = {"No Such Family Twofold"};
  EXPECT_EQ(FindFont({}, families), std::nullopt);
}

TEST(FontFinderTest, LaterFamiliesAreTriedWhenEarlierOnesAreMissing) {
  const std::string families[] = {"No Such Family Twofold", "DejaVu Sans"};
  EXPECT_TRUE(FindFont({}, families).has_value());
}

}  // namespace
}  // namespace twofold
