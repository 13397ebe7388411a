#pragma once

#include <string>
#include <string_view>

namespace twofold {

// `text` in double quotes, for messages that name a file, a key or a word of a script.
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace twofold
