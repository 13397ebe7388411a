/*
 * Places, shows, re-parents and tears down the nodes of the scene tree. World position and scale
 * are worked out on each request by walking up the parents, so a change to a parent reaches its
 * whole subtree with nothing to refresh. Ownership sits in the sibling lists the engine hands out
 * for a parent, null meaning the roots; re-parenting moves the owning pointer from one list to
 * another.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/engine.h"

namespace twofold {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components, so a component never outlives objects it may refer to
  // through raw parent pointers.
  children_.clear();
  components_.clear();
}

// With a parent at x 10 and scale 2, local x 3 gives world x 16. Depth is only added, never
// scaled.
Vec3 SceneObject::WorldPosition() const {
  if (parent_ == nullptr) return localPosition_;
  Vec3 origin = parent_->WorldPosition();
  Vec2 scale = parent_->WorldScale();
  return {origin.x + localPosition_.x * scale.x, origin.y + localPosition_.y * scale.y, origin.z + localPosition_.z};
}

Vec2 SceneObject::WorldScale() const {
  if (parent_ == nullptr) return localScale_;
  Vec2 scale = parent_->WorldScale();
  return {scale.x * localScale_.x, scale.y * localScale_.y};
}

void SceneObject::SetWorldPosition(Vec3 position) {
  if (parent_ == nullptr) {
    localPosition_ = position;
    return;
  }
  Vec3 origin = parent_->WorldPosition();
  Vec2 scale = parent_->WorldScale();
  // A parent scaled to nothing has no inverse; keep the offset unscaled rather than divide by 0.
  float sx = scale.x != 0.0f ? scale.x : 1.0f;
  float sy = scale.y != 0.0f ? scale.y : 1.0f;
  localPosition_ = {(position.x - origin.x) / sx, (position.y - origin.y) / sy, position.z - origin.z};
}

void SceneObject::SetActive(bool active) {
  // Showing an object already shown keeps its number, so it does not pass ones shown after it.
  if (active && !active_) shownOrder_ = ++engine_->showings_;
  active_ = active;
}

bool SceneObject::IsActiveInHierarchy() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (!object->active_) return false;
  }
  return true;
}

SceneObject& SceneObject::CreateChild(std::string name) { return engine_->CreateObject(std::move(name), this); }

// The caller receives sole ownership: dropping the result destroys this object.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& siblings = engine_->SiblingsOf(parent_);
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  TWOFOLD_CHECK(found != siblings.end(), "scene object is missing from its parent's children");
  std::unique_ptr<SceneObject> self = std::move(*found);
  siblings.erase(found);
  parent_ = nullptr;
  return self;
}

void SceneObject::AttachTo(SceneObject* parent, bool keepWorldPosition) {
  // Starts at the new parent itself, so self-attachment is caught too; a cycle would make the
  // upward walks endless.
  for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
    TWOFOLD_CHECK(p != this, "attached a scene object under itself or one of its children");
  }
  TWOFOLD_CHECK(parent == nullptr || parent->engine_ == engine_, "attached a scene object to another engine's object");
  // Must be read before detaching, which clears the parent link it depends on.
  Vec3 world = WorldPosition();
  std::unique_ptr<SceneObject> self = DetachFromParent();
  parent_ = parent;
  engine_->SiblingsOf(parent).push_back(std::move(self));
  if (keepWorldPosition) SetWorldPosition(world);
}

void SceneObject::AddComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  // Comes last because the call may destroy this object; no member may be touched afterwards.
  engine_->ComponentAdded(added);
}

void SceneObject::MarkForDestruction() {
  markedForDestruction_ = true;
  for (auto& child : children_) child->MarkForDestruction();
}

}  // namespace twofold
