#include "assets/board_scenes.h"

// A board scene, in build order (later roots draw on top):
//   BoardBackground - world space: the board's face and its empty cells, and the view that maps the
//                     board into the canvas
//   Board           - world space at the origin, unit scale: the controller; its only children are
//                     tiles
//   Interface       - the canvas: the top bar (score and best, the button row), kept to the top
//                     edge, then the three panels (hidden, each drawn over the others once shown
//                     last), kept to the middle but for the game-over card, which keeps to the top
//                     bar; it carries the game-over panel's look

#include <string>

#include "assets/theme.h"
#include "assets/tile_templates.h"
#include "assets/ui_parts.h"
#include "board/board_variant.h"
#include "boardscene/game_over_look.h"
#include "boardscene/grids.h"
#include "boardscene/score_feedback.h"
#include "engine/layout.h"

namespace twofold {

namespace {

using Operation = void (BoardController::*)();

// The centre of the top bar's button `index` from the left.
float ButtonX(int index) { return theme::kFirstSmallButtonX + theme::kSmallButtonSpacing * static_cast<float>(index); }

SceneObject* BuildBoardBackground(Engine& engine, const BoardVariant& variant) {
  const float width = static_cast<float>(variant.gridWidth);
  const float height = static_cast<float>(variant.gridHeight);
  const Vec2 center{(width - 1.0f) / 2.0f, (height - 1.0f) / 2.0f};
  const Vec2 size{width + 2.0f * theme::kBoardMargin, height + 2.0f * theme::kBoardMargin};

  SceneObject& root = engine.CreateObject("BoardBackground");
  // Right below the top bar, so what room a tall screen leaves lies in one place, above the banner.
  WorldView& view = root.Add<WorldView>(center, size, theme::kBoardAreaCenter, theme::kBoardAreaSize, theme::kClear);
  view.keep = Anchor::Top;
  view.sideCenter = theme::kSideBoardAreaCenter;
  view.sideSize = theme::kSideBoardAreaSize;
  AddBox(root, "BoardFace", center, size, theme::kBoardBackground, theme::kBoardCorner);
  // Under the board, on the background's root: the board root's children are all tiles.
  SceneObject& hint = AddLabel(root, "FirstUseHint", {center.x, -0.5f - theme::kBoardMargin - theme::kHintBelowBoard},
                               "Swipe to move the tiles", theme::kHintFont, theme::kCardTitle)
                          .Object();
  hint.SetActive(false);
  for (int x = 0; x < variant.gridWidth; ++x) {
    for (int y = 0; y < variant.gridHeight; ++y) {
      AddBox(root, "Cell_" + std::to_string(x) + "_" + std::to_string(y),
             {static_cast<float>(x), static_cast<float>(y)}, {theme::kTileSize, theme::kTileSize}, theme::kEmptyCell,
             theme::kTileCorner);
    }
  }
  return &hint;
}

Ref<TextLabel> BuildScoreBox(SceneObject& canvas, std::string name, Vec2 center, Vec2 sideCenter, std::string caption) {
  SceneObject& box =
      AddBox(canvas, std::move(name), center, theme::kScoreBoxSize, theme::kScoreBox, theme::kButtonCorner);
  box.Add<SidePlace>(sideCenter);
  AddLabel(box, "Caption", {0.0f, theme::kScoreCaptionOffset}, std::move(caption), theme::kScoreCaptionFont,
           theme::kScoreCaption);
  TextLabel& value =
      AddLabel(box, "Value", {0.0f, theme::kScoreValueOffset}, "0", theme::kScoreValueFont, theme::kScoreValue);
  return Ref<TextLabel>(&value);
}

struct PanelChoice {
  const char* name;
  const char* operation;
  Operation handler;
  const char* caption;
};

// Where a panel's card lies and how much its backdrop dims what is behind it.
struct PanelLook {
  Color backdrop = theme::kBackdrop;
  Vec2 cardCenter = theme::kCardCenter;
  Vec2 cardSize = theme::kCardSize;
  float titleOffset = theme::kCardTitleOffset;
  float titleFont = theme::kCardTitleFont;
  float buttonsOffset = theme::kCardButtonsOffset;
  // The two choices' centres across, from the card's centre.
  float confirmX = -theme::kCardButtonSpacing / 2.0f;
  float declineX = theme::kCardButtonSpacing / 2.0f;
  Vec2 confirmSize = theme::kCardButtonSize;
  Vec2 declineSize = theme::kCardButtonSize;
  float buttonFont = theme::kButtonFont;
};

struct BuiltPanel {
  SceneObject* panel;
  SceneObject* card;
};

// A full-canvas backdrop that takes the eye off the board, a card with a question and two
// choices; hidden until the controller shows it, and drawn over the other panels once shown last.
// On the side layout the card keeps to the middle as everything without a side place does.
BuiltPanel BuildPanel(SceneObject& canvas, BoardController& controller, std::string name, std::string title,
                      PanelChoice confirm, PanelChoice decline, const PanelLook& look = {}) {
  SceneObject& panel = canvas.CreateChild(std::move(name));
  panel.Add<RaiseWhenShown>();
  const Vec2 canvasSize = CanvasSpace::kReferenceSize;
  AddBox(panel, "Backdrop", canvasSize * 0.5f, canvasSize, look.backdrop, 0.0f);
  SceneObject& card = AddBox(panel, "Card", look.cardCenter, look.cardSize, theme::kCard, theme::kCardCorner);
  AddLabel(card, "Title", {0.0f, look.titleOffset}, std::move(title), look.titleFont, theme::kCardTitle);
  const float y = look.buttonsOffset;
  AddButton(card, confirm.name, confirm.operation, HandlerOf(controller, confirm.handler), {look.confirmX, y},
            look.confirmSize, theme::kConfirmButton, confirm.caption, look.buttonFont);
  AddButton(card, decline.name, decline.operation, HandlerOf(controller, decline.handler), {look.declineX, y},
            look.declineSize, theme::kDeclineButton, decline.caption, look.buttonFont);
  panel.SetActive(false);
  return {&panel, &card};
}

// The centre of the game-over card's narrow button `index` from the left, from the card's centre.
Vec2 CardButtonAt(int index) {
  return {theme::kFirstGameOverButtonX + theme::kGameOverButtonSpacing * static_cast<float>(index),
          theme::kGameOverButtonsOffset};
}

// The game-over panel leaves the final board in view: its card lies over the top bar, however
// tall the screen (in the middle on the side layout), shows the final score and a new best, and
// fades in once the last tile has popped in. Since it covers the top bar, it has a Home and a
// sound toggle of its own beside Play again and Undo, which do what the top bar's do.
void BuildGameOverPanel(SceneObject& canvas, BoardController& controller) {
  PanelLook look;
  look.backdrop = theme::kGameOverBackdrop;
  look.cardCenter = theme::kGameOverCardCenter;
  look.cardSize = theme::kGameOverCardSize;
  look.titleOffset = theme::kGameOverTitleOffset;
  look.titleFont = theme::kGameOverTitleFont;
  look.buttonsOffset = theme::kGameOverButtonsOffset;
  look.confirmX = theme::kPlayAgainX;
  look.confirmSize = theme::kPlayAgainSize;
  look.declineX = CardButtonAt(1).x;
  look.declineSize = theme::kGameOverButtonSize;
  look.buttonFont = theme::kGameOverButtonFont;
  const BuiltPanel built = BuildPanel(canvas, controller, "GameOverPanel", "No moves left",
                                      {"PlayAgainButton", "_PlayAgain", &BoardController::_PlayAgain, "Play again"},
                                      {"UndoLastButton", "_CheckUndo", &BoardController::_CheckUndo, "Undo"}, look);
  built.card->Add<CanvasAnchor>(Anchor::Top);
  built.card->Add<SidePlace>(theme::kSideCardCenter);
  const Vec2 size = theme::kGameOverButtonSize;
  const float font = theme::kGameOverButtonFont;
  AddButton(*built.card, "GameOverHomeButton", "_SetHome", HandlerOf(controller, &BoardController::_SetHome),
            CardButtonAt(0), size, theme::kDeclineButton, "Home", font);
  SceneObject& soundOff = AddButton(*built.card, "GameOverOffSound", "_StopSoundAll",
                                    HandlerOf(controller, &BoardController::_StopSoundAll), CardButtonAt(2), size,
                                    theme::kDeclineButton, "Mute", font);
  SceneObject& soundOn =
      AddButton(*built.card, "GameOverOnSound", "_PlaySoundAll", HandlerOf(controller, &BoardController::_PlaySoundAll),
                CardButtonAt(2), size, theme::kDeclineButton, "Unmute", font);
  soundOff.SetActive(false);
  soundOn.SetActive(false);
  controller.cardSoundOff = soundOff.Self();
  controller.cardSoundOn = soundOn.Self();
  TextLabel& score = AddLabel(*built.card, "FinalScore", {0.0f, theme::kFinalScoreOffset}, "Score 0",
                              theme::kFinalScoreFont, theme::kCardTitle);
  SceneObject& newBest =
      AddLabel(*built.card, "NewBest", {0.0f, theme::kNewBestOffset}, "New best!", theme::kNewBestFont, theme::kNewBest)
          .Object();
  newBest.SetActive(false);

  controller.gameOverPanel = built.panel->Self();
  GameOverLook& fade = canvas.Add<GameOverLook>();
  fade.board = Ref<BoardController>(&controller);
  fade.panel = built.panel->Self();
  fade.opacity = Ref<Opacity>(&built.panel->Add<Opacity>(0.0f));
  fade.finalScore = Ref<TextLabel>(&score);
  fade.newBest = newBest.Self();
}

// Where the top bar's button `index` (Home, Restart, Undo, the sound toggle) lies on the side
// layout: a block of two by two beside the board.
Vec2 SideButtonAt(int index) {
  const int row = index / 2;
  const int column = index % 2;
  return {theme::kSideFirstButton.x + theme::kSideButtonSpacing * static_cast<float>(column),
          theme::kSideFirstButton.y - theme::kSideButtonRowSpacing * static_cast<float>(row)};
}

// Score, best and the button row, kept to the top edge of the canvas however tall it is; on the
// side layout a column beside the board.
void BuildTopBar(SceneObject& canvas, BoardController& controller) {
  SceneObject& bar = canvas.CreateChild("TopBar");
  bar.Add<CanvasAnchor>(Anchor::Top);

  controller.gameScoreText =
      BuildScoreBox(bar, "ScoreBox", theme::kScoreBoxCenter, theme::kSideScoreBoxCenter, "SCORE");
  controller.HighScoreText = BuildScoreBox(bar, "BestBox", theme::kBestBoxCenter, theme::kSideBestBoxCenter, "BEST");
  // The points rise inside the score box and the mark sits beside the best's caption, so both
  // go wherever the layout puts the boxes.
  ScoreFeedback& feedback = bar.Add<ScoreFeedback>();
  feedback.board = Ref<BoardController>(&controller);
  SceneObject& scoreBox = *controller.gameScoreText->Object().Parent();
  TextLabel& points =
      AddLabel(scoreBox, "RisingPoints", theme::kPointsStart, "", theme::kPointsFont, theme::kScoreHighlight);
  points.Object().SetActive(false);
  feedback.points = Ref<TextLabel>(&points);
  feedback.pointsOpacity = Ref<Opacity>(&points.Object().Add<Opacity>(1.0f));
  feedback.pointsStart = theme::kPointsStart;
  SceneObject& mark = AddLabel(*controller.HighScoreText->Object().Parent(), "NewBestMark", theme::kNewBestMarkOffset,
                               "NEW", theme::kNewBestMarkFont, theme::kScoreHighlight)
                          .Object();
  mark.SetActive(false);
  feedback.newBestMark = mark.Self();

  auto button = [&](const char* name, const char* operation, Operation handler, int index, const char* caption) {
    SceneObject& made =
        AddButton(bar, name, operation, HandlerOf(controller, handler), {ButtonX(index), theme::kButtonRowY},
                  theme::kSmallButtonSize, theme::kButton, caption, theme::kSmallButtonFont);
    made.Add<SidePlace>(SideButtonAt(index));
    return &made;
  };
  button("HomeButton", "_SetHome", &BoardController::_SetHome, 0, "Home");
  button("ResetButton", "_SetReset", &BoardController::_SetReset, 1, "Restart");
  button("UndoButton", "_CheckUndo", &BoardController::_CheckUndo, 2, "Undo");
  // The two halves of the sound toggle share a place and both start hidden; the controller shows
  // the one that matches the sound setting before its first frame. Each caption says what a press
  // does, as on the menu.
  SceneObject* soundOff = button("ButtonOffSound", "_StopSoundAll", &BoardController::_StopSoundAll, 3, "Mute");
  SceneObject* soundOn = button("ButtonOnSound", "_PlaySoundAll", &BoardController::_PlaySoundAll, 3, "Unmute");
  soundOff->SetActive(false);
  soundOn->SetActive(false);
  controller.buttonOffSound = soundOff->Self();
  controller.buttonOnSound = soundOn->Self();
}

void BuildInterface(Engine& engine, BoardController& controller) {
  SceneObject& canvas = engine.CreateObject("Interface");
  canvas.Add<CanvasSpace>();
  BuildTopBar(canvas, controller);

  // Built last so they lie over everything else.
  controller.homePanel = BuildPanel(canvas, controller, "HomePanel", "Leave the game?",
                                    {"LeaveButton", "_BackHome", &BoardController::_BackHome, "Leave"},
                                    {"StayButton", "_ClosePanel", &BoardController::_ClosePanel, "Stay"})
                             .panel->Self();
  controller.resetPanel = BuildPanel(canvas, controller, "ResetPanel", "Start again?",
                                     {"RestartButton", "_PlayAgain", &BoardController::_PlayAgain, "Restart"},
                                     {"CancelButton", "_ClosePanel", &BoardController::_ClosePanel, "Cancel"})
                              .panel->Self();
  BuildGameOverPanel(canvas, controller);
}

void BuildBoardScene(Engine& engine, const BoardVariant& variant) {
  SceneObject* hint = BuildBoardBackground(engine, variant);
  SceneObject& root = engine.CreateObject("Board");
  BoardController* controller = AddBoardController(root, variant.name);
  TWOFOLD_CHECK(controller != nullptr, "a board scene was registered for a size that has no controller");
  controller->firstUseHint = hint->Self();
  BuildInterface(engine, *controller);
}

}  // namespace

void RegisterBoardScenes(Engine& engine) {
  RegisterTileTemplates(engine);
  for (const BoardVariant& variant : kBoardVariants) {
    engine.RegisterScene(std::string(variant.name), [&variant](Engine& target) { BuildBoardScene(target, variant); });
  }
}

}  // namespace twofold
