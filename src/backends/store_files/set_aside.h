#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace twofold {

// Moves a bad store file, and the files the store keeps beside it ("<path><suffix>") when present,
// to "<path>.corrupt-N" (with the same suffixes) for the smallest N that names no existing file.
// Only a regular file is set aside; nothing is ever replaced or deleted: the bytes stay as they
// were, for a person to look at. Returns the new name of the main file, or empty with `problem` set.
std::optional<std::string> SetAsideStoreFile(const std::string& path, std::span<const std::string_view> beside,
                                             std::string& problem);

}  // namespace twofold
