#include "sound/sounds.h"

#include "engine/check.h"
#include "engine/engine.h"

namespace twofold {

Ref<Sounds> Sounds::instance;

void Sounds::OnCreate() {
  audioSound = Object().GetRef<AudioPlayer>();
  _MakeSingleInstance();
}

void Sounds::_MakeSingleInstance() {
  TWOFOLD_CHECK(!instance || &instance->GetEngine() == &GetEngine(),
                "a sound manager already lives in another engine; Sounds::instance is per process, so one "
                "engine at a time may have one");
  if (instance && instance.Get() != this) {
    // This object goes now, with its audio player; nothing of it may run after this line.
    GetEngine().DestroyNow(Object());
    return;
  }
  instance = Ref<Sounds>(this);
  Object().KeepAcrossSceneLoads();
}

void Sounds::EveryFrame() {
  // Applied to the live manager, not to this one, and every frame whether or not it changed.
  if (!instance) return;
  if (instance->targetSound) {
    instance->_Stop();
  } else {
    instance->_Play();
  }
}

void Sounds::_PlaySoundTile() {
  if (!audioSound) return;
  audioSound->SetClip(tile);
  audioSound->Play();
}

void Sounds::_PlaySoundButton() {
  if (!audioSound) return;
  audioSound->SetClip(button);
  audioSound->Play();
}

void Sounds::_Stop() {
  if (audioSound) audioSound->SetMute(true);
}

void Sounds::_Play() {
  if (audioSound) audioSound->SetMute(false);
}

void PlayButtonSound() {
  if (Sounds::instance) Sounds::instance->_PlaySoundButton();
}

void PlayTileSound() {
  if (Sounds::instance) Sounds::instance->_PlaySoundTile();
}

namespace {
// The button sound first: switching sound off still clicks, and the mute follows next frame.
void SwitchSound(bool soundOff, const Ref<SceneObject>& buttonOffSound, const Ref<SceneObject>& buttonOnSound) {
  if (!Sounds::instance) return;
  PlayButtonSound();
  Sounds::instance->targetSound = soundOff;
  SetShown(buttonOffSound, !soundOff);
  SetShown(buttonOnSound, soundOff);
  Sounds::instance->GetEngine().MarkSettledPoint();
}
}  // namespace

void StopSoundAll(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound) {
  SwitchSound(true, buttonOffSound, buttonOnSound);
}

void PlaySoundAll(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound) {
  SwitchSound(false, buttonOffSound, buttonOnSound);
}

void ShowSoundToggle(Ref<SceneObject> buttonOffSound, Ref<SceneObject> buttonOnSound) {
  if (!Sounds::instance) return;
  // Only the matching button is shown; the other stays as the scene holds it.
  if (Sounds::instance->targetSound) {
    SetShown(buttonOnSound, true);
  } else {
    SetShown(buttonOffSound, true);
  }
}

bool SoundIsOn() { return !Sounds::instance || !Sounds::instance->targetSound; }

}  // namespace twofold
