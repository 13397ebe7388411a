#pragma once

// Frame tasks: routines that run in steps across frames, written as C++20 coroutines.
//   FrameTask      - the coroutine type; created suspended, owned until started
//   NextFrame()    - co_await it to go on in the next frame's task phase
//   WaitFor(id)    - co_await it to go on right after another task ends (at once if it has)
//   TaskRunner     - starts tasks for one owner and stops them when the owner goes

#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace twofold {

class TaskScheduler;

struct TaskId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(TaskId, TaskId) = default;
};

class FrameTask {
 public:
  struct promise_type {
    FrameTask get_return_object() noexcept {
      return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::abort(); }

    TaskScheduler* scheduler = nullptr;
    TaskId id;
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  FrameTask(FrameTask&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  FrameTask& operator=(FrameTask&& other) noexcept;
  ~FrameTask();

  bool IsValid() const { return static_cast<bool>(handle_); }

 private:
  friend class TaskScheduler;
  explicit FrameTask(Handle handle) : handle_(handle) {}
  Handle Release() {
    Handle handle = handle_;
    handle_ = {};
    return handle;
  }
  Handle handle_;
};

class NextFrameAwaiter {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle waiting) const;
  void await_resume() const noexcept {}
};

class TaskAwaiter {
 public:
  explicit TaskAwaiter(TaskId target) : target_(target) {}
  bool await_ready() const noexcept { return false; }
  // Does not suspend when the target has already ended.
  bool await_suspend(FrameTask::Handle waiting) const;
  void await_resume() const noexcept {}

 private:
  TaskId target_;
};

inline NextFrameAwaiter NextFrame() { return NextFrameAwaiter(); }
inline TaskAwaiter WaitFor(TaskId task) { return TaskAwaiter(task); }

// The tasks of one owner (a component). Destroying the runner stops its tasks without further
// steps and frees their frames.
class TaskRunner {
 public:
  explicit TaskRunner(TaskScheduler& scheduler) : scheduler_(&scheduler) {}
  ~TaskRunner() { StopAll(); }
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs the task's first step now, inside this call.
  TaskId Start(FrameTask task);
  bool IsRunning(TaskId task) const;
  void StopAll();

 private:
  TaskScheduler* scheduler_;
  std::vector<TaskId> tasks_;
};

}  // namespace twofold
