#pragma once

#include <string_view>

namespace twofold {

// The developer log: one line at a time.
class DevLog {
 public:
  virtual ~DevLog() = default;
  virtual void Line(std::string_view line) = 0;
};

}  // namespace twofold
