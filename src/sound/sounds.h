#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio_player.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/run_snapshot.h"
#include "engine/scene_object.h"

namespace twofold {

// The sound manager's part of a run's snapshot (sound_snapshot.cpp).
inline constexpr std::string_view kSoundSection = "sound";
struct SoundSnapshot {
  bool soundOff = false;  // targetSound
};

// The one sound manager: plays the tile and button sounds through one audio player and mutes it
// while sound is switched off. Survives scene loads; a later duplicate removes itself.
class Sounds final : public Component {
 public:
  // Per process, as the boards reach it from anywhere: one live engine at a time may have a sound
  // manager, and creating one in a second engine while another engine's lives stops the program.
  static Ref<Sounds> instance;

  const AudioClip* tile = nullptr;
  const AudioClip* button = nullptr;
  bool targetSound = false;  // true: sound is off
  Ref<AudioPlayer> audioSound;

  void _PlaySoundTile();
  void _PlaySoundButton();
  void _Stop();
  void _Play();

  // The run's snapshot: the sound setting. A restore sets the mute at once, so a sound played
  // before the manager's next frame step is already as loud as the setting says.
  SoundSnapshot TakeSnapshot() const { return {targetSound}; }
  void RestoreSnapshot(const SoundSnapshot& snapshot);
  static void PutSection(const SoundSnapshot& snapshot, SnapshotSection& section);
  static std::optional<SoundSnapshot> ReadSection(const SnapshotSection& section, std::string* why);

 protected:
  void OnCreate() override;
  void EveryFrame() override;

 private:
  void _MakeSingleInstance();
};

// For callers that may run before any sound manager exists (a board loaded before the menu):
// these do nothing then.
void PlayButtonSound();
void PlayTileSound();
// The sound toggle of a scene (board or menu): switch all sound off or on, and show the matching
// button before the scene's first frame.
void StopSoundAll(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound);
void PlaySoundAll(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound);
void ShowSoundToggle(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound);
// Current sound setting; true when no sound manager exists.
bool SoundIsOn();

}  // namespace twofold
