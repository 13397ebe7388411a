/*
 * Tells from stat's mode bits what stands where a store file belongs. StoreFilesNotRegular checks
 * the store first, then its journals, and reports the first that is not a regular file.
 */
#include "backends/sqlite_store/file_kind.h"

#include <sys/stat.h>

#include <cerrno>

namespace twofold {

namespace {

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::optional<std::string> NotARegularFile(const std::string& path) {
  struct stat info {};
  // stat fails for a missing file, the normal case on a first start, so failure is not reported as
  // a wrong kind.
  if (stat(path.c_str(), &info) != 0) return std::nullopt;  // missing, or SQLite says why it cannot reach it
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return KindOf(info.st_mode);
}

std::optional<std::string> StoreFilesNotRegular(const std::string& path) {
  if (std::optional<std::string> kind = NotARegularFile(path)) return "it is " + *kind + ", not a regular file";
  for (const char* suffix : kJournalSuffixes) {
    // The suffix follows the full file name, extension included: "a.sqlite" gives "a.sqlite-wal".
    if (std::optional<std::string> kind = NotARegularFile(path + suffix)) {
      return "\"" + path + suffix + "\" beside it is " + *kind + ", not a regular file";
    }
  }
  return std::nullopt;
}

}  // namespace twofold
