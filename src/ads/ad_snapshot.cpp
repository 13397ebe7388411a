/*
 * Carries the manager's started flag into a snapshot section and back, under one shared key.
 */
#include "ads/ad_manager.h"

namespace twofold {

void AdmobManager::RestoreSnapshot(const AdSnapshot& snapshot) {
  // A false flag never stops a manager that has already started.
  if (snapshot.started && !started_) Start();
}

void AdmobManager::PutSection(const AdSnapshot& snapshot, SnapshotSection& section) {
  section.PutFlag("started", snapshot.started);
}

std::optional<AdSnapshot> AdmobManager::ReadSection(const SnapshotSection& section, std::string* why) {
  SectionReader reader(section);
  const std::optional<bool> started = reader.Flag("started");
  // Must come before started is dereferenced below.
  if (!reader.Finish(why)) return std::nullopt;
  return AdSnapshot{*started};
}

}  // namespace twofold
