#include "engine/stored_number.h"

#include <string>

namespace twofold {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Large enough that an exponent beyond it puts any digit far outside 32 bits, small enough that
// adding the digit count cannot overflow.
constexpr long kExponentCap = 100000;

}  // namespace

std::optional<int32_t> StoredFloor(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  // The digits without the point, and where the point stands among them.
  std::string digits;
  long pointAt = -1;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      digits += text[at];
    } else if (text[at] == '.' && pointAt < 0) {
      pointAt = static_cast<long>(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  if (pointAt < 0) pointAt = static_cast<long>(digits.size());

  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    long exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[at] - '0');
    }
    pointAt += negativeExponent ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;

  // value = 0.digits * 10^pointAt: the whole part is the digits before the point.
  int64_t whole = 0;
  bool fraction = false;
  for (long i = 0; i < static_cast<long>(digits.size()); ++i) {
    const int digit = digits[static_cast<size_t>(i)] - '0';
    if (i < pointAt) {
      whole = whole * 10 + digit;
      if (whole > int64_t{1} << 32) return std::nullopt;
    } else if (digit != 0) {
      fraction = true;
    }
  }
  for (long i = static_cast<long>(digits.size()); i < pointAt && whole != 0; ++i) {
    whole *= 10;
    if (whole > int64_t{1} << 32) return std::nullopt;
  }
  if (negative) whole = -whole - (fraction ? 1 : 0);
  if (whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(whole);
}

}  // namespace twofold
