#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/store_files/message_sink.h"
#include "engine/services/preferences.h"

namespace twofold::prefs_test {

// A fresh folder per test, removed with everything in it (also folders made read-only).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Plain SQLite on the file, as another program would use it. Fails the test on an SQL error.
void RawExec(const std::string& path, const std::string& sql);
// The first column of the first row as text ("" when there is no row).
std::string RawQuery(const std::string& path, const std::string& sql);

class PrefsTest : public ::testing::Test {
 protected:
  StoreSink Sink() {
    return [this](std::string_view message) { messages_.emplace_back(message); };
  }
  std::unique_ptr<Preferences> Open(const std::string& path);
  std::string File(const std::string& name) const { return folder_.File(name); }

  TempFolder folder_;
  std::vector<std::string> messages_;
};

// Runs `body` in a child process and returns what it returned. As root the child first becomes
// the "nobody" user, because file permissions stop nothing that root does. Empty when the child
// could not give up root (`whyNot` says so).
std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& body, std::string* whyNot);
// The user id the child of RunWithoutRoot runs as.
uid_t ChildUserId();
// Reads what a child wrote into the pipe's other end until it closes, then waits for the child and
// returns its wait status in `status`.
std::string CollectChild(int readFd, pid_t child, int* status);

// Name generator for TEST_P over a table whose rows have a `name` field.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace twofold::prefs_test
