#include "scenario/script_args.h"

#include <charconv>
#include <cmath>

namespace twofold {

std::optional<int64_t> ParseInteger(std::string_view word) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
  return value;
}

std::optional<uint64_t> ParseUnsigned(std::string_view word) {
  uint64_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
  return value;
}

std::optional<float> ParseNumber(std::string_view word) {
  float value = 0.0f;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || word.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace twofold
