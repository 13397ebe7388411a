#pragma once

// Components the renderer draws. Sizes are in the units of the space the object lives in: cells
// on the board, reference-canvas pixels in the interface. Each is drawn centred on its object's
// world position and scaled by its world scale.

#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vec2.h"

namespace twofold {

class RoundedRect final : public Component {
 public:
  RoundedRect(Vec2 size, Color color, float cornerRadius = 0.0f)
      : size(size), color(color), cornerRadius(cornerRadius) {}
  Vec2 size;
  Color color;
  float cornerRadius;
};

enum class TextAlign { Center, Left, Right };

class TextLabel final : public Component {
 public:
  explicit TextLabel(std::string text = {}, float fontSize = 24.0f, Color color = {})
      : fontSize(fontSize), color(color), text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  float fontSize;
  Color color;
  TextAlign align = TextAlign::Center;

 private:
  std::string text_;
};

// Fades its object and everything under it: at 1 they are drawn as they are, at 0 they are left
// out, taps included, since nothing the player cannot see may take a tap.
class Opacity final : public Component {
 public:
  explicit Opacity(float alpha = 1.0f) : alpha(alpha) {}
  float alpha;
};

}  // namespace twofold
