/*
 * Puts two per-key maps in front of a store: writes the store was too busy to take, and floors
 * that a read may not fall below. A write goes to the store at once and is held only on a busy
 * answer; the per-frame retry, a later write to the same key or the destructor then takes it up. A
 * read merges the stored value, the held write and the floor, and may itself write when the result
 * lies under the floor.
 */
#include "engine/held_write_preferences.h"

#include <algorithm>

#include "engine/check.h"

namespace twofold {

HeldWritePreferences::HeldWritePreferences(std::unique_ptr<KeyValueStore> store, StoreSink say)
    : store_(std::move(store)), say_(std::move(say)) {
  TWOFOLD_CHECK(store_ != nullptr, "HeldWritePreferences needs a store");
  TWOFOLD_CHECK(static_cast<bool>(say_), "HeldWritePreferences needs somewhere to say what went wrong");
}

// The flush runs in the destructor's body, while the store and the message sink are still alive.
HeldWritePreferences::~HeldWritePreferences() { FlushAtExit(); }

bool HeldWritePreferences::HasKey(std::string_view key) {
  return held_.contains(key) || floors_.contains(key) || store_->Has(key);
}

// With 5 stored and a raise to 8 held, this gives 8. With 3 stored, nothing held and a floor of 8,
// it writes a raise to 8 and returns 8 whether or not that write lands.
std::optional<int32_t> HeldWritePreferences::GetInt(std::string_view key) {
  std::optional<int32_t> value = store_->Read(key);
  const auto held = held_.find(key);
  if (held != held_.end()) {
    value = held->second.kind == WriteKind::Set || !value ? held->second.value : std::max(*value, held->second.value);
  }
  const auto floor = floors_.find(key);
  if (floor != floors_.end() && (!value || *value < floor->second)) {
    const int32_t raised = floor->second;
    Write(WriteKind::Raise, key, raised);
    return raised;
  }
  if (value) RaiseFloor(key, *value);
  return value;
}

bool HeldWritePreferences::SetInt(std::string_view key, int32_t value) {
  ++writesAsked_;
  // A held write counts as success here. After a failed one the old floor stays, so the next read
  // still goes by it.
  if (!Write(WriteKind::Set, key, value)) return false;
  floors_.insert_or_assign(std::string(key), value);
  return true;
}

bool HeldWritePreferences::RaiseInt(std::string_view key, int32_t value) {
  ++writesAsked_;
  RaiseFloor(key, value);
  // Writes the floor, not the argument: raising to 5 over a floor of 9 writes 9.
  return Write(WriteKind::Raise, key, floors_.find(key)->second);
}

void HeldWritePreferences::RaiseFloor(std::string_view key, int32_t value) {
  auto [floor, added] = floors_.try_emplace(std::string(key), value);
  if (!added) floor->second = std::max(floor->second, value);
}

void HeldWritePreferences::RaiseToFloors() {
  // GetInt finds each of these keys already present, so it changes values but never inserts into
  // the map being walked.
  for (const auto& [key, floor] : floors_) GetInt(key);
}

bool HeldWritePreferences::Write(WriteKind kind, std::string_view key, int32_t value) {
  Held write{kind, value};
  auto held = held_.find(key);
  // A raise on top of a waiting write keeps that write's kind: set-then-raise still sets.
  if (held != held_.end() && kind == WriteKind::Raise) write = {held->second.kind, std::max(held->second.value, value)};
  switch (store_->TryWrite(write.kind, key, write.value, 0)) {
    case WriteOutcome::Landed:
      if (held != held_.end()) held_.erase(held);
      return true;
    case WriteOutcome::Busy:
      if (held != held_.end()) {
        held->second = write;
      } else {
        held_.emplace(std::string(key), write);
      }
      return true;
    case WriteOutcome::Failed:
      // The waiting write goes too, since this attempt had merged or replaced it.
      if (held != held_.end()) held_.erase(held);
      return false;
  }
  return false;
}

// One busy answer means the other program still holds the whole store: the other keys would only
// repeat it, so they wait for the next frame.
void HeldWritePreferences::RetryHeldWrites() {
  for (auto held = held_.begin(); held != held_.end();) {
    if (store_->TryWrite(held->second.kind, held->first, held->second.value, 0) == WriteOutcome::Busy) return;
    held = held_.erase(held);
  }
}

void HeldWritePreferences::FlushAtExit() {
  int waitMs = kExitWaitMs;
  std::string unsaved;
  for (const auto& [key, write] : held_) {
    const WriteOutcome outcome = store_->TryWrite(write.kind, key, write.value, waitMs);
    // Failed writes are left out of the message, as the store has already said why.
    if (outcome != WriteOutcome::Busy) continue;
    // The whole wait went on the first write the other program kept out; the rest only try.
    waitMs = 0;
    if (!unsaved.empty()) unsaved += ", ";
    unsaved += "\"" + key + "\" = " + std::to_string(write.value);
  }
  held_.clear();
  if (unsaved.empty()) return;
  say_("Could not save " + unsaved + " in the preferences store \"" + store_->Name() +
       "\" before quitting: another program kept it locked for more than " + std::to_string(kExitWaitMs / 1000) +
       " s, so these values are lost.");
}

}  // namespace twofold
