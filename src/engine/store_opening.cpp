/*
 * Turns the state a store file is found in into Preferences that work for the rest of the run.
 * OpenKeptStore opens the file through StoreFileAccess and lets the reported state choose the
 * path: use the file, replace it, or copy its values into memory. Each path ends in Holding, so
 * held and retried writes apply to memory stores too. When the file cannot be used as it stands,
 * one message goes to the sink before the store is returned, with the reason that the failed call
 * left in `problem`.
 */
#include "engine/store_opening.h"

#include "engine/check.h"
#include "engine/held_write_preferences.h"
#include "engine/quoted.h"

namespace twofold {

namespace {

constexpr char kNotSaved[] = "nothing is saved this run.";

std::unique_ptr<Preferences> Holding(std::unique_ptr<KeyValueStore> store, const StoreSink& sink) {
  return std::make_unique<HeldWritePreferences>(std::move(store), sink);
}

std::unique_ptr<Preferences> ForThisRun(const std::string& path, StoreFileAccess& file, const StoreSink& sink) {
  return Holding(file.Empty(path + " (in memory)"), sink);
}

// The damaged file has to be out of the way before OpenFresh uses its path. If SetAside fails,
// OpenFresh is not called and the run goes on in memory.
std::unique_ptr<Preferences> ReplaceDamaged(const std::string& path, const std::string& why, StoreFileAccess& file,
                                            const StoreSink& sink) {
  const std::string start = "The preferences file " + Quoted(path) + " is not usable (" + why + ")";
  std::string problem;
  const std::optional<std::string> aside = file.SetAside(problem);
  if (!aside) {
    sink(start + "; it could not be set aside (" + problem + "), so " + kNotSaved);
    return ForThisRun(path, file, sink);
  }
  // Both calls write to the same `problem`, so whichever one fails supplies the reason in the
  // message after this block.
  if (file.OpenFresh(problem)) {
    if (std::unique_ptr<KeyValueStore> store = file.OnFile(problem)) {
      sink(start + "; it was kept as " + Quoted(*aside) + " and a fresh store was started.");
      return Holding(std::move(store), sink);
    }
  }
  sink(start + "; it was kept as " + Quoted(*aside) + ", but a fresh store could not be created (" + problem +
       "), so " + kNotSaved);
  return ForThisRun(path, file, sink);
}

std::unique_ptr<Preferences> CopyIntoMemory(const std::string& path, const std::string& why, StoreFileAccess& file,
                                            const StoreSink& sink) {
  std::string problem;
  // `why` tells why the file cannot be written and `problem` why it cannot be read; the message
  // gives both only when the copy fails too.
  if (std::unique_ptr<KeyValueStore> copy = file.ReadableCopy(path + " (in memory)", problem)) {
    sink("The preferences file " + Quoted(path) + " cannot be written (" + why + "); its saved values are shown, but " +
         kNotSaved);
    return Holding(std::move(copy), sink);
  }
  sink("The preferences file " + Quoted(path) + " cannot be written (" + why + ") nor read (" + problem + "), so " +
       kNotSaved);
  return ForThisRun(path, file, sink);
}

}  // namespace

std::unique_ptr<Preferences> OpenKeptStore(const std::string& path, StoreFileAccess& file, const StoreSink& sink) {
  TWOFOLD_CHECK(sink != nullptr, "a store needs somewhere to say what went wrong");
  // These paths ask for no file, so Open is not called and nothing is reported.
  if (path.empty() || path == ":memory:") return Holding(file.Empty(":memory:"), sink);

  std::string problem;
  switch (file.Open(problem)) {
    case StoreFileState::Ready:
      // A null store leaves the switch and shares the message for Unusable, with the reason from
      // OnFile.
      if (std::unique_ptr<KeyValueStore> store = file.OnFile(problem)) return Holding(std::move(store), sink);
      break;
    case StoreFileState::Damaged:
      return ReplaceDamaged(path, problem, file, sink);
    case StoreFileState::ReadOnly:
      return CopyIntoMemory(path, problem, file, sink);
    case StoreFileState::Unusable:
      break;
  }
  sink("The preferences file " + Quoted(path) + " cannot be opened (" + problem + "), so " + kNotSaved);
  return ForThisRun(path, file, sink);
}

}  // namespace twofold
