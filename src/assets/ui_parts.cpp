#include "assets/ui_parts.h"

#include <string_view>

#include "assets/theme.h"
#include "engine/button.h"

namespace twofold {

SceneObject& AddBox(SceneObject& parent, std::string name, Vec2 center, Vec2 size, Color color, float corner) {
  SceneObject& box = parent.CreateChild(std::move(name));
  box.SetLocalPosition({center.x, center.y, 0.0f});
  box.Add<RoundedRect>(size, color, corner);
  return box;
}

TextLabel& AddLabel(SceneObject& parent, std::string name, Vec2 center, std::string text, float fontSize, Color color) {
  SceneObject& object = parent.CreateChild(std::move(name));
  object.SetLocalPosition({center.x, center.y, 0.0f});
  return object.Add<TextLabel>(std::move(text), fontSize, color);
}

namespace {

// The keys that press buttons, by what the buttons do: every Undo (the top bar's, the game-over
// card's) and both halves of every sound toggle.
ButtonKey KeyFor(std::string_view operation) {
  if (operation == "_CheckUndo") return ButtonKey::Undo;
  if (operation == "_StopSoundAll" || operation == "_PlaySoundAll") return ButtonKey::Sound;
  return ButtonKey::None;
}

}  // namespace

SceneObject& AddButton(SceneObject& parent, std::string name, std::string operation, std::function<void()> handler,
                       Vec2 center, Vec2 size, Color color, std::string caption, float fontSize) {
  SceneObject& button = AddBox(parent, std::move(name), center, size, color, theme::kButtonCorner);
  const ButtonKey key = KeyFor(operation);
  Button& pressed = button.Add<Button>(std::move(operation), std::move(handler), size);
  pressed.key = key;
  pressed.caption = caption;
  button.Add<TextLabel>(std::move(caption), fontSize, theme::Colors().buttonText);
  return button;
}

}  // namespace twofold
