#include "backends/store_files/file_kind.h"

#include <sys/stat.h>

namespace twofold {

namespace {

// A FIFO, a socket or anything else is just not a regular file, as the WebAssembly build, which
// cannot tell them apart, says.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "";
}

std::string Problem(const std::string& kind) {
  return kind.empty() ? "not a regular file" : kind + ", not a regular file";
}

}  // namespace

std::optional<std::string> NotARegularFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;  // missing, or the store says why it cannot reach it
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return KindOf(info.st_mode);
}

std::string NotRegularProblem(const std::string& kind) { return "it is " + Problem(kind); }

std::optional<std::string> StoreFilesNotRegular(const std::string& path, std::span<const std::string_view> beside) {
  if (std::optional<std::string> kind = NotARegularFile(path)) return NotRegularProblem(*kind);
  for (const std::string_view suffix : beside) {
    const std::string sibling = path + std::string(suffix);
    if (std::optional<std::string> kind = NotARegularFile(sibling)) {
      return "\"" + sibling + "\" beside it is " + Problem(*kind);
    }
  }
  return std::nullopt;
}

}  // namespace twofold
