/*
 * Drives scene loads, templates, destruction and parenting through a fixture whose frames run only
 * when a test asks for them. LoadScene merely asks for a load and RunFrames carries it out, so a
 * check placed between the two sees the old scene. Probes write their calls into the shared
 * journal, which tests clear before the step they care about and then compare for order. Ref
 * handles show whether an object is still there, since they read empty once it is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;

// Keeps the first of its kind and removes any later one at creation, as the game's managers do.
class Singleton : public Component {
 public:
  static inline Ref<Singleton> live;
  explicit Singleton(std::vector<std::string>& journal) : journal_(&journal) {}

 protected:
  // The journal entry comes before DestroyNow, because that call destroys the object this
  // component sits on, and nothing of the component is touched afterwards. Without the return, the
  // duplicate would take over `live` and mark itself to survive loads.
  void OnCreate() override {
    if (live) {
      journal_->push_back("duplicate removed");
      GetEngine().DestroyNow(Object());
      return;
    }
    live = Ref<Singleton>(this);
    Object().KeepAcrossSceneLoads();
  }
  void OnFirstFrame() override { journal_->push_back("singleton first frame"); }

 private:
  std::vector<std::string>* journal_;
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // `live` is static and outlasts a test, so an instance from an earlier test must not count as
    // the first one here.
    Singleton::live = {};
    engine().RegisterScene("Menu", [this](Engine& e) {
      e.CreateObject("manager").Add<Singleton>(journal);
      AddProbe(e.CreateObject("menu"), "menu");
    });
    engine().RegisterScene("Board", [this](Engine& e) {
      SceneObject& root = e.CreateObject("root");
      AddProbe(root, "root");
      AddProbe(root.CreateChild("child"), "child");
    });
  }
};

TEST_F(SceneTest, LoadTakesEffectAfterTheFrameAndKeepsSurvivors) {
  engine().LoadScene("Menu");
  platform.RunFrames(1);
  Ref<SceneObject> menu = engine().Find("menu")->Self();

  journal.clear();
  engine().LoadScene("Board");
  EXPECT_TRUE(menu) << "a load asked for between frames waits for the next frame";
  // One frame does it all: the old scene goes, the new one is built, and its probes get their
  // first and every-frame calls. The journal has no "every:menu", so the old scene is not given
  // another turn before it goes.
  platform.RunFrames(1);

  EXPECT_FALSE(menu);
  EXPECT_EQ(engine().CurrentScene(), "Board");
  EXPECT_TRUE(Singleton::live);
  EXPECT_EQ(engine().Root(0)->Name(), "manager") << "survivors keep their place ahead of the new scene";
  // Creation calls follow the whole build, in build order.
  EXPECT_THAT(journal, ElementsAre("gone:menu", "create:root", "create:child", "first:root", "first:child",
                                   "every:root", "every:child"));
}

TEST_F(SceneTest, LaterDuplicateOfASurvivorRemovesItselfBeforeItsFirstFrame) {
  engine().LoadScene("Menu");
  platform.RunFrames(1);
  engine().LoadScene("Board");
  platform.RunFrames(1);
  Singleton* first = Singleton::live.Get();
  // Also drops the survivor's own "singleton first frame" from the first Menu load, which would
  // otherwise fail the last check.
  journal.clear();
  engine().LoadScene("Menu");
  platform.RunFrames(2);
  EXPECT_EQ(Singleton::live.Get(), first);
  int managers = 0;
  for (int i = 0; i < engine().RootCount(); ++i) managers += engine().Root(i)->Name() == "manager";
  EXPECT_EQ(managers, 1);
  EXPECT_THAT(journal, ::testing::Contains("duplicate removed"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("singleton first frame")));
}

TEST_F(SceneTest, HandleKeptAcrossAReloadReadsEmpty) {
  engine().LoadScene("Board");
  platform.RunFrames(1);
  Ref<SceneObject> child = engine().Find("child")->Self();
  Ref<Probe> probe = engine().Find("root")->GetRef<Probe>();
  ASSERT_TRUE(child && probe);
  engine().LoadScene("Board");
  platform.RunFrames(1);
  EXPECT_FALSE(child);
  EXPECT_TRUE(child == nullptr);
  EXPECT_FALSE(probe);
  EXPECT_NE(engine().Find("child"), nullptr) << "the reloaded scene has a fresh child";
  // A handle follows the object and not its name, so the new child does not revive the old handle.
  EXPECT_FALSE(child == engine().Find("child")->Self());
}

// GoogleTest cannot capture stderr in WebAssembly.
#if GTEST_HAS_STREAM_REDIRECTION
TEST_F(SceneTest, UnknownSceneIsRefusedAndChangesNothing) {
  engine().LoadScene("Board");
  platform.RunFrames(1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine().LoadScene("Nowhere"));
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(report, ::testing::HasSubstr("\"Nowhere\""));
  // A frame is run so that a load wrongly left pending would take effect and show.
  platform.RunFrames(1);
  EXPECT_EQ(engine().CurrentScene(), "Board");
  EXPECT_NE(engine().Find("root"), nullptr);
}
#endif

TEST_F(SceneTest, TemplatesByNameAndByRule) {
  engine().RegisterTemplate("Crate", [this](SceneObject& root) { AddProbe(root, "crate"); });
  // An empty builder is the rule's way of saying that it does not make this name; "Missing" ends
  // up there and is refused.
  engine().SetTemplateRule([](std::string_view name) -> TemplateBuilder {
    if (name != "Made") return {};
    return [](SceneObject& root) { root.CreateChild("inner"); };
  });
  SceneObject& parent = engine().CreateObject("parent");
  parent.SetLocalPosition({10.0f, 20.0f, 0.0f});
  parent.SetLocalScale({2.0f, 2.0f});

  // The position is given in world space, and the local one follows from the parent: (12 - 10) / 2
  // = 1 and (24 - 20) / 2 = 2.
  Ref<SceneObject> crate = engine().Instantiate("Crate", {12.0f, 24.0f, 0.0f}, &parent);
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->Parent(), &parent);
  EXPECT_EQ(crate->WorldPosition(), (Vec3{12.0f, 24.0f, 0.0f}));
  EXPECT_EQ(crate->LocalPosition(), (Vec3{1.0f, 2.0f, 0.0f}));
  EXPECT_THAT(journal, ElementsAre("create:crate"));

  Ref<SceneObject> made = engine().Instantiate("Made", {}, nullptr);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->ChildCount(), 1);
  EXPECT_FALSE(engine().Instantiate("Missing", {}, &parent));
  EXPECT_FALSE(engine().HasTemplate("Missing"));
  EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(SceneTest, DeferredDestructionLeavesTheChildInPlaceUntilTheFrameEnds) {
  SceneObject& root = engine().CreateObject("root");
  SceneObject& a = root.CreateChild("a");
  SceneObject& b = root.CreateChild("b");
  // Taken while both objects exist; after their destruction only the handles may be asked, not `a`
  // and `b`.
  Ref<SceneObject> refA = a.Self(), refB = b.Self();

  engine().DestroyAtEndOfFrame(a);
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_TRUE(refA);
  EXPECT_TRUE(a.IsMarkedForDestruction());

  engine().DestroyNow(b);
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_FALSE(refB);

  platform.RunFrames(1);
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_FALSE(refA);
}

TEST_F(SceneTest, AttachKeepsWorldPositionOrLocalPosition) {
  SceneObject& parent = engine().CreateObject("parent");
  parent.SetLocalPosition({5.0f, 5.0f, 0.0f});
  SceneObject& kept = engine().CreateObject("kept");
  kept.SetLocalPosition({1.0f, 2.0f, 0.0f});
  // Keeping the world position rewrites the local one: 1 - 5 = -4 and 2 - 5 = -3. With false,
  // below, the local position stays and the world one moves to 5 + 1 = 6 and 5 + 2 = 7.
  kept.AttachTo(&parent, true);
  EXPECT_EQ(kept.WorldPosition(), (Vec3{1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(kept.LocalPosition(), (Vec3{-4.0f, -3.0f, 0.0f}));

  SceneObject& moved = engine().CreateObject("moved");
  moved.SetLocalPosition({1.0f, 2.0f, 0.0f});
  moved.AttachTo(&parent, false);
  EXPECT_EQ(moved.WorldPosition(), (Vec3{6.0f, 7.0f, 0.0f}));
  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(parent.Child(0), &kept) << "children are kept in attachment order";
}

}  // namespace
}  // namespace twofold::testing
