#pragma once

// Floats as the run's snapshot spells them: nine significant digits, the shortest spelling that
// always gives the same float back, in the "%.9g" form ("0.25", "1e+10", "-0"). Done here with a
// few exact big-number steps instead of the C library's formatter and scanner, whose code would
// be most of what the browser's module downloads for a handful of numbers.

#include <optional>
#include <string>
#include <string_view>

namespace twofold {

// "%.9g" of a finite float, correctly rounded (ties to even).
std::string DecimalText(float value);

// [-]DIGITS[.DIGITS][e[+|-]DIGITS] read as the nearest float (ties to even), or nothing for any
// other text (spaces, '+', hex, "inf", ".5"), for a text longer than a snapshot's value (160
// characters) and for a value too large for a float. A value too small for one reads as 0.
std::optional<float> ReadDecimal(std::string_view text);

}  // namespace twofold
