#pragma once

#include <functional>
#include <string_view>

#include "backends/headless/headless_platform.h"
#include "scenario/script.h"

namespace twofold {

// The commands of the menu, the sound manager and the ad manager:
//   status          - one line: timescale=T panels=LIST sound=on|off
//   trace on|off    - print "sound: CLIP" (" (muted)" when the player is muted) and "ad: CALL" as
//                     they happen
//   ads loaded|failed - finish the scripted ad loads still in flight
// `trace` and `ads` need the headless backend's recordings: attach it before the run.
class MenuScript {
 public:
  void AddCommands(CommandTable& commands);
  // With `offline` every ad load fails as it starts, as without network access.
  void Attach(HeadlessPlatform& platform, bool offline);

 private:
  void OnAdCall(std::string_view call);

  HeadlessPlatform* platform_ = nullptr;
  bool offline_ = false;
  std::function<void(std::string_view)> trace_;  // empty while tracing is off
};

}  // namespace twofold
