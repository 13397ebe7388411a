/*
 * Runs the game in frames over a tree of objects the engine owns through its roots. A frame goes
 * through first-frame calls, every-frame calls, button handlers, tasks, deferred destructions and
 * then a waiting scene load. Work that game code asks for on the way goes into pending lists,
 * which each phase swaps out or copies before walking, so callbacks may add or destroy objects
 * freely. The lists hold Refs, which read as empty once their target is gone. Scenes and templates
 * are built between BeginBuild and EndBuild, which holds back creation calls until the tree is
 * complete.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/check.h"

namespace twofold {

Engine::Engine(Services services) : services_(services) {
  TWOFOLD_CHECK(
      services_.preferences && services_.audio && services_.random && services_.log && services_.app && services_.ads,
      "every engine service must be provided by the backend");
}

// Roots go one at a time, last first, while all other members are still alive for components to
// use.
Engine::~Engine() {
  // Components go before the scheduler, so their runners can still stop their tasks.
  while (!roots_.empty()) roots_.pop_back();
}

std::vector<std::unique_ptr<SceneObject>>& Engine::SiblingsOf(SceneObject* parent) {
  return parent == nullptr ? roots_ : parent->children_;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  // Stays valid after the move below: the pointer changes hands, the object does not move.
  SceneObject& created = *object;
  created.parent_ = parent;
  SiblingsOf(parent).push_back(std::move(object));
  return created;
}

void Engine::DestroyNow(SceneObject& object) {
  object.MarkForDestruction();
  // Ownership leaves the sibling list first, so the object is no longer in the tree while its
  // destructors run.
  std::unique_ptr<SceneObject> owned = object.DetachFromParent();
  owned.reset();
}

void Engine::DestroyAtEndOfFrame(SceneObject& object) {
  // The mark doubles as a guard against queueing an object twice.
  if (object.markedForDestruction_) return;
  object.MarkForDestruction();
  pendingDestruction_.push_back(object.Self());
}

namespace {
template <class Visit>
bool VisitDepthFirst(SceneObject& object, const Visit& visit) {
  // True ends the whole walk; false only rejects this object, and its children are still visited.
  if (visit(object)) return true;
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (VisitDepthFirst(*object.Child(i), visit)) return true;
  }
  return false;
}
}  // namespace

SceneObject* Engine::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  for (const auto& root : roots_) {
    if (VisitDepthFirst(*root, [&](SceneObject& object) {
          if (object.Name() != name) return false;
          found = &object;
          return true;
        }))
      break;
  }
  return found;
}

Ref<Button> Engine::FindShownButton(std::string_view operation) const {
  Ref<Button> found;
  for (const auto& root : roots_) {
    if (VisitDepthFirst(*root, [&](SceneObject& object) {
          // This does not skip the subtree, but children of a hidden object fail the same
          // hierarchy test themselves.
          if (object.IsMarkedForDestruction() || !object.IsActiveInHierarchy()) return false;
          Button* button = object.Get<Button>();
          if (button == nullptr || button->Operation() != operation) return false;
          found = Ref<Button>(button);
          return true;
        }))
      break;
  }
  return found;
}

void Engine::ComponentAdded(Component& component) {
  Ref<Component> ref(&component);
  pendingFirstFrame_.push_back(ref);
  // During a build OnCreate waits for the outermost EndBuild; otherwise it runs at once, before
  // this returns. The first-frame queue takes the component in both cases.
  if (buildDepth_ > 0) {
    pendingCreation_.push_back(ref);
  } else {
    component.created_ = true;
    component.OnCreate();
  }
}

void Engine::EndBuild() {
  TWOFOLD_CHECK(buildDepth_ > 0, "EndBuild without BeginBuild");
  // Builds nest: a scene builder that instantiates a template goes to depth 2, and the template's
  // EndBuild returns here at 1, leaving its creation calls to the scene's EndBuild.
  if (--buildDepth_ > 0) return;
  // Creation calls run once the whole tree is wired, in the order the components were added.
  // A creation call may build more; those calls follow in the same pass.
  while (!pendingCreation_.empty()) {
    // Walked as a local batch because OnCreate may instantiate a template, whose own EndBuild
    // reaches depth zero and drains `pendingCreation_` in the middle of this loop.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingCreation_);
    for (Ref<Component>& ref : batch) {
      Component* component = ref.Get();
      if (component == nullptr || component->Object().IsMarkedForDestruction()) continue;
      component->created_ = true;
      component->OnCreate();
    }
  }
}

void Engine::RunFrame(float realSeconds) {
  TWOFOLD_CHECK(!inFrame_, "RunFrame called from inside a frame");
  if (!pendingScene_.empty()) ApplySceneLoad();
  inFrame_ = true;
  frameTime_ = realSeconds * timeScale_;
  scheduler_.BeginFrame();

  // A best that another program kept out of the store gets one try per frame, never a wait.
  services_.preferences->RetryHeldWrites();
  // A component started here also gets its EveryFrame in this frame. One added during a later
  // phase waits for the next frame to start.
  RunFirstFrameCalls();
  RunEveryFrameCalls();
  RunButtonHandlers();
  scheduler_.RunFramePhase();
  RunDeferredDestructions();
  if (!pendingScene_.empty()) ApplySceneLoad();

  // Cleared so that a phase is not seen again in a frame for which the backend sets no input.
  input_ = InputSnapshot{};
  inFrame_ = false;
}

void Engine::AfterFrame() {
  TWOFOLD_CHECK(!inFrame_, "AfterFrame is for the backend, once the frame is over");
  if (!settledPointMarked_) return;
  // Reset before the listener runs, so a mark made by the listener itself is kept for the next
  // call.
  settledPointMarked_ = false;
  if (settledPointListener_) settledPointListener_();
}

void Engine::RunFirstFrameCalls() {
  scratch_.clear();
  // The swap leaves `pendingFirstFrame_` empty to collect hidden components again, and those added
  // by OnFirstFrame, without touching the list being walked.
  scratch_.swap(pendingFirstFrame_);
  for (Ref<Component>& ref : scratch_) {
    Component* component = ref.Get();
    if (component == nullptr || component->started_) continue;
    SceneObject& object = component->Object();
    if (object.IsMarkedForDestruction()) continue;
    // Hidden objects start in the first frame in which they are shown.
    if (!object.IsActiveInHierarchy()) {
      pendingFirstFrame_.push_back(ref);
      continue;
    }
    component->started_ = true;
    component->OnFirstFrame();
  }
  scratch_.clear();
}

void Engine::CollectEveryFrame(SceneObject& object) {
  // Returning here leaves out the whole subtree, so children need no check of their ancestors.
  if (!object.IsActive() || object.IsMarkedForDestruction()) return;
  for (auto& component : object.components_) {
    if (component->started_) scratch_.push_back(Ref<Component>(component.get()));
  }
  for (auto& child : object.children_) CollectEveryFrame(*child);
}

void Engine::RunEveryFrameCalls() {
  scratch_.clear();
  for (auto& root : roots_) CollectEveryFrame(*root);
  // Taken as a list first: a call may create or destroy objects.
  for (Ref<Component>& ref : scratch_) {
    Component* component = ref.Get();
    // Only destruction is checked again: an object hidden by an earlier call in this pass still
    // gets its own call this frame.
    if (component == nullptr || component->Object().IsMarkedForDestruction()) continue;
    component->EveryFrame();
  }
  scratch_.clear();
}

void Engine::RunButtonHandlers() {
  std::vector<Ref<Button>> presses;
  // A press queued by a handler lands in the emptied list and waits for the next frame.
  presses.swap(presses_);
  for (Ref<Button>& ref : presses) {
    Button* button = ref.Get();
    if (button == nullptr) continue;
    SceneObject& object = button->Object();
    // The button may have been hidden or marked since the press was queued, even earlier in this
    // frame.
    if (object.IsMarkedForDestruction() || !object.IsActiveInHierarchy()) continue;
    button->Press();
  }
}

void Engine::RunDeferredDestructions() {
  std::vector<Ref<SceneObject>> doomed;
  doomed.swap(pendingDestruction_);
  for (Ref<SceneObject>& ref : doomed) {
    // An object already destroyed along with its parent reads as empty here and is skipped.
    if (SceneObject* object = ref.Get()) DestroyNow(*object);
  }
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    std::fputs("twofold: no scene is registered under the name \"", stderr);
    std::fwrite(name.data(), 1, name.size(), stderr);
    std::fputs("\"; the current scene stays\n", stderr);
    return false;
  }
  // One slot, so the last request wins: asking for A and then B in one frame builds only B.
  pendingScene_ = std::string(name);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  TWOFOLD_CHECK(!inFrame_, "LoadSceneNow is for between frames; inside a frame a load waits for its end (LoadScene)");
  if (!LoadScene(name)) return false;
  ApplySceneLoad();
  return true;
}

void Engine::ApplySceneLoad() {
  std::string name;
  // Emptying the slot first lets a load requested by a destructor or the builder stay pending for
  // a later frame.
  name.swap(pendingScene_);
  RunDeferredDestructions();
  // Survivors keep their place ahead of the new scene's roots.
  std::vector<SceneObject*> leaving;
  // Gathered first because DestroyNow takes roots out of the list this loop walks.
  for (auto& root : roots_) {
    if (!root->SurvivesSceneLoad()) leaving.push_back(root.get());
  }
  for (SceneObject* object : leaving) DestroyNow(*object);
  // A press made in the old scene must not fire in the new one, not even on a surviving object's
  // button.
  presses_.clear();
  speech_.SetReadOut({});

  currentScene_ = name;
  BeginBuild();
  // LoadScene accepted the name only if registered, and scenes are never unregistered, so `at`
  // finds it.
  scenes_.at(name)(*this);
  EndBuild();
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
  templates_[std::move(name)] = std::move(builder);
}

TemplateBuilder Engine::FindTemplate(std::string_view name) const {
  auto found = templates_.find(name);
  // A registered template takes precedence over the rule, which is asked anew on each lookup.
  if (found != templates_.end()) return found->second;
  return templateRule_ ? templateRule_(name) : TemplateBuilder{};
}

bool Engine::HasTemplate(std::string_view name) const { return static_cast<bool>(FindTemplate(name)); }

Ref<SceneObject> Engine::Instantiate(std::string_view name, Vec3 worldPosition, SceneObject* parent) {
  TemplateBuilder builder = FindTemplate(name);
  if (!builder) return {};
  SceneObject& object = CreateObject(std::string(name));
  object.SetLocalPosition(worldPosition);
  BeginBuild();
  builder(object);
  // Attached after the builder but inside the build, so OnCreate already sees the final parent and
  // position.
  if (parent != nullptr) object.AttachTo(parent, /*keepWorldPosition=*/true);
  // Taken before EndBuild, whose creation calls may destroy the object; the caller then gets an
  // empty Ref.
  Ref<SceneObject> ref = object.Self();
  EndBuild();
  return ref;
}

}  // namespace twofold
