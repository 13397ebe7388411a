/*
 * Reaches the engine through the owning object, and creates the component's TaskRunner on the
 * first call to Tasks.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/frame_task.h"
#include "platform/scene_object.h"

namespace twofold {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }

TaskRunner& Component::Tasks() {
  if (!tasks_) tasks_ = std::make_unique<TaskRunner>(GetEngine().Scheduler());
  return *tasks_;
}

}  // namespace twofold
