#pragma once

// The whole run as one snapshot text and back, for whatever keeps a run: a file on the desktop, the
// page's session storage, a script. Both run between frames only; a backend writes after a frame
// that marked a settled point (Engine::MarkSettledPoint, Engine::AfterFrame), never inside one.
//
// The snapshot holds the engine's section (scene, time scale, the generator), the board's when the
// scene is a board, the sound manager's and the ad manager's when they live. The best scores are
// not in it: the board reads its best from the store, afresh.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace twofold {

// The run's snapshot now; nothing, with `why`, while there is no run to keep (no scene shown yet,
// or a scene load is pending and the scene shown is leaving).
std::optional<std::string> WriteRunSnapshot(Engine& engine, std::string* why);

// Restores the run that `text` holds: the scene it names is built at once and set as it was,
// without a board's two starting tiles and without pop-ins; the live sound and ad managers are
// kept and given the snapshot's state (a run without them, a new process, gets them from the menu
// scene first). The scene's first frame comes with the next frame. False with `why` (one
// sentence) when the text cannot be used: then nothing has changed.
bool RestoreRunSnapshot(Engine& engine, std::string_view text, std::string* why);

// A run started from a kept snapshot: restored when it can be, otherwise `tell` gets one line
// saying why the snapshot was dropped and the run starts at the menu. True when restored.
bool ResumeRunOrStartAtMenu(Engine& engine, std::string_view text, const std::function<void(std::string_view)>& tell);

}  // namespace twofold
