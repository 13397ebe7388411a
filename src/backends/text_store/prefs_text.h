#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twofold {

// The plain-file store's format: one "KEY VALUE" line per key, in the order the keys were first
// written. A key is printable and has no spaces; a value is the rest of its line, kept as it is
// so a value the game cannot read is never rewritten into something else.
struct PrefsLine {
  std::string key;
  std::string value;
};

// The lines of `text`, or empty with `problem` set when `text` is not such a file (a NUL byte, a
// control character, or a line that is not "KEY VALUE"). Blank lines and a final "\r" are dropped.
std::optional<std::vector<PrefsLine>> ParsePrefsText(std::string_view text, std::string& problem);
std::string FormatPrefsText(const std::vector<PrefsLine>& lines);

// Whether `key` can be written as a line's key.
bool IsStorableKey(std::string_view key);

}  // namespace twofold
