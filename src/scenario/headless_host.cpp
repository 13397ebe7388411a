/*
 * Hands the listener to the platform's log, replacing any earlier one.
 */
#include "scenario/headless_host.h"

namespace twofold {

void HeadlessHost::SetLogListener(std::function<void(std::string_view)> listener) {
  platform_->Log().onLine = std::move(listener);
}

}  // namespace twofold
