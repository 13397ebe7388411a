/*
 * Does the file work under the text store: following links, reading within a size limit, and
 * replacing a file whole. A replacement is written to a temporary name beside the target and then
 * renamed over it, so a reader opens either the old content or the new. The same temporary write
 * serves as the probe for a writable folder. Temporary files share one name mark, by which
 * RemoveOldTemporaryFiles finds the ones that interrupted runs left behind.
 */
#include "backends/text_store/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "backends/store_files/file_kind.h"

namespace twofold {

namespace {

constexpr int kMaxLinks = 40;
constexpr time_t kLeftoverAgeSeconds = 60;
constexpr char kTemporaryMark[] = ".new-";

std::string Reason() { return std::strerror(errno); }

// "prefs" gives ".", "/prefs" gives "/" and "/a/prefs" gives "/a"; the first two cases keep the
// result from being an empty string.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Random enough that runs started in the same instant pick different names.
std::string RandomSuffix() {
  // Counts the calls in this run, so that two of them still differ when the fallback below yields
  // the same bits twice.
  static uint64_t counter = 0;
  uint64_t bits = 0;
  if (getentropy(&bits, sizeof bits) != 0) {
    bits =
        (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&bits)) << 16) ^ static_cast<uint64_t>(std::time(nullptr));
  }
  bits ^= ++counter * 0x9E3779B97F4A7C15ULL;
  // Sixteen hexadecimal digits and the closing NUL.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

// Creates "<path>.new-<random>" holding `text`; empty with `problem` set.
std::optional<std::string> WriteTemporary(const std::string& path, std::string_view text, std::string& problem) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string fresh = path + kTemporaryMark + RandomSuffix();
    // O_EXCL makes a taken name fail instead of opening another run's file; the loop then tries a
    // new suffix, three names in all.
    const int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
      if (errno == EEXIST) continue;
      problem = Reason();
      return std::nullopt;
    }
    size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where the last call
    // stopped.
    while (written < text.size()) {
      const ssize_t count = write(file, text.data() + written, text.size() - written);
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
    if (written != text.size()) problem = Reason();
    if (close(file) != 0 && written == text.size()) {
      problem = Reason();
      written = 0;
    }
    if (written != text.size()) {
      // A partly written file must not stay behind under the temporary name, nor reach the caller,
      // who would rename it over the store.
      std::remove(fresh.c_str());
      return std::nullopt;
    }
    return fresh;
  }
  problem = "no free name for a temporary file";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FollowLinks(const std::string& path, std::string& problem) {
  std::string at = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    // A path that does not exist ends the walk as well, so a dangling link yields its target and
    // the store can be created there.
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    char target[4096];
    const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
    if (length < 0) {
      problem = "its link cannot be read: " + Reason();
      return std::nullopt;
    }
    const std::string next(target, static_cast<size_t>(length));
    // A relative target counts from the folder of the link, not from the working directory:
    // "/a/prefs" pointing to "real/p" becomes "/a/real/p".
    if (next.empty() || next.front() != '/') {
      std::string joined = FolderOf(at);
      joined += '/';
      joined += next;
      at = std::move(joined);
    } else {
      at = next;
    }
  }
  // The hop limit is what ends a loop. A chain of 39 links still resolves, because the fortieth
  // look finds its end.
  problem = "it is a loop of symbolic links";
  return std::nullopt;
}

FileRead ReadWholeFile(const std::string& path, std::string& text, std::string& problem) {
  text.clear();
  // Looked at before opening, since opening a device or a FIFO can itself have effects.
  if (std::optional<std::string> kind = NotARegularFile(path)) {
    problem = NotRegularProblem(*kind);
    return FileRead::Failed;
  }
  // Without waiting: what was a regular file a moment ago may have been swapped for a FIFO.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) {
    problem = Reason();
    return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  }
  struct stat info {};
  // Asks the open descriptor, which cannot be swapped the way a path can. The kind is left empty
  // here, so the message only says that it is not a regular file.
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = NotRegularProblem({});
    close(file);
    return FileRead::Failed;
  }
  char buffer[4096];
  FileRead result = FileRead::Read;
  while (true) {
    const ssize_t count = read(file, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      problem = Reason();
      result = FileRead::Failed;
      break;
    }
    // Tested before appending, so `text` never grows past the limit; a file of exactly that size
    // is still accepted. On TooLarge `text` holds only the beginning and must not be parsed as the
    // store.
    if (text.size() + static_cast<size_t>(count) > kMaxStoreFileBytes) {
      problem = "it is larger than " + std::to_string(kMaxStoreFileBytes / 1024) + " KiB";
      result = FileRead::TooLarge;
      break;
    }
    text.append(buffer, static_cast<size_t>(count));
  }
  close(file);
  return result;
}

bool ReplaceWholeFile(const std::string& path, std::string_view text, std::string& problem) {
  const std::optional<std::string> fresh = WriteTemporary(path, text, problem);
  if (!fresh) return false;
  // Until this rename succeeds the old file is untouched, and a failure removes only the temporary
  // one.
  if (std::rename(fresh->c_str(), path.c_str()) != 0) {
    problem = Reason();
    std::remove(fresh->c_str());
    return false;
  }
  return true;
}

// Finds out by creating and removing an empty file, which also notices a read-only file system,
// where permission bits alone would not tell. The store file is not touched.
bool FolderTakesFiles(const std::string& path, std::string& problem) {
  std::string why;
  const std::optional<std::string> probe = WriteTemporary(path, "", why);
  if (!probe) {
    problem = "its folder \"" + FolderOf(path) + "\" cannot be written: " + why;
    return false;
  }
  std::remove(probe->c_str());
  return true;
}

void RemoveOldTemporaryFiles(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + kTemporaryMark;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The name must go on after the mark: for "prefs", "prefs.new-1f" matches while "prefs.new-"
    // and "prefs" do not.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string leftover = folder;
    leftover += '/';
    leftover += name;
    struct stat info {};
    if (lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A young file may belong to a run that is writing right now. At 60 seconds it still stays, at
    // 61 it goes; a time in the future gives a negative age and keeps it.
    if (now - info.st_mtime > kLeftoverAgeSeconds) std::remove(leftover.c_str());
  }
  closedir(dir);
}

bool CreateFoldersFor(const std::string& path, std::string& problem) {
  // Starting at 1 skips the root's slash. "/a/b/prefs" makes "/a" and then "/a/b", parents first
  // as mkdir requires; a bare "prefs" makes nothing.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // EEXIST is the usual case of a folder already there. It also covers a plain file of that
    // name, which then makes the next mkdir or the later file access fail.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      problem = "its folder " + folder + " cannot be created: " + Reason();
      return false;
    }
  }
  return true;
}

}  // namespace twofold
