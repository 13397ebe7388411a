/*
 * Runs DesktopPreferencesFile under four settings of XDG_DATA_HOME and checks the path it gives
 * back. The fixture makes a fresh temporary folder, the test points HOME into it and sets or
 * removes XDG_DATA_HOME, and each case holds the expected path as a suffix to that folder. The
 * variables get their old values back when the test body ends, before the fixture deletes the
 * folder.
 */
#include "backends/sdl/preferences_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace twofold {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, or removes it, and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied at once, because the setenv or unsetenv below may change the memory getenv points to.
    // old_ stays empty when the variable was not set, which the destructor tells apart from set
    // but empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Held as a bare pointer and used again by the destructor, so the name must outlive this object;
  // string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

struct DataHomeCase {
  std::string name;
  std::optional<std::string> dataHome;  // "@" stands for the test's folder
  std::string expected;                 // below the test's folder
  friend void PrintTo(const DataHomeCase& c, std::ostream* os) { *os << c.name; }
};

class PreferencesPathTest : public ::testing::TestWithParam<DataHomeCase> {
 protected:
  PreferencesPathTest() {
    std::string pattern = (fs::temp_directory_path() / "twofold-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  ~PreferencesPathTest() override {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, error);
  }
  std::string folder_;
};

TEST_P(PreferencesPathTest, FollowsTheXdgRuleForTheDataHome) {
  const DataHomeCase& c = GetParam();
  ASSERT_FALSE(folder_.empty());
  std::optional<std::string> dataHome = c.dataHome;
  if (dataHome == "@") dataHome = folder_ + "/data";
  ScopedEnvironment home("HOME", folder_ + "/home");
  ScopedEnvironment xdg("XDG_DATA_HOME", dataHome);
  std::string problem;
  const std::optional<std::string> path = DesktopPreferencesFile(&problem);
  ASSERT_TRUE(path.has_value()) << problem;
  EXPECT_EQ(*path, folder_ + c.expected);
  EXPECT_TRUE(fs::is_directory(fs::path(*path).parent_path()));
}

INSTANTIATE_TEST_SUITE_P(
    DataHomes, PreferencesPathTest,
    ::testing::Values(DataHomeCase{"Unset", std::nullopt, "/home/.local/share/Twofold/Twofold/preferences.sqlite"},
                      DataHomeCase{"Empty", "", "/home/.local/share/Twofold/Twofold/preferences.sqlite"},
                      DataHomeCase{"Relative", "data/here", "/home/.local/share/Twofold/Twofold/preferences.sqlite"},
                      DataHomeCase{"Absolute", "@", "/data/Twofold/Twofold/preferences.sqlite"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
