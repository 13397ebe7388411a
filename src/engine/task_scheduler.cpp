#include "engine/task_scheduler.h"

#include "engine/check.h"
#include "engine/stable_order.h"

namespace twofold {

TaskScheduler::~TaskScheduler() {
  for (Record& record : records_) {
    if (record.state != State::Free && record.handle) record.handle.destroy();
  }
}

TaskScheduler::Record* TaskScheduler::Find(TaskId task) {
  if (task.index == 0 || task.index >= records_.size()) return nullptr;
  Record& record = records_[task.index];
  return record.state != State::Free && record.generation == task.generation ? &record : nullptr;
}

const TaskScheduler::Record* TaskScheduler::Find(TaskId task) const {
  return const_cast<TaskScheduler*>(this)->Find(task);
}

bool TaskScheduler::IsAlive(TaskId task) const {
  const Record* record = Find(task);
  return record != nullptr && !record->stopped;
}

TaskId TaskScheduler::Start(FrameTask task) {
  TWOFOLD_CHECK(task.IsValid(), "started an empty or already started FrameTask");
  uint32_t index;
  if (free_.empty()) {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Record& record = records_[index];
  record.handle = task.Release();
  record.serial = nextSerial_++;
  record.state = State::Running;
  record.stopped = false;
  TaskId id{index, record.generation};
  record.handle.promise().scheduler = this;
  record.handle.promise().id = id;
  ++liveCount_;
  Step(id);
  return id;
}

void TaskScheduler::Step(TaskId task) {
  // Records may move while the step runs (it can start tasks), so nothing is held across resume.
  FrameTask::Handle handle = Find(task)->handle;
  Find(task)->state = State::Running;
  handle.resume();
  Record* record = Find(task);
  if (record->stopped || handle.done()) End(task);
}

void TaskScheduler::End(TaskId task) {
  Record* record = Find(task);
  std::vector<TaskId> waiters;
  waiters.swap(record->waiters);
  bool finished = !record->stopped;
  record->handle.destroy();
  record->handle = {};
  record->state = State::Free;
  record->waiters.clear();
  if (++record->generation == 0) record->generation = 1;
  free_.push_back(task.index);
  --liveCount_;

  for (TaskId waiter : waiters) {
    Record* waiting = Find(waiter);
    if (waiting == nullptr || waiting->stopped || waiting->state != State::WaitingTask) continue;
    if (finished) {
      Step(waiter);
    } else {
      // A stopped target ends during an unload or a destruction; its waiters go on at the next
      // task phase instead of running game code in the middle of that.
      WaitForNextFrame(waiter);
    }
  }
}

void TaskScheduler::Stop(TaskId task) {
  Record* record = Find(task);
  if (record == nullptr || record->stopped) return;
  record->stopped = true;
  // A running step is on the stack: its frame is freed once it suspends (see Step).
  if (record->state != State::Running) End(task);
}

void TaskScheduler::WaitForNextFrame(TaskId task) {
  Find(task)->state = State::WaitingFrame;
  frameWaiters_.push_back(task);
}

bool TaskScheduler::WaitForTask(TaskId waiting, TaskId target) {
  TWOFOLD_CHECK(!(waiting == target), "a frame task cannot wait for itself");
  Record* targetRecord = Find(target);
  if (targetRecord == nullptr || targetRecord->stopped) return false;
  targetRecord->waiters.push_back(waiting);
  Find(waiting)->state = State::WaitingTask;
  return true;
}

void TaskScheduler::BeginFrame() {
  due_.insert(due_.end(), frameWaiters_.begin(), frameWaiters_.end());
  frameWaiters_.clear();
}

void TaskScheduler::RunFramePhase() {
  SortStably(due_, [this](TaskId a, TaskId b) { return records_[a.index].serial < records_[b.index].serial; });
  // Indexes stay valid for sorting: a waiting task cannot end before its step below.
  for (size_t i = 0; i < due_.size(); ++i) {
    TaskId task = due_[i];
    Record* record = Find(task);
    if (record == nullptr || record->stopped || record->state != State::WaitingFrame) continue;
    Step(task);
  }
  due_.clear();
}

}  // namespace twofold
