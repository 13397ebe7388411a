#include "backends/sqlite_store/file_kind.h"

#include <sys/stat.h>

#include <cerrno>

namespace twofold {

namespace {

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// The words the plain-file store uses too: a FIFO, a socket or anything else is just not a
// regular file, as the WebAssembly build, which cannot tell them apart, says.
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
  if (stat(path.c_str(), &info) != 0) return std::nullopt;  // missing, or SQLite says why it cannot reach it
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return KindOf(info.st_mode);
}

std::optional<std::string> StoreFilesNotRegular(const std::string& path) {
  if (std::optional<std::string> kind = NotARegularFile(path)) return "it is " + Problem(*kind);
  for (const char* suffix : kJournalSuffixes) {
    if (std::optional<std::string> kind = NotARegularFile(path + suffix)) {
      return "\"" + path + suffix + "\" beside it is " + Problem(*kind);
    }
  }
  return std::nullopt;
}

}  // namespace twofold
