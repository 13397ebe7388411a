// Who a finger belongs to, as the router hands it on: a button owns the touches that begin on
// it, everything else reaches the game; and a held button is drawn pressed.

#include "engine/draw/touch_router.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/draw/scene_fixture.h"

namespace twofold {
namespace {

using testing::FakeOverlay;
using testing::SceneTest;

constexpr Color kBackdrop{0, 0, 0, 120};
constexpr Color kCard{255, 255, 255};

// Canvas points at the reference output size, where a canvas unit is a pixel; y up.
struct Step {
  enum Kind { Down, Move, Up } kind;
  Vec2 at;
};

struct OwnershipCase {
  std::string name;
  bool panelShown;
  std::vector<Step> steps;
  // The phases in the order the frames deliver them; empty when a button owns the touch.
  std::vector<TouchPhase> gameSees;
  // Buttons left out of this map must not be pressed at all.
  std::map<std::string, int> presses;
  friend void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.name; }
};

// A button row at the top, a home panel (backdrop, card and one button) over the middle.
class TouchRouterTest : public SceneTest {
 protected:
  TouchRouterTest() {
    SceneObject& canvas = Canvas();
    // Spans x 274 to 386 and y 726 to 786 in canvas units; the steps in the cases below are chosen
    // to fall inside or outside these bounds.
    AddButton(canvas, "_CheckUndo", {330.0f, 756.0f}, {112.0f, 60.0f});
    AddButton(canvas, "_SetHome", {90.0f, 756.0f}, {112.0f, 60.0f});
    panel = &canvas.CreateChild("HomePanel");
    SceneObject& backdrop = panel->CreateChild("Backdrop");
    backdrop.SetLocalPosition({270.0f, 480.0f, 0.0f});
    backdrop.Add<RoundedRect>(CanvasSpace::kReferenceSize, kBackdrop);
    SceneObject& card = panel->CreateChild("Card");
    card.SetLocalPosition({270.0f, 500.0f, 0.0f});
    card.Add<RoundedRect>(Vec2{440.0f, 300.0f}, kCard, 22.0f);
    // Placed relative to the card at (270, 500), so its centre is (370, 440) on the canvas and it
    // spans x 285 to 455 and y 408 to 472.
    AddButton(card, "_ClosePanel", {100.0f, -60.0f}, {170.0f, 64.0f});
    panel->SetActive(false);
  }

  // The router tests touches against this frame, so it has to be rebuilt after the scene changes.
  // Passing the held button is what gets it drawn pressed.
  void Refresh() { shown = BuildDrawFrame(engine, 540, 960, &overlay, router.Touches().HeldButton()); }
  // Output pixels count y downwards, so canvas y 756 becomes 204.
  static Vec2 Pixel(Vec2 canvas) { return {canvas.x, 960.0f - canvas.y}; }
  void Apply(const Step& step) {
    // All steps use one finger, so a Down, its Moves and its Up form a single touch.
    const FingerId finger{1, 0};
    if (step.kind == Step::Down) router.Down(finger, Pixel(step.at), shown, overlay);
    if (step.kind == Step::Move) router.Move(finger, Pixel(step.at), shown, overlay);
    if (step.kind == Step::Up) router.Up(finger, Pixel(step.at), shown, overlay);
  }
  // Runs frames as the desktop loop does until nothing is pending; returns the phases the game saw.
  std::vector<TouchPhase> Deliver() {
    std::vector<TouchPhase> phases;
    // The limit of ten frames makes a router that never runs out of input fail the comparison
    // instead of hanging the test.
    for (int i = 0; i < 10 && router.Touches().Pending(); ++i) {
      GiveNextFrame(router.Touches(), engine);
      // Read after the input has been handed over and before the frame runs, so this is what the
      // game sees in that frame.
      if (engine.Input().touchCount > 0) phases.push_back(engine.Input().firstTouchPhase);
      engine.RunFrame(1.0f / 60.0f);
    }
    return phases;
  }
  // The colour the face of the button bound to `operation` is drawn in.
  Color FaceOf(const std::string& operation) {
    // Draws anew, so the colour reflects the touches applied since the last call.
    Refresh();
    for (size_t i = 0; i < shown.regions.size(); ++i) {
      const Button* button = shown.regions[i].button.Get();
      // A region without a button yields null here, so it is skipped before its operation is read.
      if (button == nullptr || button->Operation() != operation) continue;
      for (const DrawCommand& command : shown.commands) {
        // The face is found by having exactly the region's rectangle, which works because
        // AddButton gives face and button one size. The first match in drawing order is returned.
        if (command.kind == DrawKind::Rect && command.rect == shown.regions[i].rect) return command.color;
      }
    }
    // Marks the test as failed but lets it run on, with a default colour as the result.
    ADD_FAILURE() << "no face drawn for " << operation;
    return {};
  }

  SceneObject* panel = nullptr;
  FakeOverlay overlay;
  DrawFrame shown;
  TouchRouter router;
};

// TestWithParam would bring in a second ::testing::Test base beside SceneTest's, so only the
// parameter interface is added.
class TouchOwnershipTest : public TouchRouterTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(TouchOwnershipTest, ButtonsOwnTheTouchesThatBeginOnThemAndNothingElseDoes) {
  const OwnershipCase& c = GetParam();
  // The panel has to be shown or hidden before the refresh, or the steps would be tested against
  // buttons from the wrong frame.
  panel->SetActive(c.panelShown);
  Refresh();
  // The whole touch is applied before any frame runs, so the router has to keep its phases and
  // hand them out one frame at a time.
  for (const Step& step : c.steps) Apply(step);
  EXPECT_EQ(Deliver(), c.gameSees);
  for (const auto& [operation, count] : c.presses) EXPECT_EQ(presses[operation], count) << operation;
  // The loop above checks only the expected buttons. Comparing totals catches a press of any
  // other, and entries that presses[operation] created with a count of zero don't change the sum.
  int total = 0;
  for (const auto& [operation, count] : presses) total += count;
  int expected = 0;
  for (const auto& [operation, count] : c.presses) expected += count;
  EXPECT_EQ(total, expected) << "no other button was pressed";
}

using P = TouchPhase;
// The shaky tap moves from (325, 756) to (337, 753), still inside Undo, so it presses. Sliding to
// y 600 leaves the button, whose lower edge is at 726, and only a finger that is back over it when
// it lifts presses it. In the drag from the board the finger lifts at Undo's centre, yet the game
// gets the touch because it began at y 400. The card spans x 50 to 490 and y 350 to 650, so both
// ends of its swipe lie on it but off its button.
INSTANTIATE_TEST_SUITE_P(
    Touches, TouchOwnershipTest,
    ::testing::Values(
        // The tap from the player's report: 12 pixels of wobble, more than the shortest swipe.
        OwnershipCase{
            "AShakyTapOnAButtonOnlyPressesIt",
            false,
            {{Step::Down, {325, 756}}, {Step::Move, {331, 754}}, {Step::Move, {337, 753}}, {Step::Up, {337, 753}}},
            {},
            {{"_CheckUndo", 1}}},
        OwnershipCase{"SlidingOffTheButtonAndLettingGoPressesNothing",
                      false,
                      {{Step::Down, {330, 756}}, {Step::Move, {330, 600}}, {Step::Up, {330, 400}}},
                      {},
                      {}},
        OwnershipCase{
            "SlidingOffAndBackOntoTheButtonStillPressesIt",
            false,
            {{Step::Down, {330, 756}}, {Step::Move, {330, 600}}, {Step::Move, {335, 750}}, {Step::Up, {335, 750}}},
            {},
            {{"_CheckUndo", 1}}},
        OwnershipCase{"ADragFromTheBoardOntoAButtonStaysASwipe",
                      false,
                      {{Step::Down, {330, 400}}, {Step::Move, {330, 600}}, {Step::Up, {330, 756}}},
                      {P::Began, P::Moved, P::Ended},
                      {}},
        OwnershipCase{"ASwipeFromAPanelsBackdropReachesTheGame",
                      true,
                      {{Step::Down, {100, 200}}, {Step::Up, {300, 200}}},
                      {P::Began, P::Ended},
                      {}},
        OwnershipCase{"ASwipeFromAPanelsCardReachesTheGame",
                      true,
                      {{Step::Down, {200, 560}}, {Step::Up, {200, 400}}},
                      {P::Began, P::Ended},
                      {}},
        OwnershipCase{"AButtonOnACardOwnsItsTouchLikeAnyOther",
                      true,
                      {{Step::Down, {370, 440}}, {Step::Move, {380, 445}}, {Step::Up, {380, 445}}},
                      {},
                      {{"_ClosePanel", 1}}}),
    [](const ::testing::TestParamInfo<OwnershipCase>& info) { return info.param.name; });

TEST_F(TouchRouterTest, ACancelledTouchOfAButtonEndsWithoutAPressAndUnseenByTheGame) {
  Refresh();
  Apply({Step::Down, {330, 756}});
  router.Cancel();
  // The same finger lifts over the button after the cancel; without the cancel this would be a
  // press.
  Apply({Step::Up, {330, 756}});
  EXPECT_TRUE(Deliver().empty());
  // Reading a missing key creates it with 0, so this also holds when the button was never pressed.
  EXPECT_EQ(presses["_CheckUndo"], 0);
}

TEST_F(TouchRouterTest, AButtonIsDrawnPressedWhileTheTouchThatBeganOnItIsOverIt) {
  const Color normal = FaceOf("_CheckUndo");
  const Color home = FaceOf("_SetHome");

  Apply({Step::Down, {330, 756}});
  const Color pressed = FaceOf("_CheckUndo");
  EXPECT_NE(pressed, normal);
  // Compares the sum of the channels, so the exact pressed shade can change as long as it gets
  // darker.
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b) << "pressed reads darker";
  EXPECT_EQ(FaceOf("_SetHome"), home) << "only the held button";

  Apply({Step::Move, {330, 600}});
  EXPECT_EQ(FaceOf("_CheckUndo"), normal) << "off the button it springs back";
  Apply({Step::Move, {90, 756}});
  EXPECT_EQ(FaceOf("_SetHome"), home) << "a button the touch did not begin on is never pressed";
  Apply({Step::Move, {335, 750}});
  EXPECT_EQ(FaceOf("_CheckUndo"), pressed) << "back over it, pressed again";
  Apply({Step::Up, {335, 750}});
  EXPECT_EQ(FaceOf("_CheckUndo"), normal);

  // A new touch that begins on the board, after the Up above has ended the one that held the
  // button.
  Apply({Step::Down, {330, 400}});
  Apply({Step::Move, {330, 756}});
  EXPECT_EQ(FaceOf("_CheckUndo"), normal) << "a swipe passing over a button does not press it";
}

TEST_F(TouchRouterTest, FingersBeyondTheFirstTenAreIgnoredAndHoldNothing) {
  Refresh();
  Apply({Step::Down, {330, 400}});
  // With finger 0 already down this makes 50,000 fingers, of which only 0 to 9 may count.
  for (int64_t finger = 1; finger < 50000; ++finger) router.Down({1, finger}, Pixel({100, 300}), shown, overlay);
  GiveNextFrame(router.Touches(), engine);
  EXPECT_EQ(engine.Input().touchCount, 10) << "the first finger and nine others";
  // Letting go of fingers that were ignored changes nothing; of one that counted, it counts less.
  router.Up({1, 40000}, Pixel({100, 300}), shown, overlay);
  // Finger 9 was the last one to get a place. The count then drops to 9 and does not stay at 10,
  // so an ignored finger that is still down does not move into the free place.
  router.Up({1, 9}, Pixel({100, 300}), shown, overlay);
  GiveNextFrame(router.Touches(), engine);
  EXPECT_EQ(engine.Input().touchCount, 9);
  router.Down({1, 60000}, Pixel({100, 300}), shown, overlay);
  GiveNextFrame(router.Touches(), engine);
  EXPECT_EQ(engine.Input().touchCount, 10) << "a new finger counts once there is room";
}

}  // namespace
}  // namespace twofold
