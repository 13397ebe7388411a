/*
 * Recolours a live scene in place by matching colour values, without knowing which role an object
 * was built from. SwitchTheme pairs the palette in force with the one asked for, changes the
 * current theme, then walks each root and its children. A drawable colour found in the old palette
 * is replaced by the one at the same position in the new.
 */
#include "assets/theme_switch.h"

#include <array>
#include <utility>

#include "assets/theme.h"
#include "engine/drawables.h"
#include "engine/engine.h"
#include "engine/layout.h"

namespace twofold {

namespace {

// Every role's colour of a palette, in the same order for both.
std::array<Color, 17> Roles(const theme::Palette& p) {
  return {p.clear,         p.boardBackground,  p.emptyCell, p.scoreBox,   p.scoreCaption, p.scoreValue,
          p.button,        p.buttonText,       p.backdrop,  p.card,       p.cardTitle,    p.confirmButton,
          p.declineButton, p.gameOverBackdrop, p.newBest,   p.darkDigits, p.lightDigits};
}
static_assert(sizeof(theme::Palette) == 17 * sizeof(Color), "a palette role is missing from Roles");

class Recolour {
 public:
  Recolour(const theme::Palette& from, const theme::Palette& to) : from_(Roles(from)), to_(Roles(to)) {}

  // A colour no role gave (a tile's face, shared by both themes) stays as it is.
  void operator()(Color& color) const {
    // The first match decides, so roles that share a colour in the old palette all take the new
    // colour of the one listed first. Returning at once also keeps a colour just written from
    // being matched again.
    for (size_t i = 0; i < from_.size(); ++i) {
      if (from_[i] == color) {
        color = to_[i];
        return;
      }
    }
  }

  void Walk(SceneObject& object) const {
    for (int i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (auto* rect = dynamic_cast<RoundedRect*>(&component)) (*this)(rect->color);
      if (auto* label = dynamic_cast<TextLabel*>(&component)) (*this)(label->color);
      if (auto* view = dynamic_cast<WorldView*>(&component)) (*this)(view->clearColor);
    }
    for (int i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i));
  }

 private:
  std::array<Color, 17> from_;
  std::array<Color, 17> to_;
};

}  // namespace

void SwitchTheme(Engine& engine, bool dark) {
  if (theme::DarkTheme() == dark) return;
  // The lookup copies the colours in force, so it has to be built before UseDarkTheme changes
  // which palette is current.
  const Recolour recolour(theme::Colors(), dark ? theme::kDark : theme::kLight);
  theme::UseDarkTheme(dark);
  for (int i = 0; i < engine.RootCount(); ++i) recolour.Walk(*engine.Root(i));
}

}  // namespace twofold
