#pragma once

// The run's snapshot: what a run needs to go on where it was, as compact, versioned text, and the
// engine's own part of it. The game's parts (board, sound, ads) write and read sections of their
// own; this file knows none of them.
//   SnapshotSection  - one line: a name and its fields, "name key=value key=value ..."
//   SectionReader    - reads a section's fields, notes the first problem, and refuses fields no
//                      reader asked for
//   RunSnapshot      - the header, the sections and the check line; the writer and the strict reader
//   EngineSnapshot   - the engine's section "run": the scene shown, the time scale, the generator
//
// The text, one section per line:
//   twofold-run 1                          the format's own version, not the build's
//   run scene=Grid4x4 timescale=1 random=<16 hex digits>.<16 hex digits>
//   ...                                    the game's sections
//   check <8 hex digits>                   FNV-1a of every byte before this line
// A reader takes back exactly what a writer wrote: any other text, a damaged one included, is
// refused with one sentence saying why, and nothing has changed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/random.h"

namespace twofold {

class Engine;

inline constexpr int kRunSnapshotVersion = 1;
inline constexpr std::string_view kRunSnapshotHeader = "twofold-run";
// Far above a full 4x4 board's snapshot (a few hundred bytes); a longer text is no snapshot.
inline constexpr size_t kLargestRunSnapshot = 4096;

class SnapshotSection {
 public:
  explicit SnapshotSection(std::string name);

  const std::string& Name() const { return name_; }
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  // Keys are lower-case words ("score", "random"); values are words of letters, digits and . , / - _ :
  // Each key once per section.
  void Put(std::string_view key, std::string_view value);
  void PutInt(std::string_view key, int64_t value);
  void PutFlag(std::string_view key, bool value);
  void PutFloat(std::string_view key, float value);

 private:
  friend class RunSnapshot;
  std::string name_;
  std::vector<std::pair<std::string, std::string>> fields_;
};

class SectionReader {
 public:
  explicit SectionReader(const SnapshotSection& section);

  // Each gives the field's value, or nothing once a problem was noted (the field missing or not
  // of its kind, or an earlier problem): the first problem is the one Finish tells.
  std::optional<std::string_view> Word(std::string_view key);
  // Written in decimal, from lo to hi.
  std::optional<int64_t> Int(std::string_view key, int64_t lo, int64_t hi);
  // 0 or 1.
  std::optional<bool> Flag(std::string_view key);
  // A finite decimal from lo to hi.
  std::optional<float> Float(std::string_view key, float lo, float hi);
  // A problem of the caller's own about the field `key` (a value that does not fit the rest).
  void Reject(std::string_view key, std::string_view why);
  bool Ok() const { return problem_.empty(); }
  // True when nothing was rejected and every field was read (one that no reader asks for belongs
  // to another version); otherwise false with `why` set, naming the section.
  bool Finish(std::string* why);

 private:
  const std::string* Find(std::string_view key);
  const SnapshotSection* section_;
  std::vector<bool> read_;
  std::string problem_;
};

class RunSnapshot {
 public:
  // Sections come out in the order they were added; each name once.
  SnapshotSection& Add(std::string name);
  const SnapshotSection* Find(std::string_view name) const;
  const std::vector<SnapshotSection>& Sections() const { return sections_; }

  std::string Text() const;
  // The snapshot `text` holds, or nothing with `why` (one sentence) when it is not one this format
  // writes: too long, damaged, of another version, or not made of well-formed sections.
  static std::optional<RunSnapshot> Parse(std::string_view text, std::string* why);

 private:
  std::vector<SnapshotSection> sections_;
};

// The check of the last line, over `text`.
uint32_t SnapshotCheck(std::string_view text);
// `body` (header and sections, each line ending in '\n') with its check line added.
std::string SealSnapshot(std::string_view body);

// The engine's own section.
inline constexpr std::string_view kEngineSection = "run";
struct EngineSnapshot {
  std::string scene;
  float timeScale = 1.0f;
  RandomState random;
};
// Adds the engine's section: the current scene, the time scale and where the shared generator stands.
void PutEngineSection(const Engine& engine, RunSnapshot& snapshot);
// The engine's section, when the scene is one the engine has, the time scale one the game can run
// at and the generator's state one it can take; otherwise nothing with `why`.
std::optional<EngineSnapshot> ReadEngineSection(const RunSnapshot& snapshot, Engine& engine, std::string* why);
// Sets the time scale and the generator; the scene is the caller's to build.
void RestoreEngineSection(Engine& engine, const EngineSnapshot& section);

}  // namespace twofold
