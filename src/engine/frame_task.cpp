#include "engine/frame_task.h"

#include <algorithm>

#include "engine/task_scheduler.h"

namespace twofold {

FrameTask& FrameTask::operator=(FrameTask&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

FrameTask::~FrameTask() {
  // A task that was never started still owns its frame.
  if (handle_) handle_.destroy();
}

void NextFrameAwaiter::await_suspend(FrameTask::Handle waiting) const {
  waiting.promise().scheduler->WaitForNextFrame(waiting.promise().id);
}

bool TaskAwaiter::await_suspend(FrameTask::Handle waiting) const {
  return waiting.promise().scheduler->WaitForTask(waiting.promise().id, target_);
}

TaskId TaskRunner::Start(FrameTask task) {
  std::erase_if(tasks_, [this](TaskId id) { return !scheduler_->IsAlive(id); });
  // Noted before the first step runs: that step may already start further tasks of this runner.
  TaskId id = scheduler_->Start(std::move(task));
  tasks_.push_back(id);
  return id;
}

bool TaskRunner::IsRunning(TaskId task) const {
  return std::find(tasks_.begin(), tasks_.end(), task) != tasks_.end() && scheduler_->IsAlive(task);
}

void TaskRunner::StopAll() {
  std::vector<TaskId> tasks;
  tasks.swap(tasks_);
  for (TaskId id : tasks) scheduler_->Stop(id);
}

}  // namespace twofold
