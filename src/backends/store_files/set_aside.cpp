/*
 * Renames a bad store file out of the way under a numbered name. A number is usable only when it
 * is free for the main file and for the suffixes beside it. The main file moves first and its
 * siblings follow under the same number. Losing a name to another process moves on to the next
 * number, while other rename errors end the attempt with `problem` set.
 */
#include "backends/store_files/set_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "backends/store_files/file_kind.h"

namespace twofold {

namespace {

constexpr int kMaxAsideNumber = 9999;

// lstat does not follow links, so a dangling link still counts as a taken name. An error other
// than ENOENT counts as taken too, because the name could not be shown to be free.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool NameIsFree(const std::string& aside, std::span<const std::string_view> beside) {
  if (Exists(aside)) return false;
  for (const std::string_view suffix : beside) {
    if (Exists(aside + std::string(suffix))) return false;
  }
  return true;
}

// Renames without ever replacing `to`. Falls back to a checked rename where the system or the
// file system has no no-replace rename.
int MoveNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean the no-replace rename is not supported here, so the checked rename below
  // gets its turn; another error is the real answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> SetAsideStoreFile(const std::string& path, std::span<const std::string_view> beside,
                                             std::string& problem) {
  if (std::optional<std::string> kind = NotARegularFile(path)) {
    problem = (kind->empty() ? std::string("it is not a regular file") : "it is " + *kind) +
              ", and only a regular file is ever set aside";
    return std::nullopt;
  }
  for (int number = 1; number <= kMaxAsideNumber; ++number) {
    const std::string aside = path + ".corrupt-" + std::to_string(number);
    // With ".corrupt-1" taken, or only a sibling name built on it, the search goes on to
    // ".corrupt-2", which keeps a set of files under one number.
    if (!NameIsFree(aside, beside)) continue;
    const int error = MoveNoReplace(path, aside);
    if (error == EEXIST) continue;  // taken in the meantime
    if (error != 0) {
      problem = "it could not be renamed: " + std::string(std::strerror(error));
      return std::nullopt;
    }
    for (const std::string_view suffix : beside) {
      const std::string sibling = path + std::string(suffix);
      if (!Exists(sibling)) continue;
      const int siblingError = MoveNoReplace(sibling, aside + std::string(suffix));
      if (siblingError != 0) {
        // The main file is not moved back at this point, so the message gives its new name.
        // substr(1) drops the suffix's leading character, which needs a suffix that is not empty.
        problem = "it was renamed to \"" + aside + "\", but its " + std::string(suffix.substr(1)) +
                  " file could not be renamed: " + std::strerror(siblingError);
        return std::nullopt;
      }
    }
    return aside;
  }
  problem = "every name from .corrupt-1 to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken";
  return std::nullopt;
}

}  // namespace twofold
