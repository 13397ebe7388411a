#pragma once

// Small builders for interface objects on the reference canvas.

#include <functional>
#include <string>

#include "assets/theme.h"
#include "engine/color.h"
#include "engine/drawables.h"
#include "engine/scene_object.h"
#include "engine/vec2.h"

namespace twofold {

SceneObject& AddBox(SceneObject& parent, std::string name, Vec2 center, Vec2 size, Color color, float corner);
TextLabel& AddLabel(SceneObject& parent, std::string name, Vec2 center, std::string text, float fontSize, Color color);
// A rounded button bound to `operation`, with its caption on the same object; it takes taps over
// its whole face.
SceneObject& AddButton(SceneObject& parent, std::string name, std::string operation, std::function<void()> handler,
                       Vec2 center, Vec2 size, Color color, std::string caption, float fontSize = theme::kButtonFont);

}  // namespace twofold
