/*
 * Runs whole frames on the headless platform and checks what happens in which phase, mostly by
 * comparing the shared journal with an exact list. Tests clear the journal after their setup, so
 * that only the frames under test are compared. Work asked for during a frame, such as a
 * destruction, a scene load or a button press, is expected in its own phase and not at the moment
 * of the request.
 */
#include <gtest/gtest.h>

#include "engine/frame_task.h"
#include "engine_fixture.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;

// Each step writes its number and then suspends until the next frame. The name is taken by value
// because the coroutine goes on after the caller's argument is gone.
FrameTask JournalTask(std::vector<std::string>* journal, std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    journal->push_back(name + ":" + std::to_string(i));
    co_await NextFrame();
  }
  journal->push_back(name + ":end");
}

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
  engine().RegisterScene("Next", [this](Engine& e) { AddProbe(e.CreateObject("n"), "n"); });
  SceneObject& a = engine().CreateObject("a");
  Probe& probe = AddProbe(a, "a");
  SceneObject& doomed = engine().CreateObject("doomed");
  AddProbe(doomed, "doomed");
  SceneObject& button = engine().CreateObject("button");
  button.Add<Button>("_Go", [this] { journal.push_back("button"); });
  platform.RunFrames(1);  // starts everything
  // Start runs the first step at once, so task:0 is written before the clear and the frame under
  // test shows task:1.
  probe.Tasks().Start(JournalTask(&journal, "task", 5));
  journal.clear();

  // Both requests are made in the first every-frame call, yet late still gets its own call and the
  // task its step. The doomed object is skipped from here on, so no every:doomed appears.
  probe.onEveryFrame = [this, &doomed](Probe&) {
    engine().DestroyAtEndOfFrame(doomed);
    engine().LoadScene("Next");
  };
  // Press only finds the button and queues the press; its action runs in the button phase of the
  // next frame.
  ASSERT_TRUE(platform.Press("_Go"));
  SceneObject& late = engine().CreateObject("late");
  AddProbe(late, "late");
  journal.clear();
  platform.RunFrames(1);

  // first-frame calls, every-frame calls, buttons, tasks, deferred destructions, the scene load.
  EXPECT_THAT(journal, ElementsAre("first:late", "every:a", "every:late", "button", "task:1", "gone:doomed", "gone:a",
                                   "gone:late", "create:n"));
}

TEST_F(EngineTest, ObjectsCreatedDuringAFrameWaitForTheNext) {
  SceneObject& a = engine().CreateObject("a");
  Probe& probe = AddProbe(a, "a");
  probe.onEveryFrame = [this](Probe& self) {
    // The child is created at once, but its first-frame and every-frame calls wait for the second
    // frame.
    AddProbe(engine().CreateObject("child"), "child");
    self.onEveryFrame = nullptr;
  };
  platform.RunFrames(2);
  EXPECT_THAT(journal,
              ElementsAre("create:a", "first:a", "every:a", "create:child", "first:child", "every:a", "every:child"));
}

TEST_F(EngineTest, TimeScaleZeroFreezesFrameTimeButNotCallsOrButtons) {
  SceneObject& a = engine().CreateObject("a");
  std::vector<float> seen;
  Probe& probe = AddProbe(a, "a");
  probe.onEveryFrame = [&](Probe&) { seen.push_back(engine().FrameTime()); };
  int presses = 0;
  a.Add<Button>("_Tap", [&] { ++presses; });

  platform.SetFrameTime(0.5f);
  platform.RunFrames(1);
  engine().SetTimeScale(0.0f);
  ASSERT_TRUE(platform.Press("_Tap"));
  // Two frames at scale 0 give two zeros; the later frame at scale 2 gives 0.5 * 2 = 1.
  platform.RunFrames(2);
  engine().SetTimeScale(2.0f);
  platform.RunFrames(1);

  EXPECT_THAT(seen, ElementsAre(0.5f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(presses, 1);
}

TEST_F(EngineTest, HiddenAndDoomedObjectsGetNoCalls) {
  SceneObject& hidden = engine().CreateObject("hidden");
  AddProbe(hidden, "hidden");
  hidden.SetActive(false);
  SceneObject& doomed = engine().CreateObject("doomed");
  AddProbe(doomed, "doomed");
  SceneObject& child = doomed.CreateChild("child");
  AddProbe(child, "child");
  // Marking the parent silences the child too, and the child is destroyed before it.
  engine().DestroyAtEndOfFrame(doomed);
  journal.clear();

  platform.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("gone:child", "gone:doomed"));

  journal.clear();
  // The first-frame call was put off, not lost: it comes in the first frame in which the object is
  // shown.
  hidden.SetActive(true);
  platform.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("first:hidden", "every:hidden"));
}

TEST_F(EngineTest, PressOnlyFindsShownButtons) {
  SceneObject& panel = engine().CreateObject("panel");
  SceneObject& yes = panel.CreateChild("yes");
  int presses = 0;
  yes.Add<Button>("_Yes", [&] { ++presses; });
  // Hiding the panel hides the button on its child as well.
  panel.SetActive(false);
  EXPECT_FALSE(platform.Press("_Yes"));
  EXPECT_FALSE(platform.Press("_No"));
  panel.SetActive(true);
  EXPECT_TRUE(platform.Press("_Yes"));
  platform.RunFrames(1);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace twofold::testing
