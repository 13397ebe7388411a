#include "scenario/script_args.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace twofold {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `at`; tells whether one of them was not '0'.
size_t SkipDigits(std::string_view word, size_t at, bool& nonZero) {
  while (at < word.size() && IsDigit(word[at])) {
    if (word[at] != '0') nonZero = true;
    ++at;
  }
  return at;
}

// Whether `word` is a whole decimal of the form above; `nonZero` tells whether its digits before
// the exponent are not all zero.
bool IsDecimal(std::string_view word, bool& nonZero) {
  size_t at = 0;
  if (at < word.size() && word[at] == '-') ++at;
  const size_t wholeStart = at;
  at = SkipDigits(word, at, nonZero);
  size_t digits = at - wholeStart;
  if (at < word.size() && word[at] == '.') {
    const size_t fractionStart = ++at;
    at = SkipDigits(word, at, nonZero);
    digits += at - fractionStart;
  }
  if (digits == 0) return false;
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
    const size_t exponentStart = at;
    bool ignored = false;
    at = SkipDigits(word, at, ignored);
    if (at == exponentStart) return false;
  }
  return at == word.size();
}

// The conversion itself is the C library's, which rounds correctly on every build; the text was
// checked first because strtod alone also takes spaces, '+', hex and "inf". The game never sets
// a locale, so the decimal point is '.'.
template <class Number>
std::optional<Number> ParseDecimal(std::string_view word) {
  bool nonZero = false;
  if (!IsDecimal(word, nonZero)) return std::nullopt;
  const std::string text(word);
  Number value;
  if constexpr (std::is_same_v<Number, float>) {
    value = std::strtof(text.c_str(), nullptr);
  } else {
    value = std::strtod(text.c_str(), nullptr);
  }
  if (!std::isfinite(value) || (nonZero && value == 0)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> ParseDecimalFloat(std::string_view word) { return ParseDecimal<float>(word); }

std::optional<double> ParseDecimalDouble(std::string_view word) { return ParseDecimal<double>(word); }

}  // namespace twofold
