// Several processes on one store file: a writer killed mid-stream, and two writers at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "backends/sqlite_store/open_preferences.h"
#include "prefs_test_support.h"

namespace twofold::prefs_test {
namespace {

class ProcessTest : public PrefsTest {
 protected:
  std::string path_ = File("prefs.db");
};

// Reads one counter value reported by the writer; false at the end of the pipe.
bool ReadReport(int fd, int32_t* value) {
  size_t got = 0;
  char* bytes = reinterpret_cast<char*>(value);
  while (got < sizeof *value) {
    const ssize_t n = read(fd, bytes + got, sizeof *value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// The writer reports a value only after SetInt returned true, so every reported value was
// committed (nothing else uses the file, so no write is held). Killing it anywhere, also inside a commit, must keep the
// last one.
TEST_F(ProcessTest, KilledWriterLeavesASoundStoreWithItsLastCommittedValue) {
  constexpr int kRounds = 5;
  constexpr int kReportsBeforeKill = 300;
  int32_t start = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto prefs = OpenPreferences(path_, [](std::string_view) { _exit(2); });
      for (int32_t value = start + 1;; ++value) {
        if (!prefs->SetInt("counter", value)) _exit(3);
        if (write(fds[1], &value, sizeof value) != sizeof value) _exit(4);
      }
    }
    close(fds[1]);
    int32_t last = start;
    for (int i = 0; i < kReportsBeforeKill && ReadReport(fds[0], &last); ++i) {
    }
    kill(child, SIGKILL);
    int32_t value = 0;
    while (ReadReport(fds[0], &value)) last = value;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
    ASSERT_GE(last, start + kReportsBeforeKill);

    EXPECT_EQ(RawQuery(path_, "PRAGMA integrity_check"), "ok");
    const std::optional<int32_t> stored = Open(path_)->GetInt("counter");
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(*stored, last);
    EXPECT_LE(*stored, last + 1) << "more was stored than the writer ever committed";
    EXPECT_THAT(messages_, ::testing::IsEmpty());
    start = *stored;
  }
}

// Both processes raise one shared key and set a key of their own, as two running games do; a write
// that meets the other's write lock is held and lands with a later write of its key or at exit.
TEST_F(ProcessTest, TwoWritersAtOnceBothSucceed) {
  constexpr int32_t kWrites = 400;
  ASSERT_TRUE(Open(path_)->SetInt("shared", 0));
  const auto writeAll = [this](const char* ownKey) {
    int failures = 0;
    int messages = 0;
    auto prefs = OpenPreferences(path_, [&messages](std::string_view) { ++messages; });
    for (int32_t value = 1; value <= kWrites; ++value) {
      failures += prefs->RaiseInt("shared", value) ? 0 : 1;
      failures += prefs->SetInt(ownKey, value) ? 0 : 1;
      failures += prefs->GetInt(ownKey) == value ? 0 : 1;
    }
    return failures + messages;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(writeAll("child") == 0 ? 0 : 1);
  EXPECT_EQ(writeAll("parent"), 0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's writes failed";
  auto prefs = Open(path_);
  EXPECT_EQ(prefs->GetInt("shared"), kWrites);
  EXPECT_EQ(prefs->GetInt("child"), kWrites);
  EXPECT_EQ(prefs->GetInt("parent"), kWrites);
}

}  // namespace
}  // namespace twofold::prefs_test
