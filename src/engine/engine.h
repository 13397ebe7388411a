#pragma once

// The engine core: owns the scene graph, runs the frame, loads scenes and templates by name.
//   Services       - what the backend provides
//   Engine         - objects, frame loop, scenes, resources, input and time

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/scene_object.h"
#include "engine/services/advertising.h"
#include "engine/services/application.h"
#include "engine/services/audio.h"
#include "engine/services/input.h"
#include "engine/services/log.h"
#include "engine/services/preferences.h"
#include "engine/services/random.h"
#include "engine/speech.h"
#include "engine/task_scheduler.h"

namespace twofold {

struct Services {
  Preferences* preferences = nullptr;
  AudioOutput* audio = nullptr;
  RandomGenerator* random = nullptr;
  DevLog* log = nullptr;
  AppControl* app = nullptr;
  AdSdk* ads = nullptr;
};

using SceneBuilder = std::function<void(Engine&)>;
// Fills a fresh template instance: components and children on `root`.
using TemplateBuilder = std::function<void(SceneObject& root)>;
// Makes the builder for a template name on demand; an empty builder means no such template.
using TemplateRule = std::function<TemplateBuilder(std::string_view name)>;

class Engine {
 public:
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Preferences& Prefs() const { return *services_.preferences; }
  AudioOutput& Audio() const { return *services_.audio; }
  RandomGenerator& Random() const { return *services_.random; }
  DevLog& Log() const { return *services_.log; }
  AppControl& App() const { return *services_.app; }
  AdSdk& Ads() const { return *services_.ads; }
  // Reads as empty once this engine is gone, so per-process state can tell whether the engine
  // that used it still lives (see EngineClaim).
  Ref<Handled> Presence() { return Ref<Handled>(&presence_); }

  // Objects. A new object is a root unless a parent is given.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void DestroyNow(SceneObject& object);
  void DestroyAtEndOfFrame(SceneObject& object);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject* Root(int index) const { return roots_[static_cast<size_t>(index)].get(); }
  // First object of that name, depth first in scene order.
  SceneObject* Find(std::string_view name) const;
  // The shown button bound to `operation` that a player could press now, or empty.
  Ref<Button> FindShownButton(std::string_view operation) const;

  // The frame. `realSeconds` is the real time since the previous frame.
  void RunFrame(float realSeconds);
  bool InFrame() const { return inFrame_; }
  // Real time since the previous frame times the time scale, fixed for the whole frame.
  float FrameTime() const { return frameTime_; }
  float TimeScale() const { return timeScale_; }
  // At zero the loop may sleep while frame tasks wait: a task must move nothing but by FrameTime().
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // The player asked for less motion (a phone's reduced-motion setting, passed on by the backend
  // at start): looks that only decorate, such as a panel fading in, appear at once instead. The
  // game's own animations, which its rules time, are not affected.
  bool ReducedMotion() const { return reducedMotion_; }
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  // Input of the next frame (or of this one, during the frame).
  void SetInput(const InputSnapshot& input) { input_ = input; }
  const InputSnapshot& Input() const { return input_; }
  // The handler runs in the button phase of the next frame (of this one if it has not come yet).
  void QueuePress(Ref<Button> button) { presses_.push_back(button); }
  TaskScheduler& Scheduler() { return scheduler_; }
  // Texts for a screen reader; the read-out is emptied by every scene load.
  Speech& Spoken() { return speech_; }

  // Settled points: the game marks one whenever the run comes to a state worth keeping. The
  // backend calls AfterFrame once a frame is over and on screen; it runs the listener once for all
  // the marks made since the last call, so whatever keeps the run is written after the frame,
  // never inside it, and at most once per settled point.
  void MarkSettledPoint() { settledPointMarked_ = true; }
  bool SettledPointMarked() const { return settledPointMarked_; }
  void SetSettledPointListener(std::function<void()> listener) { settledPointListener_ = std::move(listener); }
  void AfterFrame();

  // Scenes. A load takes effect after the current frame, or at the start of the next frame when
  // asked for between frames. An unknown name is reported and changes nothing.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  bool LoadScene(std::string_view name);
  // Between frames only: the load takes effect before this returns (a restored run builds its
  // scene and then sets it as it was, before the scene's first frame).
  bool LoadSceneNow(std::string_view name);
  const std::string& CurrentScene() const { return currentScene_; }
  bool SceneLoadPending() const { return !pendingScene_.empty(); }

  // Resources.
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  void SetTemplateRule(TemplateRule rule) { templateRule_ = std::move(rule); }
  bool HasTemplate(std::string_view name) const;
  // A fresh instance at `worldPosition`, attached to `parent` keeping that position; empty when
  // there is no template of that name.
  Ref<SceneObject> Instantiate(std::string_view name, Vec3 worldPosition, SceneObject* parent);

 private:
  friend class SceneObject;
  void ComponentAdded(Component& component);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  TemplateBuilder FindTemplate(std::string_view name) const;
  void ApplySceneLoad();
  void CollectEveryFrame(SceneObject& object);
  void RunFirstFrameCalls();
  void RunEveryFrameCalls();
  void RunButtonHandlers();
  void RunDeferredDestructions();
  std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* parent);

  Services services_;
  Handled presence_;
  TaskScheduler scheduler_;
  std::vector<std::unique_ptr<SceneObject>> roots_;

  InputSnapshot input_;
  float timeScale_ = 1.0f;
  float frameTime_ = 0.0f;
  bool reducedMotion_ = false;
  Speech speech_;
  uint64_t showings_ = 0;  // objects switched from hidden to shown, for SceneObject::ShownOrder
  bool inFrame_ = false;
  bool settledPointMarked_ = false;
  std::function<void()> settledPointListener_;

  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingCreation_;
  std::vector<Ref<Component>> pendingFirstFrame_;
  std::vector<Ref<Component>> scratch_;
  std::vector<Ref<Button>> presses_;
  std::vector<Ref<SceneObject>> pendingDestruction_;

  // Ordered maps: a few names each, and the hash table's code would be more of the browser's module.
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string currentScene_;
  std::string pendingScene_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  TemplateRule templateRule_;
};

}  // namespace twofold
