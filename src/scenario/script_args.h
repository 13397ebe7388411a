#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace twofold {

// A number that is the entire word ("12" yes; "12x", " 12" and "" no). Floats must be finite.
template <class Number>
std::optional<Number> ParseWholeWord(std::string_view word) {
  Number value{};
  const char* end = word.data() + word.size();
  auto [stop, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || stop != end || word.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace twofold
