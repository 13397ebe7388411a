#include "backends/sqlite_store/set_aside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "backends/sqlite_store/file_kind.h"

namespace twofold {

namespace {

// A leftover WAL or journal beside a fresh store would be replayed into it, so they move too.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideNumber = 9999;

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

bool NameIsFree(const std::string& aside) {
  if (Exists(aside)) return false;
  for (const char* suffix : kSiblings) {
    if (Exists(aside + suffix)) return false;
  }
  return true;
}

// Renames without ever replacing `to`. Falls back to a checked rename where the system or the
// file system has no no-replace rename.
int MoveNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> SetAside(const std::string& path, std::string* problem) {
  if (std::optional<std::string> kind = NotARegularFile(path)) {
    *problem = "it is " + *kind + ", and only a regular file is ever set aside";
    return std::nullopt;
  }
  for (int number = 1; number <= kMaxAsideNumber; ++number) {
    const std::string aside = path + ".corrupt-" + std::to_string(number);
    if (!NameIsFree(aside)) continue;
    const int error = MoveNoReplace(path, aside);
    if (error == EEXIST) continue;  // taken in the meantime
    if (error != 0) {
      *problem = "it could not be renamed: " + std::string(std::strerror(error));
      return std::nullopt;
    }
    for (const char* suffix : kSiblings) {
      if (!Exists(path + suffix)) continue;
      const int siblingError = MoveNoReplace(path + suffix, aside + suffix);
      if (siblingError != 0) {
        *problem = "it was renamed to \"" + aside + "\", but its " + std::string(suffix + 1) +
                   " file could not be renamed: " + std::strerror(siblingError);
        return std::nullopt;
      }
    }
    return aside;
  }
  *problem = "every name from .corrupt-1 to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken";
  return std::nullopt;
}

}  // namespace twofold
