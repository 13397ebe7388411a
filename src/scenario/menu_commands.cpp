/*
 * Adds the commands that report menu state, trace sounds and ad calls, and finish ad loads. Attach
 * hooks the platform's ad and audio recordings to this object; the hooks stay in place and print
 * only while `trace_` holds a function. The commands look at `platform_` when they run, so they
 * can be added before Attach is called.
 */
#include "scenario/menu_commands.h"

#include <cstdio>
#include <string>

#include "fixtures/board_fixtures.h"
#include "sound/sounds.h"

namespace twofold {

namespace {

// %g drops trailing zeros: 1.0f prints as 1 and 0.5f as 0.5.
std::string TimeScaleText(float scale) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
  return text;
}

// Lists active panels in the fixed order of the array, so home and game over together give
// "home,gameover". No board and no active panel both give "none".
std::string ShownPanels(Engine& engine) {
  const BoardController* board = FindBoard(engine);
  if (board == nullptr) return "none";
  const std::pair<const Ref<SceneObject>*, const char*> panels[] = {
      {&board->homePanel, "home"}, {&board->resetPanel, "reset"}, {&board->gameOverPanel, "gameover"}};
  std::string shown;
  for (const auto& [panel, name] : panels) {
    const SceneObject* object = panel->Get();
    if (object == nullptr || !object->IsActive()) continue;
    if (!shown.empty()) shown += ",";
    shown += name;
  }
  return shown.empty() ? "none" : shown;
}

ScriptAction Status(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!args.empty()) {
    error = "expected status";
    return {};
  }
  return [](ScriptContext& context) {
    Engine& engine = context.host.GetEngine();
    context.print("timescale=" + TimeScaleText(engine.TimeScale()) + " panels=" + ShownPanels(engine) +
                  " sound=" + (SoundIsOn() ? "on" : "off"));
    return StepResult::Continue();
  };
}

}  // namespace

void MenuScript::Attach(HeadlessPlatform& platform, bool offline) {
  platform_ = &platform;
  offline_ = offline;
  // Both callbacks capture `this`, so this object must stay at its address for as long as the
  // platform may call them.
  platform.Ads().onTrace = [this](std::string_view call) { OnAdCall(call); };
  platform.Audio().onPlay = [this](const struct RecordingAudio::Play& play) {
    if (trace_) trace_("sound: " + play.clip + (play.muted ? " (muted)" : ""));
  };
}

void MenuScript::OnAdCall(std::string_view call) {
  if (trace_) trace_("ad: " + std::string(call));
  // The load has begun when its call is traced; offline it ends at once, without an ad.
  if (offline_ && call.starts_with("load-")) platform_->Ads().CompletePendingLoads(false);
}

void MenuScript::AddCommands(CommandTable& commands) {
  commands.Add("status", Status);
  commands.Add("trace", [this](const ScriptArgs& args, const ScriptEnvironment&, std::string& error) -> ScriptAction {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
      error = "expected trace on or trace off";
      return {};
    }
    const bool on = args[0] == "on";
    return [this, on](ScriptContext& context) {
      if (platform_ == nullptr) return StepResult::Fail("trace: this run records no sounds or ad calls");
      // Keeps a copy of the print function beyond this step; `off` stores an empty one, which the
      // hooks test for.
      trace_ = on ? context.print : std::function<void(std::string_view)>();
      return StepResult::Continue();
    };
  });
  commands.Add("ads", [this](const ScriptArgs& args, const ScriptEnvironment&, std::string& error) -> ScriptAction {
    if (args.size() != 1 || (args[0] != "loaded" && args[0] != "failed")) {
      error = "expected ads loaded or ads failed";
      return {};
    }
    const bool loaded = args[0] == "loaded";
    return [this, loaded](ScriptContext&) {
      if (platform_ == nullptr) return StepResult::Fail("ads: only a headless run has scripted ad loads");
      // Acts on the loads pending at this moment, so the command belongs after the step that
      // starts them.
      platform_->Ads().CompletePendingLoads(loaded);
      return StepResult::Continue();
    };
  });
}

}  // namespace twofold
