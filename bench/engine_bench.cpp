/*
 * Times single engine frames of 1/60 s over one fixed scene, built before the timed loop, whose
 * components count turns while endless coroutines rescale their objects.
 */
#include <benchmark/benchmark.h>

#include "backends/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/memory_store.h"

namespace twofold {
namespace {

class Spinner final : public Component {
 protected:
  void EveryFrame() override { turns += 1; }

 public:
  int turns = 0;
};

FrameTask Forever(SceneObject* object) {
  // Has no exit, so the 16 tasks started below stay live through the whole run and the load per
  // frame stays even.
  for (float t = 0.0f;; t += object->GetEngine().FrameTime()) {
    object->SetLocalScale({t, t});
    co_await NextFrame();
  }
}

// One frame of a scene of 32 objects, each with a per-frame component, 16 of them running a task.
void BM_FrameOf32ObjectsAnd16Tasks(benchmark::State& state) {
  MemoryPreferences prefs;
  HeadlessPlatform platform(prefs, 1);
  Engine& engine = platform.GetEngine();
  SceneObject& root = engine.CreateObject("root");
  for (int i = 0; i < 31; ++i) {
    SceneObject& child = root.CreateChild("child");
    Spinner& spinner = child.Add<Spinner>();
    if (i < 16) spinner.Tasks().Start(Forever(&child));
  }
  // Keeps first-frame work, such as OnFirstFrame calls, out of the timed loop.
  platform.RunFrames(1);
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf32ObjectsAnd16Tasks);

}  // namespace
}  // namespace twofold
