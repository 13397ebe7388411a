#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace twofold {

// Whole-word number parsing for script arguments: the entire word must be the number.
std::optional<int64_t> ParseInteger(std::string_view word);
std::optional<uint64_t> ParseUnsigned(std::string_view word);
// Finite numbers only.
std::optional<float> ParseNumber(std::string_view word);

}  // namespace twofold
