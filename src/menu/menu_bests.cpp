/*
 * Writes the stored bests into the menu's labels once, on creation, pairing labels and board
 * variants by index.
 */
#include "menu/menu_bests.h"

#include <optional>
#include <string>

#include "engine/engine.h"

namespace twofold {

void MenuBests::OnCreate() {
  Preferences& prefs = GetEngine().Prefs();
  for (size_t i = 0; i < labels.size(); ++i) {
    TextLabel* label = labels[i].Get();
    if (label == nullptr) continue;
    const std::string_view key = kBoardVariants[i].highScoreKey;
    const std::optional<int32_t> best = prefs.GetInt(key);
    // Tests for presence, not value: a stored 0 shows "Best 0".
    label->SetText(best ? "Best " + std::to_string(*best) : std::string());
  }
}

}  // namespace twofold
