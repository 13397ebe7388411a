#pragma once

#include "ads/admob_manager.h"
#include "platform/engine.h"

namespace twofold {

inline constexpr const char* kFirstScene = "MenuGame";

// Registers every scene and template of the game with the engine.
void RegisterGameContent(Engine& engine, const AdSettings& adSettings = AdSettings::Defaults());

}  // namespace twofold
