#pragma once

// Colours and sizes of the board scenes, in one place so the look can be tuned without touching
// the builders. Interface sizes are reference-canvas pixels (540 x 960, taller on tall screens:
// the top bar keeps to the top, the board's area takes the extra height); board sizes are cells.

#include "engine/color.h"
#include "engine/layout.h"
#include "engine/vec2.h"

namespace twofold::theme {

// Board, in cells.
inline constexpr float kTileSize = 0.88f;
inline constexpr float kTileCorner = 0.08f;
inline constexpr float kBoardMargin = 0.12f;  // background beyond the outer cells
inline constexpr float kBoardCorner = 0.14f;
inline constexpr Color kBoardBackground{156, 167, 165};
// Darker than the 2 and 4 faces, so the commonest tiles stand out from the cells around them.
inline constexpr Color kEmptyCell{186, 194, 191};

// Screen.
inline constexpr Color kClear{241, 239, 232};
inline constexpr float kBannerStrip = CanvasSpace::kBannerHeight;  // bottom strip kept free for the ad banner
inline constexpr Vec2 kBoardAreaCenter{270.0f, 410.0f};
inline constexpr Vec2 kBoardAreaSize{500.0f, 560.0f};

// Score boxes.
inline constexpr Vec2 kScoreBoxSize{190.0f, 96.0f};
inline constexpr Vec2 kScoreBoxCenter{160.0f, 868.0f};
inline constexpr Vec2 kBestBoxCenter{380.0f, 868.0f};
inline constexpr float kScoreCaptionOffset = 24.0f;  // caption above the box centre
inline constexpr float kScoreValueOffset = -14.0f;   // value below it
inline constexpr Color kScoreBox{96, 122, 128};
inline constexpr Color kScoreCaption{214, 226, 226};
inline constexpr Color kScoreValue{250, 250, 246};
inline constexpr float kScoreCaptionFont = 20.0f;
inline constexpr float kScoreValueFont = 38.0f;

// Buttons.
inline constexpr float kButtonRowY = 756.0f;
inline constexpr Vec2 kSmallButtonSize{112.0f, 60.0f};
inline constexpr float kButtonCorner = 14.0f;
inline constexpr Color kButton{120, 146, 150};
inline constexpr Color kButtonText{250, 250, 246};
inline constexpr float kButtonFont = 24.0f;
// The board's row of four small buttons: its longest caption ("Unmute") keeps a margin at every
// window size down to the smallest.
inline constexpr float kSmallButtonFont = 20.0f;

// Panels.
inline constexpr Color kBackdrop{40, 48, 52, 150};
inline constexpr Vec2 kCardSize{440.0f, 300.0f};
inline constexpr Vec2 kCardCenter{270.0f, 500.0f};
inline constexpr float kCardCorner = 22.0f;
inline constexpr Color kCard{248, 247, 242};
inline constexpr Color kCardTitle{70, 86, 90};
inline constexpr float kCardTitleFont = 36.0f;
inline constexpr float kCardTitleOffset = 70.0f;     // above the card centre
inline constexpr float kCardButtonsOffset = -60.0f;  // below it
inline constexpr Vec2 kCardButtonSize{170.0f, 64.0f};
inline constexpr float kCardButtonSpacing = 200.0f;  // between the centres of the two buttons
inline constexpr Color kConfirmButton{96, 122, 128};
inline constexpr Color kDeclineButton{170, 182, 180};

// The game-over panel: a light dim that leaves the final board readable, and a card over the score
// boxes and the button row, clear of the board.
inline constexpr Color kGameOverBackdrop{40, 48, 52, 36};
inline constexpr Vec2 kGameOverCardCenter{270.0f, 826.0f};
inline constexpr Vec2 kGameOverCardSize{500.0f, 244.0f};
inline constexpr float kGameOverTitleOffset = 84.0f;
inline constexpr float kGameOverTitleFont = 34.0f;
inline constexpr float kFinalScoreOffset = 40.0f;
inline constexpr float kFinalScoreFont = 28.0f;
inline constexpr float kNewBestOffset = 6.0f;
inline constexpr float kNewBestFont = 22.0f;
inline constexpr Color kNewBest{168, 84, 36};
inline constexpr float kGameOverButtonsOffset = -72.0f;

}  // namespace twofold::theme
