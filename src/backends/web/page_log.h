#pragma once

#include "backends/web/page.h"
#include "engine/services/log.h"

namespace twofold {

// The game's developer log on the page's console, at its quietest level.
class PageLog final : public DevLog {
 public:
  explicit PageLog(Page& page) : page_(page) {}
  void Line(std::string_view line) override { page_.Log(Page::LogLevel::Developer, line); }

 private:
  Page& page_;
};

}  // namespace twofold
