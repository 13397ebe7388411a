/*
 * Converts between the store's text and its list of lines. Parsing is all or nothing: one bad line
 * rejects the whole text, so a caller never gets part of a file that it might then write back.
 */
#include "backends/text_store/prefs_text.h"

namespace twofold {

namespace {

// The cast matters where char is signed: byte 0xC3 from UTF-8 text would be -61 there and pass for
// a control character.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool HasNoControl(std::string_view text) {
  for (char c : text) {
    if (IsControl(c)) return false;
  }
  return true;
}

}  // namespace

bool IsStorableKey(std::string_view key) {
  return !key.empty() && HasNoControl(key) && key.find(' ') == std::string_view::npos;
}

std::optional<std::vector<PrefsLine>> ParsePrefsText(std::string_view text, std::string& problem) {
  std::vector<PrefsLine> lines;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t space = line.find(' ');
    // Only the first space splits, so "best 10 x" has the value "10 x". A leading space makes the
    // key empty and the line is refused, while "best " is accepted with an empty value.
    if (space == std::string_view::npos || !IsStorableKey(line.substr(0, space)) ||
        !HasNoControl(line.substr(space + 1))) {
      problem = "line " + std::to_string(number) + " is not KEY VALUE";
      return std::nullopt;
    }
    lines.push_back({std::string(line.substr(0, space)), std::string(line.substr(space + 1))});
  }
  return lines;
}

// Does not check its input; keys must already satisfy IsStorableKey for the result to parse back
// to the same lines.
std::string FormatPrefsText(const std::vector<PrefsLine>& lines) {
  std::string text;
  for (const PrefsLine& line : lines) {
    text += line.key;
    text += ' ';
    text += line.value;
    text += '\n';
  }
  return text;
}

}  // namespace twofold
