/*
 * Cuts the word to kExcerptLength bytes first and escapes it afterwards, so the limit counts input
 * bytes, not output: 40 bytes that each become \xNN give 160 characters between the quotes.
 */
#include "scenario/quoted_excerpt.h"

namespace twofold {

std::string QuotedExcerpt(std::string_view word) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool cut = word.size() > kExcerptLength;
  if (cut) word = word.substr(0, kExcerptLength);
  std::string text = "\"";
  for (const char c : word) {
    // The unsigned copy keeps the range test and the kHex indexes non-negative where char is
    // signed: 0xe9 gives indexes 14 and 9, written \xe9.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\r':
        text += "\\r";
        break;
      default:
        if (byte < 0x20 || byte >= 0x7f) {
          text += "\\x";
          text += kHex[byte >> 4];
          text += kHex[byte & 0xf];
        } else {
          text += c;
        }
    }
  }
  text += cut ? "\"..." : "\"";
  return text;
}

}  // namespace twofold
