/*
 * Reaches the engine through the owning object, which must be set first, and builds the task
 * runner on the first call of Tasks.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/frame_task.h"
#include "engine/scene_object.h"

namespace twofold {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }

TaskRunner& Component::Tasks() {
  if (!tasks_) tasks_ = std::make_unique<TaskRunner>(GetEngine().Scheduler());
  return *tasks_;
}

}  // namespace twofold
