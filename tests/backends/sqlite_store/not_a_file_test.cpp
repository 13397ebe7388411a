// A store path, or a journal path beside it, where something other than a regular file stands: a
// device, a FIFO, a folder. None is opened, set aside or replaced; the game plays without saving.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "backends/sqlite_store/open_preferences.h"
#include "prefs_test_support.h"

namespace twofold::prefs_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct NodeCase {
  std::string name;
  friend void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }
  std::string suffix;  // where the node stands: "" for the store path itself, or a journal suffix
  // Makes the node; false when this user cannot (a device needs root).
  std::function<bool(const std::string& path)> make;
  fs::file_type type;
  std::string said;  // in the message
};

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
// The same device as /dev/null, in the test's own folder: renaming it would rename nothing else.
bool MakeDevice(const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }
bool MakeFolder(const std::string& path) { return fs::create_directory(path); }

class NotAFileTest : public PrefsTest, public ::testing::WithParamInterface<NodeCase> {};

// Runs in a child that an alarm stops, so a store that blocks on a FIFO fails the test instead of
// hanging it. The child reports its message count, its first message and whether it could play on.
std::optional<std::string> OpenInChild(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    alarm(10);
    std::vector<std::string> messages;
    auto prefs = OpenPreferences(path, [&messages](std::string_view m) { messages.emplace_back(m); });
    const bool plays = prefs->SetInt("HighScore4x4", 64) && prefs->GetInt("HighScore4x4") == 64;
    std::ostringstream out;
    out << messages.size() << '\n' << (messages.empty() ? "" : messages[0]) << '\n' << plays << '\n';
    const std::string text = out.str();
    if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
    prefs.reset();
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  const std::string output = CollectChild(fds[0], child, &status);
  EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "opening the store hung";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

TEST_P(NotAFileTest, GetsOneMessageIsLeftAsItIsAndTheGamePlaysWithoutSaving) {
  const NodeCase& c = GetParam();
  const std::string path = File("prefs.db");
  const std::string node = path + c.suffix;
  if (!c.make(node)) GTEST_SKIP() << "cannot make " << c.name << " here";
  const std::optional<std::string> output = OpenInChild(path);
  ASSERT_TRUE(output.has_value());
  std::istringstream in(*output);
  std::string count, message, plays;
  std::getline(in, count);
  std::getline(in, message);
  std::getline(in, plays);
  EXPECT_EQ(count, "1") << message;
  EXPECT_THAT(message, HasSubstr("\"" + path + "\""));
  EXPECT_THAT(message, HasSubstr(c.said));
  EXPECT_THAT(message, HasSubstr("nothing is saved"));
  EXPECT_EQ(plays, "1");
  EXPECT_EQ(fs::symlink_status(node).type(), c.type) << "the node was replaced";
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  if (!c.suffix.empty()) {
    EXPECT_FALSE(fs::exists(path)) << "a store was created beside a journal that is no file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NotAFileTest,
    ::testing::Values(NodeCase{"Fifo", "", MakeFifo, fs::file_type::fifo, "it is not a regular file"},
                      NodeCase{"Device", "", MakeDevice, fs::file_type::character, "a device"},
                      NodeCase{"Folder", "", MakeFolder, fs::file_type::directory, "a folder"},
                      NodeCase{"FifoAsTheLog", "-wal", MakeFifo, fs::file_type::fifo,
                               "beside it is not a regular file"},
                      NodeCase{"DeviceAsTheJournal", "-journal", MakeDevice, fs::file_type::character, "a device"}),
    CaseName());

}  // namespace
}  // namespace twofold::prefs_test
