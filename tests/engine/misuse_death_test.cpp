// Misuse of the engine that must stop the program at once, with a message naming the mistake.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/frame_task.h"
#include "engine_fixture.h"

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
namespace twofold::testing {
namespace {

// Ends in its first step, so one Start call uses it up.
FrameTask Idle() { co_return; }

// Waits a frame, then for the task `self` names: itself.
FrameTask WaitsForItself(const TaskId* self) {
  // The first step runs inside Start, before the caller has stored the returned id. Waiting a
  // frame makes sure that `self` is set when it is read.
  co_await NextFrame();
  co_await WaitFor(*self);
}

// Declared early because the table's functions take the fixture, while the fixture needs the
// complete Misuse as its parameter type.
class MisuseDeathTest;

struct Misuse {
  const char* name;
  std::function<void(MisuseDeathTest& test)> act;
  // EXPECT_DEATH matches this as a regular expression against what the dying process writes to
  // stderr.
  const char* message;
  // Lets gtest show a case by its name instead of dumping its bytes.
  friend void PrintTo(const Misuse& c, std::ostream* os) { *os << c.name; }
};

// The fixture's engine and backend, open to the cases of the table.
class MisuseDeathTest : public EngineTest, public ::testing::WithParamInterface<Misuse> {
 public:
  using EngineTest::AddProbe;
  using EngineTest::engine;
  using EngineTest::platform;
  using EngineTest::prefs;
};

const Misuse kMisuses[] = {
    {"EngineWithoutServices", [](MisuseDeathTest&) { Engine engine{Services{}}; },
     "every engine service must be provided by the backend"},
    {"DereferenceARefWhoseTargetIsGone",
     [](MisuseDeathTest& t) {
       SceneObject& object = t.engine().CreateObject("gone");
       // Taken while the object is alive, so the Ref was once valid and only its target has gone.
       const Ref<SceneObject> ref = object.Self();
       t.engine().DestroyNow(object);
       (void)ref->Name();
     },
     "dereferenced a Ref whose target is gone"},
    {"AttachAnObjectUnderItsOwnChild",
     [](MisuseDeathTest& t) {
       SceneObject& parent = t.engine().CreateObject("parent");
       SceneObject& child = parent.CreateChild("child");
       // Would close a loop in the tree, with each of the two objects being the parent of the
       // other.
       parent.AttachTo(&child, false);
     },
     "attached a scene object under itself or one of its children"},
    {"AttachToAnotherEnginesObject",
     [](MisuseDeathTest& t) {
       HeadlessPlatform other(t.prefs, 1);
       SceneObject& there = other.GetEngine().CreateObject("there");
       t.engine().CreateObject("here").AttachTo(&there, false);
     },
     "attached a scene object to another engine's object"},
    {"RunAFrameFromInsideAFrame",
     [](MisuseDeathTest& t) {
       Probe& probe = t.AddProbe(t.engine().CreateObject("probe"), "probe");
       // The outer frame is still in its every-frame phase when this asks for another.
       probe.onEveryFrame = [&t](Probe&) { t.engine().RunFrame(0.0f); };
       t.platform.RunFrames(1);
     },
     "RunFrame called from inside a frame"},
    {"StartATaskTwice",
     [](MisuseDeathTest& t) {
       Probe& probe = t.AddProbe(t.engine().CreateObject("probe"), "probe");
       FrameTask task = Idle();
       probe.Tasks().Start(std::move(task));
       // The first Start moved the task out, so this one gets an empty FrameTask.
       probe.Tasks().Start(std::move(task));
     },
     "started an empty or already started FrameTask"},
    {"TaskWaitsForItself",
     [](MisuseDeathTest& t) {
       Probe& probe = t.AddProbe(t.engine().CreateObject("probe"), "probe");
       // Static, because the task keeps the pointer and reads it in a later frame.
       static TaskId self;
       self = probe.Tasks().Start(WaitsForItself(&self));
       t.platform.RunFrames(1);
     },
     "a frame task cannot wait for itself"},
    {"QueuedIntegerDrawOutsideTheRange",
     [](MisuseDeathTest& t) {
       // The upper end of an integer range is excluded, so 5 is just outside 0 to 5.
       t.platform.Random().QueueInt(5);
       (void)t.engine().Random().Range(0, 5);
     },
     "a queued integer draw lies outside the range asked for"},
    {"QueuedFloatDrawOutsideTheRange",
     [](MisuseDeathTest& t) {
       t.platform.Random().QueueFloat(1.5f);
       (void)t.engine().Random().Range(0.0f, 1.0f);
     },
     "a queued float draw lies outside the range asked for"},
};

TEST_P(MisuseDeathTest, StopsWithAMessageNamingTheMistake) {
  // This style starts the test program anew for the child process instead of only forking, which
  // is more reliable when threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The misuse runs in the child process, so the engine of this process is left as it was.
  EXPECT_DEATH(GetParam().act(*this), GetParam().message);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Engine, MisuseDeathTest, ::testing::ValuesIn(kMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold::testing
#endif
