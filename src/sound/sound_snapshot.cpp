/*
 * Carries the sound switch through a run's snapshot as one flag, "off", and on restore sets both
 * the stored setting and the player's mute.
 */
#include "sound/sounds.h"

namespace twofold {

void Sounds::RestoreSnapshot(const SoundSnapshot& snapshot) {
  targetSound = snapshot.soundOff;
  if (targetSound) {
    _Stop();
  } else {
    _Play();
  }
}

void Sounds::PutSection(const SoundSnapshot& snapshot, SnapshotSection& section) {
  section.PutFlag("off", snapshot.soundOff);
}

std::optional<SoundSnapshot> Sounds::ReadSection(const SnapshotSection& section, std::string* why) {
  SectionReader reader(section);
  const std::optional<bool> off = reader.Flag("off");
  if (!reader.Finish(why)) return std::nullopt;
  // Read only after Finish has accepted the section.
  return SoundSnapshot{*off};
}

}  // namespace twofold
