#pragma once

#include <optional>
#include <string>

namespace twofold {

// What stands at `path` when it is neither a regular file nor missing ("a folder", "a FIFO",
// "a device", ...), following symbolic links; empty for a regular file or nothing at all. Looked at
// without opening it, so a FIFO cannot stop the game.
std::optional<std::string> NotARegularFile(const std::string& path);

// The same for the store file and the journal files SQLite keeps beside it: the problem to report,
// or empty when every one of them is a regular file or missing.
std::optional<std::string> StoreFilesNotRegular(const std::string& path);

}  // namespace twofold
