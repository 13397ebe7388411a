#pragma once

#include <optional>
#include <string>

namespace twofold {

// Moves a bad store file, and its -wal, -shm and -journal files when present, to
// "<path>.corrupt-N" (with the same suffixes) for the smallest N that names no existing file.
// Nothing is ever replaced or deleted: the bytes stay as they were, for a person to look at.
// Returns the new name of the main file, or empty with `problem` set.
std::optional<std::string> SetAside(const std::string& path, std::string* problem);

}  // namespace twofold
