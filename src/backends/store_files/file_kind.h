#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace twofold {

// What stands at `path` when it is neither a regular file nor missing ("a folder", "a device", or
// "" for anything else: a FIFO, a socket), following symbolic links; empty for a regular file or
// nothing at all. Looked at without opening it, so a FIFO cannot stop the game.
std::optional<std::string> NotARegularFile(const std::string& path);

// The problem to report for such a path: "it is a folder, not a regular file".
std::string NotRegularProblem(const std::string& kind);

// The same for the store file and the files a store keeps beside it ("<path><suffix>"): the problem
// to report, or empty when every one of them is a regular file or missing.
std::optional<std::string> StoreFilesNotRegular(const std::string& path, std::span<const std::string_view> beside = {});

}  // namespace twofold
