// Several runs on one plain store file, and paths that are no regular file.
//   FileStoreOpenWritesNothingTest - opening leaves the file itself alone, and tidies old leftovers
//   FileStoreRunsAtOnceTest        - runs writing one file at the same moment keep every best
//   FileStoreNodeTest              - a symlink is followed; a device or FIFO is never read or replaced

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if !defined(__wasi__)
#include <signal.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#endif

#include <ctime>
#include <string>
#include <vector>

#include "backends/text_store/open_file_preferences.h"
#include "scratch_folder.h"

namespace twofold::file_prefs_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Tests in this file reach the same path through several stores, or through several processes, and
// may open other paths as well; the messages of all stores opened through Open land in one list.
class SharedFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<Preferences> Open(const std::string& at) {
    return OpenFilePreferences(at, [this](std::string_view message) { messages.emplace_back(message); });
  }

  ScratchFolder folder;
  std::string path = folder.File("prefs.txt");
  std::vector<std::string> messages;
};

// Tells whether a file was replaced. A new file renamed over the old one brings its own inode
// number, even when the bytes are the same.
ino_t InodeOf(const std::string& at) {
  struct stat info {};
  EXPECT_EQ(stat(at.c_str(), &info), 0) << at;
  return info.st_ino;
}

// Sets the access and modification times back, so a test can have an old file without waiting for
// it to age.
void Age(const std::string& at, time_t seconds) {
  const time_t then = std::time(nullptr) - seconds;
  const struct timespec times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
}

// Returns those of the names that exist, in the order given, so the result can be compared with a
// plain list.
std::vector<std::string> Leftovers(const ScratchFolder& folder, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    if (Exists(folder.File(name))) found.push_back(name);
  }
  return found;
}

using FileStoreOpenWritesNothingTest = SharedFileTest;

TEST_F(FileStoreOpenWritesNothingTest, OpeningNeverReplacesTheFileAndRemovesOnlyLeftoversOlderThanAMinute) {
  WriteBytes(path, "HighScore4x4 2048\n");
  WriteBytes(path + ".new-old", "HighScore4x4 4\n");
  // Two minutes is past the one-minute limit, so this leftover goes. The fresh one might belong to
  // a run still writing and stays.
  Age(path + ".new-old", 120);
  WriteBytes(path + ".new-fresh", "HighScore4x4 8\n");
  // Just as old, but without the dash after .new, so it does not match the pattern of a leftover
  // and must survive.
  WriteBytes(path + ".newer", "not ours\n");
  Age(path + ".newer", 120);
  const ino_t before = InodeOf(path);
  auto prefs = Open(path);
  EXPECT_EQ(InodeOf(path), before) << "opening wrote the store file";
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048);
  // The last name was never created; listing it checks that opening does not make such a file
  // either.
  EXPECT_EQ(Leftovers(folder, {"prefs.txt.new-old", "prefs.txt.new-fresh", "prefs.txt.newer", "prefs.txt.new"}),
            (std::vector<std::string>{"prefs.txt.new-fresh", "prefs.txt.newer"}));
  EXPECT_THAT(messages, IsEmpty());
}

#if !defined(__wasi__)
// WASI has no file modes.
TEST_F(FileStoreOpenWritesNothingTest, AFolderThatCannotBeWrittenShowsTheValuesAndSavesNothing) {
  // File modes do not bind root, so the folder would stay writable and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  WriteBytes(path, "HighScore4x4 2048\n");
  // Mode 0500 lets the folder be listed and its files be read, but no file can be created in it or
  // renamed.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
  auto prefs = Open(path);
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048);
  // True although nothing reaches the disk: the store keeps the value for this run, as the next
  // read shows.
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 4096));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 4096);
  // The mode is put back before the checks that may end the test early; otherwise the scratch
  // folder could not delete its contents.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
  EXPECT_EQ(ReadBytes(path), "HighScore4x4 2048\n");
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("cannot be written"));
}

// Each child raises its own values of the four keys, many times over, while the others do the same.
void RunAtOnce(const std::string& path, int runs, int raisesEach) {
  std::vector<pid_t> children;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Opened after the fork, so each child has a store of its own and the runs meet only in the
      // file.
      auto prefs = OpenFilePreferences(path, [](std::string_view) {});
      const char* keys[] = {"HighScore3x3", "HighScore3x4", "HighScore4x3", "HighScore4x4"};
      for (int i = 1; i <= raisesEach; ++i) {
        // The run number makes the values differ between runs: in step 3, run 0 raises to 300 and
        // run 11 to 311.
        for (const char* key : keys) prefs->RaiseInt(key, i * 100 + run);
        // A raise that could not be saved at once is held, so each step gives held values another
        // try.
        prefs->RetryHeldWrites();
      }
      // The store has to be ended by hand here, because _exit runs no destructors.
      prefs.reset();
      // Leaving by _exit also keeps the child from running the fixture's destructor, which would
      // delete the folder the other runs are using, and from carrying on with the parent's tests.
      _exit(0);
    }
    children.push_back(child);
  }
  // All children must have ended before the caller reads the file, or it could see a value that is
  // not yet final.
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

using FileStoreRunsAtOnceTest = SharedFileTest;

TEST_F(FileStoreRunsAtOnceTest, EveryKeyEndsAtTheLargestValueAnyRunWrote) {
  constexpr int kRuns = 12;
  constexpr int kRaises = 20;
  for (int round = 0; round < 3; ++round) {
    // The result is ignored because there is no file to remove in the first round.
    std::remove(path.c_str());
    RunAtOnce(path, kRuns, kRaises);
    // The largest value comes from the last step of the last run: 20 * 100 + 12 - 1 = 2011. A
    // write that dropped another run's newer line could leave a key below that.
    const std::string expected = std::to_string(kRaises * 100 + kRuns - 1);
    auto prefs = Open(path);
    for (const char* key : {"HighScore3x3", "HighScore3x4", "HighScore4x3", "HighScore4x4"}) {
      EXPECT_EQ(prefs->GetInt(key), std::stoi(expected)) << key << " in round " << round << ":\n" << ReadBytes(path);
    }
  }
}

// A FIFO would stop a store that opens it; the child is stopped by an alarm instead.
TEST_F(SharedFileTest, AFifoIsNeverOpenedAndPlaysWithoutSaving) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // The store is tried in a child process, because opening a FIFO without a writer can block
  // forever and would hang the whole test program.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // If the child is still waiting after five seconds, the alarm signal ends it, and the parent
    // sees a signal where it expects a normal exit.
    alarm(5);
    std::vector<std::string> said;
    auto prefs = OpenFilePreferences(path, [&said](std::string_view message) { said.emplace_back(message); });
    // A failed check in the child would not reach the parent's results, so the outcome is gathered
    // in two flags and passed on as the exit status.
    const bool kept = prefs->RaiseInt("HighScore4x4", 64) && prefs->GetInt("HighScore4x4") == 64;
    const bool toldOnce = said.size() == 1 && said[0].find("it is not a regular file") != std::string::npos &&
                          said[0].find("nothing is saved") != std::string::npos;
    _exit(kept && toldOnce ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "stopped by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat info {};
  // The node itself is examined, to show that it was not swapped for a regular file.
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
#endif

#if !defined(__wasi__)
// Devices made in the scratch folder (the system's own would be at stake if the store replaced one).
TEST_F(SharedFileTest, ADeviceIsNeverReadNorReplaced) {
  const struct {
    const char* name;
    dev_t device;
  } devices[] = {{"null", makedev(1, 3)}, {"zero", makedev(1, 5)}};
  for (const auto& device : devices) {
    const std::string node = folder.File(device.name);
    // Without the right to make devices the test is skipped, not failed.
    if (mknod(node.c_str(), S_IFCHR | 0666, device.device) != 0) GTEST_SKIP() << "making a device needs root";
    // Messages pile up over the loop, so they are cleared for the check that each device causes
    // exactly one.
    messages.clear();
    auto prefs = Open(node);
    // The raise is kept in memory only. Reading the device for an older value is ruled out: the
    // one named zero would deliver bytes without end.
    EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 64));
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), 64);
    struct stat info {};
    ASSERT_EQ(lstat(node.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << device.name << " was replaced";
    ASSERT_THAT(messages, SizeIs(1)) << device.name;
    EXPECT_THAT(messages[0], HasSubstr("it is a device, not a regular file")) << device.name;
    EXPECT_THAT(messages[0], HasSubstr("nothing is saved"));
  }
}
#endif

TEST_F(SharedFileTest, ASymlinkIsFollowedAndItsTargetReplacedNeverTheLink) {
  const std::string target = folder.File("real.txt");
  WriteBytes(target, "HighScore3x3 16\n");
  // The link is relative, so it resolves from the folder it lies in, whatever the working
  // directory is.
  ASSERT_EQ(symlink("real.txt", path.c_str()), 0);
  auto prefs = Open(path);
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), 16);
  // The new file has to be put in place at the target. Renamed over the path it was opened by, it
  // would turn the link into a regular file and leave real.txt at 16.
  ASSERT_TRUE(prefs->RaiseInt("HighScore3x3", 32));
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
  EXPECT_EQ(ReadBytes(target), "HighScore3x3 32\n");
  EXPECT_THAT(messages, IsEmpty());
}

}  // namespace
}  // namespace twofold::file_prefs_test
