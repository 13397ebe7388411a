#pragma once

#include <cstdint>
#include <vector>

#include "engine/frame_task.h"

namespace twofold {

// Owns the frames of all started tasks and resumes them in the engine's task phase.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  TaskId Start(FrameTask task);
  bool IsAlive(TaskId task) const;
  // Ends a task without further steps. A task stopped while its own step runs is freed as soon
  // as that step suspends.
  void Stop(TaskId task);

  // Marks the start of a frame: the tasks waiting for the next frame now are the ones this frame's
  // task phase steps. Tasks that begin to wait later in the frame (in its per-frame calls, button
  // handlers or task phase) go on in the frame after.
  void BeginFrame();
  // One step for every task that was waiting for the next frame when the frame began, in start
  // order.
  void RunFramePhase();
  bool HasWaitingTasks() const { return !frameWaiters_.empty() || !due_.empty(); }
  int LiveCount() const { return liveCount_; }

 private:
  friend class NextFrameAwaiter;
  friend class TaskAwaiter;

  enum class State : uint8_t { Free, Running, WaitingFrame, WaitingTask };
  struct Record {
    FrameTask::Handle handle;
    uint32_t generation = 1;
    uint64_t serial = 0;
    State state = State::Free;
    bool stopped = false;
    std::vector<TaskId> waiters;
  };

  Record* Find(TaskId task);
  const Record* Find(TaskId task) const;
  void Step(TaskId task);
  void End(TaskId task);
  void WaitForNextFrame(TaskId task);
  bool WaitForTask(TaskId waiting, TaskId target);

  std::vector<Record> records_ = std::vector<Record>(1);  // index 0 is the empty id
  std::vector<uint32_t> free_;
  std::vector<TaskId> frameWaiters_;
  std::vector<TaskId> due_;
  uint64_t nextSerial_ = 1;
  int liveCount_ = 0;
};

}  // namespace twofold
