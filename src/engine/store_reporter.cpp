/*
 * Reduces repeated store failures to single messages and to one current trouble. Reads and writes
 * each have a flag that the first failure sets and the next success clears, and only the failure
 * that sets it reaches the sink. Trouble picks one state from the flags, and TroubleNotice turns
 * that state into the player's line.
 */
#include "engine/store_reporter.h"

#include <utility>

#include "engine/check.h"
#include "engine/quoted.h"

namespace twofold {

StoreReporter::StoreReporter(std::string name, StoreSink sink) : name_(std::move(name)), sink_(std::move(sink)) {
  TWOFOLD_CHECK(static_cast<bool>(sink_), "a store needs somewhere to say what went wrong");
}

void StoreReporter::ReadFailed(std::string_view key, std::string_view reason) {
  // exchange returns the flag's old value: three failures in a row give one message, and a failure
  // after ReadWorked gives a new one.
  if (std::exchange(readsFailing_, true)) return;
  sink_("Could not read " + Quoted(key) + " from the preferences store " + Quoted(name_) + " (" + std::string(reason) +
        "); it reads as missing.");
}

void StoreReporter::ReadWorked() { readsFailing_ = false; }

void StoreReporter::WriteFailed(std::string_view key, std::string_view reason, bool held, StoreTrouble trouble) {
  // Set before the early return, so the trouble follows the latest cause: Full and then Blocked
  // gives Blocked, though only the first was reported.
  writeTrouble_ = trouble;
  if (std::exchange(writesFailing_, true)) return;
  sink_("Could not save " + Quoted(key) + " in the preferences store " + Quoted(name_) + " (" + std::string(reason) +
        (held ? "); the game keeps the value and tries again." : "); values saved from now on may be lost."));
}

void StoreReporter::WriteWorked() {
  writesFailing_ = false;
  writeTrouble_ = StoreTrouble::None;
}

void StoreReporter::Unreadable(std::string_view key, std::string_view what) {
  // The set is never cleared, so a key is reported once in the reporter's lifetime, even if its
  // value changes.
  if (!unreadableKeys_.emplace(key).second) return;
  sink_("The preferences store " + Quoted(name_) + " holds " + std::string(what) + " under " + Quoted(key) +
        ", which is not a 32-bit integer; it reads as missing, and the next best stored replaces it.");
}

// The order is a ranking: failing writes hide failing reads, and either hides nothingSaved_, which
// shows again once they work.
StoreTrouble StoreReporter::Trouble() const {
  if (writesFailing_) return writeTrouble_;
  if (readsFailing_) return StoreTrouble::Unreadable;
  if (nothingSaved_) return StoreTrouble::NotSaved;
  return StoreTrouble::None;
}

namespace {

// Marks a line the player reads on screen, so the page's font subset gets its letters.
constexpr std::string_view ShownText(std::string_view text) { return text; }

}  // namespace

std::string_view TroubleNotice(StoreTrouble trouble) {
  switch (trouble) {
    case StoreTrouble::None:
      return {};
    case StoreTrouble::Full:
      return ShownText("Bests cannot be saved: storage is full");
    case StoreTrouble::Blocked:
      return ShownText("Bests cannot be saved: storage is off");
    case StoreTrouble::Unreadable:
      return ShownText("Bests cannot be read: storage is off");
    case StoreTrouble::NotSaved:
      return ShownText("Bests are not saved this run");
  }
  return {};
}

}  // namespace twofold
