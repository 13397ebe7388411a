#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace twofold {

// How every store reads a stored text as a best. A text that reads as a decimal number (spaces
// around it, a sign, a fraction, an exponent) whose value rounded down fits in 32 bits is that
// value rounded down: the floor the next best must beat. Anything else (no number, hex, infinity,
// NaN, or a number outside 32 bits after rounding down) is empty: unreadable.
std::optional<int32_t> StoredFloor(std::string_view text);

// Whether a raise to `value` replaces what is stored: the one place that says "never lower".
// `storedFloor` is empty when the stored value is missing or unreadable, which a raise replaces.
constexpr bool RaiseReplaces(std::optional<int32_t> storedFloor, int32_t value) {
  return !storedFloor || *storedFloor < value;
}

}  // namespace twofold
