#pragma once

#include <string>
#include <string_view>

namespace twofold {

// Longest part of a word that an error message quotes.
inline constexpr size_t kExcerptLength = 40;

// `word` in double quotes for an error message: at most kExcerptLength bytes of it, then "..." when
// it is longer; quotes, backslashes and bytes that are not printable ASCII written as escapes
// (\", \\, \n, \t, \r, \xNN), so one message stays one short line whatever the input holds.
std::string QuotedExcerpt(std::string_view word);

}  // namespace twofold
