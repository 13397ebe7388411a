#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twofold {

// Whole-file reads and replacements of a small file, on the C library and POSIX calls alone so
// that they work the same on every build, WebAssembly included.

// The most a store file may hold; a larger one is no store file.
inline constexpr size_t kMaxStoreFileBytes = 64 * 1024;

// `path` with every symbolic link along the final name followed, so the store replaces the
// link's target and never the link. Empty with `problem` set for a loop of links.
std::optional<std::string> FollowLinks(const std::string& path, std::string& problem);

enum class FileRead { Read, Missing, Failed, TooLarge };
// Reads the whole file at `path` into `text`, at most kMaxStoreFileBytes; only a regular file is
// opened, without waiting on it. `problem` says why when it is not Read.
FileRead ReadWholeFile(const std::string& path, std::string& text, std::string& problem);

// Writes `text` to a temporary file of its own beside `path`, "<path>.new-<random>", and renames it
// over `path`, so a reader, or the next run after a crash, finds either the old file or the new
// one, never a part, and two runs never write into one temporary file.
bool ReplaceWholeFile(const std::string& path, std::string_view text, std::string& problem);

// Whether a file can be created beside `path`: writes and removes a temporary file of its own.
bool FolderTakesFiles(const std::string& path, std::string& problem);

// Removes the temporary files beside `path` that a killed run left, once older than a minute.
void RemoveOldTemporaryFiles(const std::string& path);

// Creates the folders above `path` that are missing.
bool CreateFoldersFor(const std::string& path, std::string& problem);

}  // namespace twofold
