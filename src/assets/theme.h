#pragma once

// Colours and sizes of the scenes, in one place so the look can be tuned without touching the
// builders: every colour a scene draws is here, and every text stands out from what lies behind
// it by a contrast ratio of at least 4.5. Interface sizes are reference-canvas pixels (540 x 960, taller on tall
// screens: the top bar keeps to the top, the board's area takes the extra height); board sizes are cells.

#include "engine/color.h"
#include "engine/layout.h"
#include "engine/vec2.h"

namespace twofold::theme {

// Tile faces, one calm step per doubling from sand through sage and teal to slate, plum and wine;
// values past the table take its darkest face. Each face is darker than the one before by a
// luminance ratio of at least 1.25 up to the 32 face (1.33 from 2 to 4, the pair met most) and at
// least 1.14 everywhere, and turns a further step round the colour wheel, so neighbours differ in
// hue too. The faces keep clear of the middle luminances where neither dark nor light digits
// reach a contrast of 4.5.
inline constexpr Color kTileFaces[] = {
    {250, 239, 215},  // 2
    {207, 213, 169},  // 4
    {158, 197, 158},  // 8
    {117, 179, 162},  // 16
    {90, 159, 161},   // 32
    {81, 146, 165},   // 64
    {74, 121, 155},   // 128
    {80, 107, 152},   // 256
    {89, 93, 145},    // 512
    {99, 78, 132},    // 1024
    {103, 65, 112},   // 2048
    {104, 53, 88},    // 4096
    {98, 43, 66},     // 8192
    {75, 39, 72},     // 16384
    {56, 33, 66},     // 32768
    {38, 26, 51},     // 65536
    {18, 13, 27},     // 131072 and up
};
// Dark digits up to the 64 face, light ones from 128.
inline constexpr Color kDarkDigits{30, 34, 33};
inline constexpr Color kLightDigits{255, 255, 255};
inline constexpr int kFirstLightDigitsStep = 6;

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
inline constexpr Color kScoreBox{52, 80, 86};
inline constexpr Color kScoreCaption{226, 236, 236};
inline constexpr Color kScoreValue{250, 250, 246};
inline constexpr float kScoreCaptionFont = 20.0f;
inline constexpr float kScoreValueFont = 38.0f;

// What the score does besides its digits: the points of a move rise from it, and a mark beside the
// best says this game has passed it; light and warm on the score boxes.
inline constexpr Color kScoreHighlight{255, 206, 120};
inline constexpr Vec2 kPointsStart{58.0f, -4.0f};  // from the score box's centre
inline constexpr float kPointsFont = 22.0f;
inline constexpr Vec2 kNewBestMarkOffset{62.0f, 24.0f};  // beside the BEST caption
inline constexpr float kNewBestMarkFont = 18.0f;

// The first-use hint under the board, in cells: its middle below the board's lower edge, and its
// size.
inline constexpr float kHintBelowBoard = 0.24f;
inline constexpr float kHintFont = 0.2f;

// Buttons.
inline constexpr float kButtonRowY = 756.0f;
// A thumb's 48 CSS pixels and 8 between neighbours on a 360-wide phone, the smallest common
// width, where a canvas unit is 2/3 of a CSS pixel: 72 and 12 units.
inline constexpr float kThumb = 76.0f;
inline constexpr Vec2 kSmallButtonSize{116.0f, kThumb};
inline constexpr float kSmallButtonSpacing = 132.0f;  // between centres: 16 units apart
inline constexpr float kFirstSmallButtonX = 72.0f;
inline constexpr float kButtonCorner = 14.0f;
inline constexpr Color kButton{66, 96, 102};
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
inline constexpr Vec2 kCardButtonSize{170.0f, kThumb};
inline constexpr float kCardButtonSpacing = 200.0f;  // between the centres of the two buttons
inline constexpr Color kConfirmButton{52, 80, 86};
inline constexpr Color kDeclineButton{84, 92, 94};

// The game-over panel: a light dim that leaves the final board readable, and a card over the score
// boxes and the button row, clear of the board.
inline constexpr Color kGameOverBackdrop{40, 48, 52, 36};
inline constexpr Vec2 kGameOverCardCenter{270.0f, 826.0f};
inline constexpr Vec2 kGameOverCardSize{520.0f, 244.0f};
inline constexpr float kGameOverTitleOffset = 84.0f;
inline constexpr float kGameOverTitleFont = 34.0f;
inline constexpr float kFinalScoreOffset = 40.0f;
inline constexpr float kFinalScoreFont = 28.0f;
inline constexpr float kNewBestOffset = 6.0f;
inline constexpr float kNewBestFont = 22.0f;
inline constexpr Color kNewBest{168, 84, 36};
inline constexpr float kGameOverButtonsOffset = -72.0f;
// Four choices across the card, since it covers the top bar: Play again, then Home, Undo and the
// sound toggle, narrower, 14 units apart.
inline constexpr Vec2 kPlayAgainSize{140.0f, kThumb};
inline constexpr Vec2 kGameOverButtonSize{104.0f, kThumb};
inline constexpr float kPlayAgainX = -177.0f;  // from the card's centre
inline constexpr float kFirstGameOverButtonX = -41.0f;
inline constexpr float kGameOverButtonSpacing = 118.0f;  // between the narrow ones' centres
inline constexpr float kGameOverButtonFont = 20.0f;

// The side layout of a phone on its side, in side-canvas units (720 x 540, the banner's strip at
// the bottom): the board on the left as tall as the banner leaves room for, the scores and a two
// by two block of the buttons in a column beside it; the panels in the middle.
inline constexpr Vec2 kSideBoardAreaCenter{230.0f, 312.5f};
inline constexpr Vec2 kSideBoardAreaSize{440.0f, 425.0f};  // a line under it for the first-use hint
inline constexpr Vec2 kSideScoreBoxCenter{590.0f, 478.0f};
inline constexpr Vec2 kSideBestBoxCenter{590.0f, 372.0f};
inline constexpr Vec2 kSideFirstButton{524.0f, 264.0f};  // the top left one of the block
inline constexpr float kSideButtonSpacing = 132.0f;      // across, between centres
inline constexpr float kSideButtonRowSpacing = 92.0f;    // down, between centres: 16 units apart
inline constexpr Vec2 kSideCardCenter{360.0f, 290.0f};

}  // namespace twofold::theme
