#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace twofold {

// Decimals written [-]DIGITS[.DIGITS][(e|E)[+|-]DIGITS] or [-].DIGITS[...]: finite and not so
// small that they would read as zero. No sign '+', no spaces, no hex, "inf" or "nan". The same
// text gives the same number on every build, the WebAssembly one included.
std::optional<float> ParseDecimalFloat(std::string_view word);
std::optional<double> ParseDecimalDouble(std::string_view word);

// A number that is the entire word ("12" yes; "12x", " 12", "+12" and "" no). Whole numbers are
// in base 10 with an optional '-' for signed types; decimals as ParseDecimalFloat says.
template <class Number>
std::optional<Number> ParseWholeWord(std::string_view word) {
  if constexpr (std::is_same_v<Number, float>) {
    return ParseDecimalFloat(word);
  } else if constexpr (std::is_same_v<Number, double>) {
    return ParseDecimalDouble(word);
  } else {
    static_assert(std::is_integral_v<Number>, "ParseWholeWord reads whole numbers, float and double");
    Number value{};
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || stop != end || word.empty()) return std::nullopt;
    return value;
  }
}

}  // namespace twofold
