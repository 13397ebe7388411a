/*
 * Gives the store tests a temporary folder, raw file access, a plain SQLite connection beside the
 * store, and a way to run code without root rights. RunWithoutRoot forks a child that gives up
 * root if it has it, runs the body and sends its text through a pipe, which CollectChild drains in
 * the parent. ChildUserId names the user for that child, so a test can hand files to the same user
 * beforehand.
 */
#include "prefs_test_support.h"

#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "backends/sqlite_store/open_preferences.h"

namespace twofold::prefs_test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "twofold-prefs-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  // Removing an entry needs write permission on the folder that holds it, and tests may leave
  // folders at 0555. The iterator enters a folder only on increment, so each one is opened up
  // before the walk goes into it.
  for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_directory(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(path_, error);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

namespace {

struct RawConnection {
  explicit RawConnection(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    sqlite3_busy_timeout(db, 2000);
  }
  ~RawConnection() { sqlite3_close(db); }
  sqlite3* db = nullptr;
};

}  // namespace

void RawExec(const std::string& path, const std::string& sql) {
  RawConnection connection(path);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(connection.db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error != nullptr ? error : "");
  sqlite3_free(error);
}

// Gives the first column of the first row as text. No row and a NULL value both come back as an
// empty string.
std::string RawQuery(const std::string& path, const std::string& sql) {
  RawConnection connection(path);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(connection.db);
  std::string text;
  if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    if (value != nullptr) text = reinterpret_cast<const char*>(value);
  }
  // Ends the life of the text value points to, already copied by now. It must come before the
  // connection closes, as sqlite3_close refuses while a statement is open.
  sqlite3_finalize(statement);
  return text;
}

uid_t ChildUserId() {
  if (geteuid() != 0) return geteuid();
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

namespace {

constexpr int kCannotDropRoot = 3;

[[noreturn]] void FinishChild(int pipeOut, const std::string& text, int status) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(pipeOut, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // _exit skips the exit handlers and stream buffers copied from the parent by fork, so the child
  // does not run or flush them a second time.
  _exit(status);
}

}  // namespace

std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& body, std::string* whyNot) {
  int fds[2];
  if (pipe(fds) != 0) {
    *whyNot = "no pipe";
    return std::nullopt;
  }
  const uid_t user = ChildUserId();
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    *whyNot = "fork failed";
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0) {
      const passwd* entry = getpwuid(user);
      const gid_t group = entry != nullptr ? entry->pw_gid : user;
      // The user goes last, because without root the groups could no longer be changed. Setting
      // the real, effective and saved ids together leaves no root id to return to.
      if (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 || setresuid(user, user, user) != 0) {
        FinishChild(fds[1], std::strerror(errno), kCannotDropRoot);
      }
    }
    FinishChild(fds[1], body(), 0);
  }
  // While the parent keeps this end open, the read in CollectChild never sees end of file.
  close(fds[1]);
  int status = 0;
  const std::string output = CollectChild(fds[0], child, &status);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot) {
    *whyNot = "running as root, and the child cannot become another user: " + output;
    return std::nullopt;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
  return output;
}

std::unique_ptr<Preferences> PrefsTest::Open(const std::string& path) { return OpenPreferences(path, Sink()); }

// Reads to the end before waiting: a child with more output than the pipe holds would block in
// write and never exit if the parent waited first.
std::string CollectChild(int readFd, pid_t child, int* status) {
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(readFd, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
  close(readFd);
  waitpid(child, status, 0);
  return output;
}

}  // namespace twofold::prefs_test
