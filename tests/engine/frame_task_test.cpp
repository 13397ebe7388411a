#include "engine/frame_task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;

// Counts live instances, so a frame destroyed without its last step is seen to free its locals.
struct Tracked {
  explicit Tracked(int* live) : live(live) { ++*live; }
  ~Tracked() { --*live; }
  int* live;
};

FrameTask Steps(std::vector<std::string>* journal, std::string name, int steps, int* live) {
  Tracked tracked(live);
  for (int i = 0; i < steps; ++i) {
    journal->push_back(name + ":" + std::to_string(i));
    co_await NextFrame();
  }
  journal->push_back(name + ":end");
}

FrameTask Waiter(std::vector<std::string>* journal, TaskId target) {
  journal->push_back("waiter:before");
  co_await WaitFor(target);
  journal->push_back("waiter:after");
}

// Waits a frame, then starts a child task from its second step and waits for it to end.
FrameTask Parent(std::vector<std::string>* journal, TaskRunner* runner, int* live) {
  journal->push_back("a:0");
  co_await NextFrame();
  TaskId child = runner->Start(Steps(journal, "t", 1, live));
  co_await WaitFor(child);
  journal->push_back("a:resumed");
  co_await NextFrame();
  journal->push_back("a:end");
}

class FrameTaskTest : public EngineTest {
 protected:
  void SetUp() override {
    owner = &AddProbe(engine().CreateObject("owner"), "owner");
    platform.RunFrames(1);
    journal.clear();
  }
  // Frames are marked in the journal so steps can be placed in them.
  void Frame() {
    journal.push_back("--");
    platform.RunFrames(1);
  }
  Probe* owner = nullptr;
  int live = 0;
};

TEST_F(FrameTaskTest, FirstStepRunsInsideStartAndTheNextInTheNextFrame) {
  FrameTask task = Steps(&journal, "t", 2, &live);
  EXPECT_TRUE(journal.empty()) << "a task does nothing until started";
  owner->onEveryFrame = nullptr;
  journal.push_back("start");
  owner->Tasks().Start(std::move(task));
  journal.push_back("started");
  Frame();
  Frame();
  EXPECT_THAT(journal,
              ElementsAre("start", "t:0", "started", "--", "every:owner", "t:1", "--", "every:owner", "t:end"));
  EXPECT_EQ(live, 0);
}

TEST_F(FrameTaskTest, WaiterResumesInTheFrameItsTargetEnds) {
  TaskId target = owner->Tasks().Start(Steps(&journal, "t", 1, &live));
  owner->Tasks().Start(Waiter(&journal, target));
  Frame();
  EXPECT_THAT(journal, ElementsAre("t:0", "waiter:before", "--", "every:owner", "t:end", "waiter:after"));
}

TEST_F(FrameTaskTest, WaitingForAnEndedTaskGoesOnAtOnce) {
  TaskId target = owner->Tasks().Start(Steps(&journal, "t", 0, &live));
  EXPECT_FALSE(owner->Tasks().IsRunning(target));
  owner->Tasks().Start(Waiter(&journal, target));
  EXPECT_THAT(journal, ElementsAre("t:end", "waiter:before", "waiter:after"));
}

TEST_F(FrameTaskTest, TasksTakeTheirStepsInStartOrder) {
  owner->Tasks().Start(Steps(&journal, "a", 2, &live));
  Probe& other = AddProbe(engine().CreateObject("other"), "other");
  other.Tasks().Start(Steps(&journal, "b", 2, &live));
  owner->Tasks().Start(Steps(&journal, "c", 2, &live));
  journal.clear();
  platform.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("first:other", "every:owner", "every:other", "a:1", "b:1", "c:1"));
}

TEST_F(FrameTaskTest, TasksResumeInStartOrderWhateverOrderTheyBeganWaitingIn) {
  // Serials: a, then b, then the child t that a starts in the first frame. In the second frame t
  // began waiting before b but steps after it; a, resumed by t's end, then waits after b, yet
  // takes its step before b in the third frame.
  owner->Tasks().Start(Parent(&journal, &owner->Tasks(), &live));
  owner->Tasks().Start(Steps(&journal, "b", 3, &live));
  Frame();
  Frame();
  Frame();
  EXPECT_THAT(journal, ElementsAre("a:0", "b:0", "--", "every:owner", "t:0", "b:1", "--", "every:owner", "b:2", "t:end",
                                   "a:resumed", "--", "every:owner", "a:end", "b:end"));
  EXPECT_EQ(live, 0);
}

TEST_F(FrameTaskTest, TaskStartedDuringTheTaskPhaseStepsAgainOnlyNextFrame) {
  // `spawner` starts a task from its own second step, inside the task phase.
  struct Spawn {
    static FrameTask Run(std::vector<std::string>* journal, TaskRunner* runner, int* live) {
      co_await NextFrame();
      runner->Start(Steps(journal, "late", 1, live));
    }
  };
  owner->Tasks().Start(Spawn::Run(&journal, &owner->Tasks(), &live));
  Frame();
  Frame();
  EXPECT_THAT(journal, ElementsAre("--", "every:owner", "late:0", "--", "every:owner", "late:end"));
}

TEST_F(FrameTaskTest, TaskStartedInAnEveryFrameCallStepsAgainOnlyNextFrame) {
  // As a swipe starts the slides from the board's every-frame call.
  owner->onEveryFrame = [this](Probe& self) {
    self.Tasks().Start(Steps(&journal, "slide", 1, &live));
    self.onEveryFrame = nullptr;
  };
  Frame();
  Frame();
  EXPECT_THAT(journal, ElementsAre("--", "every:owner", "slide:0", "--", "every:owner", "slide:end"));
}

TEST_F(FrameTaskTest, TasksEndWithTheirOwnerWithoutFurtherStepsOrLeaks) {
  owner->Tasks().Start(Steps(&journal, "t", 10, &live));
  TaskId target = owner->Tasks().Start(Steps(&journal, "u", 10, &live));
  Probe& other = AddProbe(engine().CreateObject("other"), "other");
  other.Tasks().Start(Waiter(&journal, target));
  EXPECT_EQ(live, 2);
  engine().DestroyAtEndOfFrame(owner->Object());
  Frame();
  EXPECT_EQ(live, 0);
  journal.clear();
  Frame();
  Frame();
  // The waiter of a stopped task goes on in a later task phase rather than hanging for ever.
  EXPECT_THAT(journal, ElementsAre("--", "every:other", "waiter:after", "--", "every:other"));
  EXPECT_EQ(engine().Scheduler().LiveCount(), 0);
}

TEST_F(FrameTaskTest, TasksEndWithTheirScene) {
  engine().RegisterScene("Empty", [](Engine&) {});
  owner->Tasks().Start(Steps(&journal, "t", 10, &live));
  engine().LoadScene("Empty");
  Frame();
  EXPECT_EQ(live, 0);
  EXPECT_EQ(engine().Scheduler().LiveCount(), 0);
}

TEST_F(FrameTaskTest, OwnerDestroyedByItsOwnRunningTaskEndsAfterThatStep) {
  struct SelfDestruct {
    static FrameTask Run(std::vector<std::string>* journal, SceneObject* object, int* live) {
      Tracked tracked(live);
      co_await NextFrame();
      object->GetEngine().DestroyNow(*object);
      journal->push_back("after-destroy");
      co_await NextFrame();
      journal->push_back("never");
    }
  };
  owner->Tasks().Start(SelfDestruct::Run(&journal, &owner->Object(), &live));
  Frame();
  Frame();
  EXPECT_THAT(journal, ElementsAre("--", "every:owner", "gone:owner", "after-destroy", "--"));
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace twofold::testing
