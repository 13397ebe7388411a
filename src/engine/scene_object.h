#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vec2.h"

namespace twofold {

class Engine;

// A node of the scene graph. The engine owns every object: roots belong to the engine, children to
// their parent. Game code holds Ref<SceneObject>, never an owning pointer.
class SceneObject final : public Handled {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }
  Ref<SceneObject> Self() { return Ref<SceneObject>(this); }

  // Hierarchy. Children are listed in attachment order.
  SceneObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const { return children_[static_cast<size_t>(index)].get(); }
  // Moves this object under `parent` (nullptr: to the scene's roots), keeping its world position
  // when asked, otherwise its local position.
  void AttachTo(SceneObject* parent, bool keepWorldPosition);
  // Creates an empty child at local position (0, 0, 0).
  SceneObject& CreateChild(std::string name);

  // Placement. World position follows from the parents' positions and scales (no rotation).
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { localPosition_ = position; }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 scale) { localScale_ = scale; }
  Vec3 WorldPosition() const;
  Vec2 WorldScale() const;
  void SetWorldPosition(Vec3 position);

  // Shown flag of this object alone, and whether it and all its parents are shown.
  bool IsActive() const { return active_; }
  void SetActive(bool active);
  bool IsActiveInHierarchy() const;
  // When this object last went from hidden to shown, counted across the engine: a later showing
  // has a greater number; 0 if it never has.
  uint64_t ShownOrder() const { return shownOrder_; }

  // Only roots can survive a scene load; marking a child marks nothing.
  void KeepAcrossSceneLoads() { survivesSceneLoad_ = true; }
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }

  // Set once a deferred destruction is requested; such an object gets no further engine calls but
  // stays in place and reads as present until the end of the frame.
  bool IsMarkedForDestruction() const { return markedForDestruction_; }

  // Inside a scene build the component's creation call waits for the end of the build; outside one
  // it runs before Add returns, and it may destroy this very object at once (a second sound or ad
  // manager added outside a scene build removes itself). The returned reference must then not be
  // used: a Ref to the object taken before the call tells whether it is still there.
  template <class T, class... Args>
  T& Add(Args&&... args);
  template <class T>
  T* Get() const;
  template <class T>
  Ref<T> GetRef() const {
    return Ref<T>(Get<T>());
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component& ComponentAt(int index) const { return *components_[static_cast<size_t>(index)]; }

 private:
  friend class Engine;
  void AddComponent(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> DetachFromParent();
  void MarkForDestruction();

  Engine* engine_;
  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Vec2 localScale_{1.0f, 1.0f};
  bool active_ = true;
  uint64_t shownOrder_ = 0;
  bool survivesSceneLoad_ = false;
  bool markedForDestruction_ = false;
};

// Shows or hides the object of `object` if it still lives; nothing otherwise.
inline void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.Get()) target->SetActive(shown);
}

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added to a scene object");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  AddComponent(std::move(component));
  return added;
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

}  // namespace twofold
