/*
 * Assembles interface objects from components: each helper creates a named child of the parent,
 * places it at the given centre with z at 0 and adds what it shows. AddButton starts from AddBox
 * and adds the tap handling and caption.
 */
#include "assets/ui_parts.h"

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
  // Returns the label component, not its object as the box builders do, so a caller can reach the
  // text's own properties directly.
  return object.Add<TextLabel>(std::move(text), fontSize, color);
}

SceneObject& AddButton(SceneObject& parent, std::string name, std::string operation, std::function<void()> handler,
                       Vec2 center, Vec2 size, Color color, std::string caption, float fontSize) {
  SceneObject& button = AddBox(parent, std::move(name), center, size, color, theme::kButtonCorner);
  button.Add<Button>(std::move(operation), std::move(handler), size);
  button.Add<TextLabel>(std::move(caption), fontSize, theme::kButtonText);
  return button;
}

}  // namespace twofold
