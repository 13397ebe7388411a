/*
 * Checks the order in which a font file is looked up: readable files from a list first, then
 * installed families through Fontconfig. A separate lookup finds the copy that an installed game
 * carries, tested in a temporary install tree. The tests need the DejaVu bold font at its Debian
 * path.
 */
#include "backends/sdl/font_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace twofold {
namespace {

TEST(FontFinderTest, AReadableFileFromTheListComesFirst) {
  // The first path does not exist, so the search must pass over it without failing.
  const std::string paths[] = {"/nonexistent/Font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  const std::string families[] = {"DejaVu Sans"};
  EXPECT_EQ(FindFont(paths, families), paths[1]);
}

TEST(FontFinderTest, FontconfigFindsAnInstalledFamilyInBold) {
  const std::string families[] = {"DejaVu Sans"};
  // An empty path list leaves only the family search.
  const std::optional<std::string> found = FindFont({}, families);
  ASSERT_TRUE(found) << "fonts-dejavu-core is installed on the test machines";
  EXPECT_NE(found->find("DejaVuSans-Bold"), std::string::npos) << *found;
}

TEST(FontFinderTest, FontconfigsNearestSubstituteForAMissingFamilyIsRefused) {
  // Fontconfig answers a request for an unknown family with its closest match, so getting a result
  // is not enough; the family has to be compared.
  const std::string families[] = {"No Such Family Twofold"};
  EXPECT_EQ(FindFont({}, families), std::nullopt);
}

TEST(FontFinderTest, LaterFamiliesAreTriedWhenEarlierOnesAreMissing) {
  const std::string families[] = {"No Such Family Twofold", "DejaVu Sans"};
  EXPECT_TRUE(FindFont({}, families).has_value());
}

// An installed game carries the font under its prefix: share/... beside bin/.
TEST(FontFinderTest, AnInstalledGameFindsTheFontItCarries) {
  const std::filesystem::path prefix = std::filesystem::path(::testing::TempDir()) / "twofold_font_prefix";
  // Clears what an interrupted earlier run may have left, or the check for a missing font would
  // fail.
  std::filesystem::remove_all(prefix);
  std::filesystem::create_directories(prefix / "bin");
  const std::string programDir = (prefix / "bin").string() + "/";
  EXPECT_EQ(InstalledFont(programDir), std::nullopt) << "nothing installed yet";

  const std::filesystem::path font = std::filesystem::path(programDir) / TWOFOLD_INSTALLED_FONT;
  std::filesystem::create_directories(font.parent_path());
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", font);
  const std::optional<std::string> found = InstalledFont(programDir);
  ASSERT_TRUE(found);
  // Compares the files themselves, since the two paths may be spelled differently.
  EXPECT_TRUE(std::filesystem::equivalent(*found, font)) << *found;
  // Four steps up remove the file name and three directories.
  EXPECT_EQ(std::filesystem::weakly_canonical(font).parent_path().parent_path().parent_path().parent_path(),
            std::filesystem::weakly_canonical(prefix))
      << "the font goes under the install prefix";
  std::filesystem::remove_all(prefix);
}

}  // namespace
}  // namespace twofold
