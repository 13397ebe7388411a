#pragma once

#include "engine/check.h"
#include "engine/engine.h"
#include "engine/ref.h"

namespace twofold {

// Per-process state that one live engine at a time may use, such as a board size's grid, which
// the game keeps across scene loads. Engines one after another may share it; two at once may not,
// since the second would read and overwrite the first one's objects.
class EngineClaim {
 public:
  // Notes `engine` as the user; stops the program with `misuse` while another engine still lives
  // that took it.
  void Take(Engine& engine, const char* misuse) {
    const Handled* holder = holder_.Get();
    TWOFOLD_CHECK(holder == nullptr || holder == engine.Presence().Get(), misuse);
    holder_ = engine.Presence();
  }

 private:
  Ref<Handled> holder_;
};

}  // namespace twofold
