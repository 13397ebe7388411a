#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twofold {

// Whole-file reads and replacements of a small file, on the C library alone so that they work the
// same on every build, WebAssembly included.

enum class FileRead { Read, Missing, Failed };
// Reads the whole file at `path` into `text`; `problem` says why when it is not Read.
FileRead ReadWholeFile(const std::string& path, std::string& text, std::string& problem);

// Writes `text` to "<path>.new" and renames it over `path`, so a reader, or the next run after a
// crash, finds either the old file or the new one, never a part.
bool ReplaceWholeFile(const std::string& path, std::string_view text, std::string& problem);

// Creates the folders above `path` that are missing.
bool CreateFoldersFor(const std::string& path, std::string& problem);

// Renames `path` to "<path>.corrupt-N" for the smallest N that names no file, replacing nothing.
// Returns the new name, or empty with `problem` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& problem);

}  // namespace twofold
