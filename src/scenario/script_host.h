#pragma once

#include <functional>
#include <string_view>

#include "engine/engine.h"
#include "engine/services/input.h"
#include "engine/vec2.h"

namespace twofold {

// What a scenario script drives: a backend that runs the engine one frame at a time with scripted
// input. HeadlessHost runs scripts on the headless backend, SdlScriptHost (scenario/window/) in
// the desktop window.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  virtual Engine& GetEngine() = 0;
  // Real seconds that each following frame lasts.
  virtual void SetFrameTime(float seconds) = 0;
  // The first touch of the next frame only, at `point` in script units: the reference canvas's
  // units (540 by 960, origin at the bottom-left corner, y up), which every host maps onto its
  // screen the way the interface is drawn there, so one script means the same on every backend
  // and window size. Where the screen is the reference canvas (headless), they are its pixels.
  virtual void Touch(TouchPhase phase, Vec2 point) = 0;
  // Escape goes down in the next frame.
  virtual void Escape() = 0;
  // Presses, in the next frame, the shown button bound to `operation`; false when there is none.
  virtual bool Press(std::string_view operation) = 0;
  virtual void RunFrame() = 0;
  // Called with every developer log line as it is written.
  virtual void SetLogListener(std::function<void(std::string_view)> listener) = 0;
  // The game asked to quit (Escape in the menu): the run ends after the current command.
  virtual bool QuitRequested() { return false; }
};

}  // namespace twofold
