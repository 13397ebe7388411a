/*
 * Gives each test a folder of its own on disk, and byte-exact file access that turns trouble into
 * test failures. The folder gets a random name when its object is built, and its tree is deleted
 * when the object ends, so a test need not clean up after itself. Reading and writing use binary
 * mode, so line ends reach the tests unchanged.
 */
#include "scratch_folder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace twofold::file_prefs_test {

namespace {

// False when something could not be removed: under node that would mean the folder listing is
// wrong, so it fails the test rather than leave files behind.
bool RemoveTree(const std::string& path) {
  struct stat info;
  // Asks about a link itself, not its target, so a link to a folder is removed as a link and the
  // walk never leaves the tree.
  if (lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) return std::remove(path.c_str()) == 0;
  // The names are collected and the folder closed before anything is removed, so the listing does
  // not change while it is read.
  std::vector<std::string> entries;
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string& child = entries.emplace_back(path);
      child += '/';
      child += name;
    }
    closedir(dir);
  }
  bool removed = true;
  // The recursive call stands first, so the remaining entries are still removed after one has
  // failed.
  for (const std::string& entry : entries) removed = RemoveTree(entry) && removed;
  return rmdir(path.c_str()) == 0 && removed;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::random_device random;
  // A relative TMPDIR is passed over for /tmp.
  path_ = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/twofold-file-prefs-" +
          std::to_string(random()) + std::to_string(random());
  if (mkdir(path_.c_str(), 0700) != 0) ADD_FAILURE() << "cannot create the folder " << path_;
}

ScratchFolder::~ScratchFolder() {
  if (!RemoveTree(path_)) ADD_FAILURE() << "cannot remove the folder " << path_ << " and all in it";
}

bool Exists(const std::string& path) {
  struct stat info;
  // A link whose target is gone still counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return bytes;
  }
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  std::fclose(file);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << "cannot write " << path;
  // The result is kept until after fclose, so a short write still closes the file. Closing is
  // checked too, as buffered bytes may only fail then.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ASSERT_EQ(std::fclose(file), 0) << path;
  ASSERT_TRUE(written) << path;
}

}  // namespace twofold::file_prefs_test
