#pragma once

#include <string>

namespace twofold::file_prefs_test {

// A fresh folder per test under $TMPDIR (or /tmp), removed with everything in it. Only the C
// library and POSIX calls, so the same tests run in the WebAssembly build.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool Exists(const std::string& path);
// The whole file; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace twofold::file_prefs_test
