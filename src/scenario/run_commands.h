#pragma once

#include <optional>
#include <string>

#include "scenario/script.h"

namespace twofold {

// The commands that keep the run and bring it back, so a script can play, keep, restore and go on:
//   snapshot [print]  - takes the run's snapshot and keeps it (with print, also prints its lines,
//                       each after "snapshot: ")
//   restore           - restores the run kept last; as after `scene`, the restored scene's first
//                       frame comes with the next frame
class SnapshotScript {
 public:
  void AddCommands(CommandTable& commands);

 private:
  std::optional<std::string> kept_;
};

}  // namespace twofold
