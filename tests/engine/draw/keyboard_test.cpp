// Keys as the touch router turns them into the game's input: an arrow is a whole swipe from the
// board's centre through the touch tracker, Undo and Sound press the shown button they name, Tab
// moves the focus ring over the buttons a tap can reach and Enter presses the focused one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/focus_ring.h"
#include "engine/draw/hit_test.h"
#include "engine/draw/scene_fixture.h"
#include "engine/draw/touch_router.h"

namespace twofold {
namespace {

using testing::FakeOverlay;
using testing::SceneTest;

constexpr Color kBackdrop{0, 0, 0, 120};
constexpr Color kCard{255, 255, 255};

struct Seen {
  TouchPhase phase;
  Vec2 position;
};

// A board in world space (its view's centre at 270, 410 on the canvas), a row of buttons at the
// top and a home panel that covers them when shown.
class KeyboardTest : public SceneTest {
 protected:
  KeyboardTest() {
    SceneObject& world = engine.CreateObject("Board");
    world.Add<WorldView>(Vec2{0.0f, 0.0f}, Vec2{4.0f, 4.0f}, Vec2{270.0f, 410.0f}, Vec2{500.0f, 500.0f},
                         Color{250, 248, 239});
    SceneObject& canvas = Canvas();
    AddButton(canvas, "_CheckUndo", {330.0f, 756.0f}, {112.0f, 60.0f}).Get<Button>()->key = ButtonKey::Undo;
    AddButton(canvas, "_SetHome", {90.0f, 756.0f}, {112.0f, 60.0f});
    AddButton(canvas, "_StopSoundAll", {460.0f, 756.0f}, {112.0f, 60.0f}).Get<Button>()->key = ButtonKey::Sound;
    AddButton(canvas, "_SetReset", {210.0f, 750.0f}, {112.0f, 60.0f});  // a little lower: the same row
    panel = &canvas.CreateChild("HomePanel");
    SceneObject& backdrop = panel->CreateChild("Backdrop");
    backdrop.SetLocalPosition({270.0f, 480.0f, 0.0f});
    backdrop.Add<RoundedRect>(CanvasSpace::kReferenceSize, kBackdrop);
    SceneObject& card = panel->CreateChild("Card");
    card.SetLocalPosition({270.0f, 500.0f, 0.0f});
    card.Add<RoundedRect>(Vec2{440.0f, 300.0f}, kCard, 22.0f);
    AddButton(card, "_BackHome", {-100.0f, -60.0f}, {170.0f, 64.0f});
    AddButton(card, "_ClosePanel", {100.0f, -60.0f}, {170.0f, 64.0f});
    panel->SetActive(false);
    Refresh();
  }

  void Refresh() {
    shown = BuildDrawFrame(engine, 540, 960, &overlay, router.Touches().HeldButton());
    router.Focus().Mark(shown);
  }
  std::vector<Seen> Deliver() {
    std::vector<Seen> seen;
    for (int i = 0; i < 10 && router.Touches().Pending(); ++i) {
      GiveNextFrame(router.Touches(), engine);
      if (engine.Input().touchCount > 0)
        seen.push_back({engine.Input().firstTouchPhase, engine.Input().firstTouchPosition});
      engine.RunFrame(1.0f / 60.0f);
    }
    return seen;
  }
  std::string Focused() const {
    const Button* button = router.Focus().Focused().Get();
    return button == nullptr ? "" : button->Operation();
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const ShownButton& button : ShownButtons(shown)) names.push_back(button.button.Get()->Operation());
    return names;
  }

  SceneObject* panel = nullptr;
  FakeOverlay overlay;
  DrawFrame shown;
  TouchRouter router;
};

// Game positions are y up from the bottom-left corner: the board's centre is (270, 410).
TEST_F(KeyboardTest, EachArrowIsAWholeSwipeFromTheBoardsCentreInTwoFrames) {
  const struct {
    GameKey key;
    Vec2 end;
  } cases[] = {{GameKey::SwipeLeft, {170.0f, 410.0f}},
               {GameKey::SwipeRight, {370.0f, 410.0f}},
               {GameKey::SwipeUp, {270.0f, 510.0f}},
               {GameKey::SwipeDown, {270.0f, 310.0f}}};
  for (const auto& c : cases) {
    router.Key(c.key, shown, overlay);
    const std::vector<Seen> seen = Deliver();
    ASSERT_EQ(seen.size(), 2u) << static_cast<int>(c.key);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, (Vec2{270.0f, 410.0f}));
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[1].position, c.end) << static_cast<int>(c.key);
  }
}

TEST_F(KeyboardTest, AKeyWhileAFingerIsDownIsIgnoredAndAFingerDuringAKeysSwipeToo) {
  router.Down({1, 0}, {100.0f, 500.0f}, shown, overlay);
  router.Key(GameKey::SwipeLeft, shown, overlay);
  router.Up({1, 0}, {150.0f, 500.0f}, shown, overlay);
  std::vector<Seen> seen = Deliver();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].position, (Vec2{100.0f, 460.0f})) << "only the finger's touch";
  EXPECT_EQ(seen[1].position, (Vec2{150.0f, 460.0f}));

  router.Key(GameKey::SwipeUp, shown, overlay);
  router.Down({1, 0}, {100.0f, 500.0f}, shown, overlay);
  router.Up({1, 0}, {150.0f, 500.0f}, shown, overlay);
  seen = Deliver();
  ASSERT_EQ(seen.size(), 2u) << "the finger that began while the key's swipe ran is not seen";
  EXPECT_EQ(seen[1].position, (Vec2{270.0f, 510.0f}));

  // Once the key's swipe has been given to its frames, fingers count again.
  router.Down({1, 0}, {100.0f, 500.0f}, shown, overlay);
  router.Up({1, 0}, {150.0f, 500.0f}, shown, overlay);
  EXPECT_EQ(Deliver().size(), 2u);
}

TEST_F(KeyboardTest, KeysDoNothingWhileAnInterstitialCoversTheScreenOrWithoutABoard) {
  overlay.interstitial = true;
  for (GameKey key : {GameKey::SwipeLeft, GameKey::Undo, GameKey::FocusNext}) router.Key(key, shown, overlay);
  EXPECT_TRUE(Deliver().empty());
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(overlay.closes, 0);

  // Once it is on screen, Enter presses its close button, the one button there, and nothing else.
  Refresh();
  ASSERT_TRUE(shown.interstitial);
  const size_t drawn = shown.commands.size();
  router.Key(GameKey::FocusNext, shown, overlay);
  Refresh();
  EXPECT_EQ(shown.commands.size(), drawn) << "no ring before the keyboard is used";
  EXPECT_EQ(router.Key(GameKey::PressFocused, shown, overlay), KeyResult::Redraw);
  EXPECT_EQ(overlay.closes, 1);
  EXPECT_TRUE(presses.empty());

  overlay.interstitial = false;
  shown.swipeStart.reset();
  router.Key(GameKey::SwipeLeft, shown, overlay);
  EXPECT_TRUE(Deliver().empty());
}

TEST_F(KeyboardTest, OnceTheKeyboardIsInUseTheRingIsDrawnRoundTheInterstitialsClose) {
  router.Key(GameKey::FocusNext, shown, overlay);
  overlay.interstitial = true;
  Refresh();
  ASSERT_TRUE(shown.interstitial);
  const PixelRect close = shown.interstitialClose;
  int around = 0;
  for (auto c = shown.commands.end() - 8; c != shown.commands.end(); ++c) {
    const bool outside = c->rect.x + c->rect.w <= close.x || c->rect.x >= close.x + close.w ||
                         c->rect.y + c->rect.h <= close.y || c->rect.y >= close.y + close.h;
    if (c->kind == DrawKind::Rect && outside) ++around;
  }
  EXPECT_EQ(around, 8) << "two bands of four sides, just outside the close button";
  router.Key(GameKey::PressFocused, shown, overlay);
  Refresh();
  EXPECT_FALSE(shown.interstitial);
  EXPECT_EQ(Focused(), "_SetHome") << "the focus is where it was";
}

TEST_F(KeyboardTest, UndoAndSoundPressTheirShownButtonsOnceAndNothingUnderAPanel) {
  // Two presses before one frame: the later one goes, as a second tap's would.
  router.Key(GameKey::Undo, shown, overlay);
  router.Key(GameKey::Sound, shown, overlay);
  Deliver();
  EXPECT_EQ(presses, (std::map<std::string, int>{{"_StopSoundAll", 1}}));
  router.Key(GameKey::Undo, shown, overlay);
  Deliver();
  EXPECT_EQ(presses["_CheckUndo"], 1);

  panel->SetActive(true);
  Refresh();
  router.Key(GameKey::Undo, shown, overlay);
  Deliver();
  EXPECT_EQ(presses["_CheckUndo"], 1) << "the backdrop covers Undo";
}

TEST_F(KeyboardTest, TheButtonsATapReachesAreListedInReadingOrder) {
  EXPECT_EQ(Order(), (std::vector<std::string>{"_SetHome", "_SetReset", "_CheckUndo", "_StopSoundAll"}));
  panel->SetActive(true);
  Refresh();
  EXPECT_EQ(Order(), (std::vector<std::string>{"_BackHome", "_ClosePanel"})) << "the backdrop hides the top row";
  overlay.interstitial = true;
  Refresh();
  EXPECT_TRUE(Order().empty());
}

TEST_F(KeyboardTest, TabMovesTheRingRoundTheButtonsAndEnterPressesTheFocusedOne) {
  EXPECT_EQ(Focused(), "") << "no ring before the first Tab";
  const size_t drawn = shown.commands.size();
  router.Key(GameKey::FocusNext, shown, overlay);
  Refresh();
  EXPECT_EQ(Focused(), "_SetHome");
  EXPECT_EQ(shown.commands.size(), drawn + 8) << "two bands of four sides";
  router.Key(GameKey::FocusPrevious, shown, overlay);
  EXPECT_EQ(Focused(), "_StopSoundAll") << "Shift+Tab goes round the start";
  router.Key(GameKey::FocusNext, shown, overlay);
  router.Key(GameKey::FocusNext, shown, overlay);
  router.Key(GameKey::PressFocused, shown, overlay);
  Deliver();
  EXPECT_EQ(presses, (std::map<std::string, int>{{"_SetReset", 1}}));
}

TEST_F(KeyboardTest, FocusGoesIntoAPanelWhenItOpensAndBackWhenItCloses) {
  router.Key(GameKey::FocusNext, shown, overlay);
  router.Key(GameKey::FocusNext, shown, overlay);
  router.Key(GameKey::FocusNext, shown, overlay);
  EXPECT_EQ(Focused(), "_CheckUndo");
  panel->SetActive(true);
  Refresh();
  EXPECT_EQ(Focused(), "_BackHome");
  router.Key(GameKey::FocusNext, shown, overlay);
  router.Key(GameKey::FocusNext, shown, overlay);
  EXPECT_EQ(Focused(), "_BackHome") << "Tab stays inside the panel";
  panel->SetActive(false);
  Refresh();
  EXPECT_EQ(Focused(), "_CheckUndo");
  // Opened again at once, from the last button it had: into the panel's first again, not to
  // the button where the focus was before the last close.
  router.Key(GameKey::FocusNext, shown, overlay);
  panel->SetActive(true);
  Refresh();
  EXPECT_EQ(Focused(), "_BackHome");
  router.Key(GameKey::FocusNext, shown, overlay);
  panel->SetActive(false);
  Refresh();
  panel->SetActive(true);
  Refresh();
  EXPECT_EQ(Focused(), "_BackHome");
}

// A toggle is two buttons in one place, one shown at a time: the focus stays where it was.
TEST_F(KeyboardTest, AButtonShownInTheFocusedOnesPlaceTakesTheFocusOn) {
  SceneObject* muted = &AddButton(Canvas(), "_PlaySoundAll", {460.0f, 756.0f}, {112.0f, 60.0f});
  muted->SetActive(false);
  Refresh();
  router.FocusAt(3, shown);
  Refresh();
  EXPECT_EQ(Focused(), "_StopSoundAll");
  engine.Find("_StopSoundAll")->SetActive(false);
  muted->SetActive(true);
  Refresh();
  EXPECT_EQ(Focused(), "_PlaySoundAll");
  // Out of range: the focus stays.
  EXPECT_FALSE(router.FocusAt(4, shown));
  EXPECT_FALSE(router.FocusAt(-1, shown));
  EXPECT_EQ(Focused(), "_PlaySoundAll");
}

}  // namespace
}  // namespace twofold
