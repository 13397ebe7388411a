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
#include "engine/layout.h"

namespace twofold {

namespace {

using Operation = void (BoardController::*)();

// The centre of the top bar's button `index` from the left.
float ButtonX(int index) { return theme::kFirstSmallButtonX + theme::kSmallButtonSpacing * static_cast<float>(index); }

void BuildBoardBackground(Engine& engine, const BoardVariant& variant) {
  const float width = static_cast<float>(variant.gridWidth);
  const float height = static_cast<float>(variant.gridHeight);
  const Vec2 center{(width - 1.0f) / 2.0f, (height - 1.0f) / 2.0f};
  const Vec2 size{width + 2.0f * theme::kBoardMargin, height + 2.0f * theme::kBoardMargin};

  SceneObject& root = engine.CreateObject("BoardBackground");
  // Right below the top bar, so what room a tall screen leaves lies in one place, above the banner.
  root.Add<WorldView>(center, size, theme::kBoardAreaCenter, theme::kBoardAreaSize, theme::kClear).keep = Anchor::Top;
  AddBox(root, "BoardFace", center, size, theme::kBoardBackground, theme::kBoardCorner);
  for (int x = 0; x < variant.gridWidth; ++x) {
    for (int y = 0; y < variant.gridHeight; ++y) {
      AddBox(root, "Cell_" + std::to_string(x) + "_" + std::to_string(y),
             {static_cast<float>(x), static_cast<float>(y)}, {theme::kTileSize, theme::kTileSize}, theme::kEmptyCell,
             theme::kTileCorner);
    }
  }
}

Ref<TextLabel> BuildScoreBox(SceneObject& canvas, std::string name, Vec2 center, std::string caption) {
  SceneObject& box =
      AddBox(canvas, std::move(name), center, theme::kScoreBoxSize, theme::kScoreBox, theme::kButtonCorner);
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
  float buttonSpacing = theme::kCardButtonSpacing;  // between the two choices' centres
  Vec2 buttonSize = theme::kCardButtonSize;
  float buttonFont = theme::kButtonFont;
};

struct BuiltPanel {
  SceneObject* panel;
  SceneObject* card;
};

// A full-canvas backdrop that takes the eye off the board, a card with a question and two
// choices; hidden until the controller shows it, and drawn over the other panels once shown last.
BuiltPanel BuildPanel(SceneObject& canvas, BoardController& controller, std::string name, std::string title,
                      PanelChoice confirm, PanelChoice decline, const PanelLook& look = {}) {
  SceneObject& panel = canvas.CreateChild(std::move(name));
  panel.Add<RaiseWhenShown>();
  const Vec2 canvasSize = CanvasSpace::kReferenceSize;
  AddBox(panel, "Backdrop", canvasSize * 0.5f, canvasSize, look.backdrop, 0.0f);
  SceneObject& card = AddBox(panel, "Card", look.cardCenter, look.cardSize, theme::kCard, theme::kCardCorner);
  AddLabel(card, "Title", {0.0f, look.titleOffset}, std::move(title), look.titleFont, theme::kCardTitle);
  const float half = look.buttonSpacing / 2.0f;
  const float y = look.buttonsOffset;
  AddButton(card, confirm.name, confirm.operation, HandlerOf(controller, confirm.handler), {-half, y}, look.buttonSize,
            theme::kConfirmButton, confirm.caption, look.buttonFont);
  AddButton(card, decline.name, decline.operation, HandlerOf(controller, decline.handler), {half, y}, look.buttonSize,
            theme::kDeclineButton, decline.caption, look.buttonFont);
  panel.SetActive(false);
  return {&panel, &card};
}

// The game-over panel leaves the final board in view: its card lies over the top bar, however
// tall the screen, shows the final score and a new best, and fades in once the last tile has
// popped in. Since it covers the top bar's Home, it has a Home of its own between its two
// choices, which opens the home panel as the top bar's does.
void BuildGameOverPanel(SceneObject& canvas, BoardController& controller) {
  PanelLook look;
  look.backdrop = theme::kGameOverBackdrop;
  look.cardCenter = theme::kGameOverCardCenter;
  look.cardSize = theme::kGameOverCardSize;
  look.titleOffset = theme::kGameOverTitleOffset;
  look.titleFont = theme::kGameOverTitleFont;
  look.buttonsOffset = theme::kGameOverButtonsOffset;
  look.buttonSpacing = 2.0f * theme::kGameOverButtonSpacing;
  look.buttonSize = theme::kGameOverButtonSize;
  look.buttonFont = theme::kGameOverButtonFont;
  const BuiltPanel built = BuildPanel(canvas, controller, "GameOverPanel", "No moves left",
                                      {"PlayAgainButton", "_PlayAgain", &BoardController::_PlayAgain, "Play again"},
                                      {"UndoLastButton", "_CheckUndo", &BoardController::_CheckUndo, "Undo"}, look);
  built.card->Add<CanvasAnchor>(Anchor::Top);
  AddButton(*built.card, "GameOverHomeButton", "_SetHome", HandlerOf(controller, &BoardController::_SetHome),
            {0.0f, theme::kGameOverButtonsOffset}, theme::kGameOverButtonSize, theme::kDeclineButton, "Home",
            theme::kGameOverButtonFont);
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

// Score, best and the button row, kept to the top edge of the canvas however tall it is.
void BuildTopBar(SceneObject& canvas, BoardController& controller) {
  SceneObject& bar = canvas.CreateChild("TopBar");
  bar.Add<CanvasAnchor>(Anchor::Top);

  controller.gameScoreText = BuildScoreBox(bar, "ScoreBox", theme::kScoreBoxCenter, "SCORE");
  controller.HighScoreText = BuildScoreBox(bar, "BestBox", theme::kBestBoxCenter, "BEST");

  const float y = theme::kButtonRowY;
  const Vec2 size = theme::kSmallButtonSize;
  const float font = theme::kSmallButtonFont;
  AddButton(bar, "HomeButton", "_SetHome", HandlerOf(controller, &BoardController::_SetHome), {ButtonX(0), y}, size,
            theme::kButton, "Home", font);
  AddButton(bar, "ResetButton", "_SetReset", HandlerOf(controller, &BoardController::_SetReset), {ButtonX(1), y}, size,
            theme::kButton, "Restart", font);
  AddButton(bar, "UndoButton", "_CheckUndo", HandlerOf(controller, &BoardController::_CheckUndo), {ButtonX(2), y}, size,
            theme::kButton, "Undo", font);
  // The two halves of the sound toggle share a place and both start hidden; the controller shows
  // the one that matches the sound setting before its first frame. Each caption says what a press
  // does, as on the menu.
  SceneObject& soundOff =
      AddButton(bar, "ButtonOffSound", "_StopSoundAll", HandlerOf(controller, &BoardController::_StopSoundAll),
                {ButtonX(3), y}, size, theme::kButton, "Mute", font);
  SceneObject& soundOn =
      AddButton(bar, "ButtonOnSound", "_PlaySoundAll", HandlerOf(controller, &BoardController::_PlaySoundAll),
                {ButtonX(3), y}, size, theme::kButton, "Unmute", font);
  soundOff.SetActive(false);
  soundOn.SetActive(false);
  controller.buttonOffSound = soundOff.Self();
  controller.buttonOnSound = soundOn.Self();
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
  BuildBoardBackground(engine, variant);
  SceneObject& root = engine.CreateObject("Board");
  BoardController* controller = AddBoardController(root, variant.name);
  TWOFOLD_CHECK(controller != nullptr, "a board scene was registered for a size that has no controller");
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
