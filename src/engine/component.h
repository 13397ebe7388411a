#pragma once

#include <memory>

#include "engine/frame_task.h"
#include "engine/ref.h"

namespace twofold {

class Engine;
class SceneObject;

// Behaviour attached to a scene object. The engine calls, over the object's life: OnCreate once
// (when its scene is built or its template instantiated, after the whole tree is wired),
// OnFirstFrame once at the start of its first frame, then EveryFrame once per frame.
class Component : public Handled {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Engine& GetEngine() const;
  // Frame tasks owned by this component; they end with it.
  TaskRunner& Tasks();

 protected:
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void EveryFrame() {}

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  std::unique_ptr<TaskRunner> tasks_;
  bool created_ = false;
  bool started_ = false;
};

}  // namespace twofold
