/*
 * Builds one JSON object as text from the running engine and the frame the platform shows.
 * BoardReport finds the board and joins the pieces its helpers return: scores and grid come from
 * the live board, tap places from the shown frame. Strings taken from the game pass through
 * JsonText, and places on the picture are turned from output pixels into CSS pixels before
 * JsonNumber prints them. Nothing is kept between calls.
 */
#include "board_report.h"

#include <cstdio>
#include <set>
#include <string_view>

#include "board/tile.h"
#include "engine/draw/hit_test.h"
#include "fixtures/board_fixtures.h"
#include "sound/sounds.h"

namespace twofold {

namespace {

// Names in the game are plain ASCII words; anything else is escaped all the same.
std::string JsonText(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string JsonNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string BoardJson(const BoardController& board) {
  std::string rows;
  // Row 0 is the bottom of the grid, so counting y down puts the top row first.
  for (int y = board.GridHeight() - 1; y >= 0; --y) {
    rows += rows.empty() ? "[" : ",[";
    for (int x = 0; x < board.GridWidth(); ++x) {
      if (x > 0) rows += ",";
      SceneObject* tile = board.TileAt(x, y);
      rows += tile != nullptr ? std::to_string(TileRecord(*tile).tileValue) : "0";
    }
    rows += "]";
  }
  const TextLabel* best = board.HighScoreText.Get();
  return "{\"state\":" + JsonText(StateName(board.state)) + ",\"settled\":" + (board.Settled() ? "true" : "false") +
         ",\"score\":" + std::to_string(board.score) + ",\"best\":" + JsonText(best ? best->Text() : "") +
         ",\"rows\":[" + rows + "]}";
}

std::string ButtonsJson(const WebPlatform& platform) {
  const DrawFrame& shown = platform.ShownFrame();
  // The set lists an operation once even if several regions carry it, so no key repeats in the
  // object, and keeps the keys in sorted order.
  std::set<std::string> operations;
  for (const HitRegion& region : shown.regions) {
    if (const Button* button = region.button.Get()) operations.insert(button->Operation());
  }
  std::string json;
  for (const std::string& operation : operations) {
    const std::optional<Vec2> point = TapPoint(shown, operation);
    // A button no tap reaches is left out, so a missing key means it can't be pressed.
    if (!point) continue;
    const Vec2 css = platform.CssFromOutput(*point);
    json += (json.empty() ? "" : ",") + JsonText(operation) + ":[" + JsonNumber(css.x) + "," + JsonNumber(css.y) + "]";
  }
  return "{" + json + "}";
}

// False, or where a tap closes the interstitial on the picture.
std::string InterstitialJson(const WebPlatform& platform) {
  const DrawFrame& shown = platform.ShownFrame();
  if (!shown.interstitial) return "false";
  const PixelRect close = shown.interstitialClose;
  // The middle of the close box: x 100 and width 40 give 120, before the change to CSS pixels.
  const Vec2 css = platform.CssFromOutput({close.x + close.w * 0.5f, close.y + close.h * 0.5f});
  return "{\"close\":[" + JsonNumber(css.x) + "," + JsonNumber(css.y) + "]}";
}

}  // namespace

std::string BoardReport(WebPlatform& platform) {
  Engine& engine = platform.GetEngine();
  // While a scene load is pending the board counts as absent, so the report says null and lists no
  // panels.
  const BoardController* board = engine.SceneLoadPending() ? nullptr : FindBoard(engine);
  std::string panels;
  if (board != nullptr) {
    for (const std::string& name : ShownPanels(*board)) panels += (panels.empty() ? "" : ",") + JsonText(name);
  }
  return "{\"scene\":" + JsonText(engine.CurrentScene()) + ",\"board\":" + (board ? BoardJson(*board) : "null") +
         ",\"panels\":[" + panels + "],\"interstitial\":" + InterstitialJson(platform) +
         ",\"sound\":" + (SoundIsOn() ? "true" : "false") +
         ",\"reducedMotion\":" + (engine.ReducedMotion() ? "true" : "false") + ",\"buttons\":" + ButtonsJson(platform) +
         "}";
}

}  // namespace twofold
