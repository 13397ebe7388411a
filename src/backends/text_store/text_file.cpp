#include "backends/text_store/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace twofold {

namespace {

constexpr int kMaxAsideNumber = 9999;

std::string Reason() { return std::strerror(errno); }

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::string& text, std::string& problem) {
  text.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = Reason();
    return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  }
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  if (failed) problem = Reason();
  std::fclose(file);
  return failed ? FileRead::Failed : FileRead::Read;
}

bool ReplaceWholeFile(const std::string& path, std::string_view text, std::string& problem) {
  const std::string fresh = path + ".new";
  std::FILE* file = std::fopen(fresh.c_str(), "wb");
  if (file == nullptr) {
    problem = Reason();
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  if (!written) problem = Reason();
  if (std::fclose(file) != 0 && written) {
    written = false;
    problem = Reason();
  }
  if (written && std::rename(fresh.c_str(), path.c_str()) != 0) {
    written = false;
    problem = Reason();
  }
  if (!written) std::remove(fresh.c_str());
  return written;
}

bool CreateFoldersFor(const std::string& path, std::string& problem) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      problem = "its folder " + folder + " cannot be created: " + Reason();
      return false;
    }
  }
  return true;
}

std::optional<std::string> MoveAside(const std::string& path, std::string& problem) {
  for (int number = 1; number <= kMaxAsideNumber; ++number) {
    const std::string aside = path + ".corrupt-" + std::to_string(number);
    struct stat info;
    if (lstat(aside.c_str(), &info) == 0) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      problem = "it could not be renamed: " + Reason();
      return std::nullopt;
    }
    return aside;
  }
  problem = "every name up to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken";
  return std::nullopt;
}

}  // namespace twofold
