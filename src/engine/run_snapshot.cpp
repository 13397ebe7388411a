/*
 * Turns the state of a run into a short text of lines and back again. Sections collect key=value
 * fields; the snapshot writes one line for each under a version header and seals them with a check
 * line, and parsing tests size, whole lines, header and check before it builds a section. A
 * section reader then takes fields by key, remembers the first problem and reports it at the end.
 * The engine functions use this for scene, time scale and random state: reading puts the generator
 * back as it was, and a separate restore call applies the result.
 */
#include "engine/run_snapshot.h"

#include <charconv>
#include <cmath>

#include "engine/check.h"
#include "engine/decimal_float.h"
#include "engine/engine.h"

namespace twofold {

namespace {

// Bounds a reader needs before it has read anything: they keep every loop short.
constexpr size_t kMostSections = 16;
// The message in Put spells this number out, so the two must change together.
constexpr size_t kMostFields = 32;
constexpr size_t kLongestName = 24;
constexpr size_t kLongestValue = 160;
// The game never runs faster than this; a larger scale is not one a run was written at.
constexpr float kLargestTimeScale = 100.0f;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Section names and keys: a lower-case letter, then lower-case letters, digits and '-'.
bool IsName(std::string_view word) {
  if (word.empty() || word.size() > kLongestName || !IsLower(word.front())) return false;
  for (char c : word) {
    if (!IsLower(c) && !IsDigit(c) && c != '-') return false;
  }
  return true;
}

// Space, '=' and line ends are refused because they separate words, keys and lines; the format
// therefore needs no escaping.
bool IsValue(std::string_view word) {
  if (word.empty() || word.size() > kLongestValue) return false;
  for (char c : word) {
    const bool letter = IsLower(c) || (c >= 'A' && c <= 'Z');
    if (!letter && !IsDigit(c) && c != '.' && c != ',' && c != '/' && c != '-' && c != '_' && c != ':') return false;
  }
  return true;
}

// What a reader says about a text it was handed: the text itself, shortened, in quotes.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  }
  return "\"" + shown + (text.size() > kShown ? "...\"" : "\"");
}

// Exactly `digits` lower-case hex digits, leading zeros included, of a value that fits them.
std::string Hex(uint64_t value, size_t digits) {
  std::string text(digits, '0');
  // Fills from the last digit backwards, four bits at a time: 0x2f with 4 digits gives "002f".
  // Testing before the decrement ends the loop after index 0 without wrapping the unsigned
  // counter.
  for (size_t at = digits; at-- > 0; value >>= 4u) text[at] = "0123456789abcdef"[value & 0xfu];
  return text;
}

// Exactly `digits` lower-case hex digits.
std::optional<uint64_t> ParseHex(std::string_view word, size_t digits) {
  // The fixed length gives each value a single spelling and, at up to 16 digits, keeps it within
  // 64 bits.
  if (word.size() != digits) return std::nullopt;
  uint64_t value = 0;
  for (char c : word) {
    uint64_t digit;
    if (IsDigit(c)) {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a') + 10u;
    } else {
      return std::nullopt;
    }
    // The shift binds before the '|': "2f" goes from 2 to 2 * 16 + 15 = 47.
    value = value << 4u | digit;
  }
  return value;
}

// The lines of `text`, each without its '\n'; empty when the text does not end in one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // "a\nb" yields no lines at all, not just "a", so a text cut off in mid-line is refused whole.
    if (end == std::string_view::npos) return {};
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Splits at every single space, so "a  b" gives "a", "" and "b", and the empty word later fails
// IsName or IsValue. Even an empty line gives one word, which is why callers may use front()
// untested.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return words;
    start = end + 1;
  }
}

std::string HeaderLine() { return std::string(kRunSnapshotHeader) + " " + std::to_string(kRunSnapshotVersion); }

bool Fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

}  // namespace

// Tests the member because the parameter has been moved from by then.
SnapshotSection::SnapshotSection(std::string name) : name_(std::move(name)) {
  TWOFOLD_CHECK(IsName(name_), "a snapshot section is named by a lower-case word");
}

// A bad field here is a mistake in the calling code and stops the program. Parse applies the same
// rules but appends to the fields itself, so that a bad text ends in a message instead.
void SnapshotSection::Put(std::string_view key, std::string_view value) {
  TWOFOLD_CHECK(IsName(key), "a snapshot field's key is a lower-case word");
  TWOFOLD_CHECK(IsValue(value), "a snapshot field's value is one word of letters, digits and . , / - _ :");
  for (const auto& field : fields_) TWOFOLD_CHECK(field.first != key, "a snapshot section holds each key once");
  TWOFOLD_CHECK(fields_.size() < kMostFields, "a snapshot section holds at most 32 fields");
  fields_.emplace_back(key, value);
}

void SnapshotSection::PutInt(std::string_view key, int64_t value) { Put(key, std::to_string(value)); }

void SnapshotSection::PutFlag(std::string_view key, bool value) { Put(key, value ? "1" : "0"); }

void SnapshotSection::PutFloat(std::string_view key, float value) {
  // Put would not catch this by itself: a word such as "nan" is made of letters it accepts.
  TWOFOLD_CHECK(std::isfinite(value), "a snapshot keeps finite numbers only");
  Put(key, DecimalText(value));
}

// Keeps a pointer to the section and one read mark for each field it has now, so the section must
// outlive the reader and gain no fields meanwhile.
SectionReader::SectionReader(const SnapshotSection& section)
    : section_(&section), read_(section.Fields().size(), false) {}

// After the first problem every lookup gives null. A caller can thus ask for all its fields in a
// row and test once, in Finish, which names the problem that came first.
const std::string* SectionReader::Find(std::string_view key) {
  if (!Ok()) return nullptr;
  const auto& fields = section_->Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].first != key) continue;
    read_[i] = true;
    return &fields[i].second;
  }
  problem_ = "it has no field " + std::string(key);
  return nullptr;
}

void SectionReader::Reject(std::string_view key, std::string_view why) {
  if (Ok()) problem_ = "its field " + std::string(key) + " " + std::string(why);
}

// The view points into the section's own string and lasts no longer than that.
std::optional<std::string_view> SectionReader::Word(std::string_view key) {
  const std::string* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return std::string_view(*value);
}

// Both bounds are allowed values. "12x" is refused because parsing stops before the x, "007"
// because 7 is spelt "7", and a number too large for 64 bits because from_chars reports an error.
std::optional<int64_t> SectionReader::Int(std::string_view key, int64_t lo, int64_t hi) {
  const std::string* value = Find(key);
  if (value == nullptr) return std::nullopt;
  int64_t number = 0;
  const char* end = value->data() + value->size();
  auto [stop, error] = std::from_chars(value->data(), end, number);
  // The writer's own spelling only: no leading zeros, no "-0".
  if (error != std::errc() || stop != end || std::to_string(number) != *value) {
    Reject(key, "is not a whole number: " + Quoted(*value));
    return std::nullopt;
  }
  if (number < lo || number > hi) {
    Reject(key, "is " + *value + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::nullopt;
  }
  return number;
}

std::optional<bool> SectionReader::Flag(std::string_view key) {
  const std::string* value = Find(key);
  if (value == nullptr) return std::nullopt;
  if (*value != "0" && *value != "1") {
    Reject(key, "is neither 0 nor 1: " + Quoted(*value));
    return std::nullopt;
  }
  return *value == "1";
}

std::optional<float> SectionReader::Float(std::string_view key, float lo, float hi) {
  const std::string* value = Find(key);
  if (value == nullptr) return std::nullopt;
  const std::optional<float> number = ReadDecimal(*value);
  if (!number) {
    Reject(key, "is not a finite decimal: " + Quoted(*value));
    return std::nullopt;
  }
  if (*number < lo || *number > hi) {
    Reject(key, "is " + *value + ", outside the range it can have");
    return std::nullopt;
  }
  return number;
}

// Call this after the last lookup, since a field nobody asked for counts as a problem. Fields are
// searched for that only while there is no other problem: once there is one, Find stops marking,
// and later fields would look unknown. On success `why` is left untouched.
bool SectionReader::Finish(std::string* why) {
  if (Ok()) {
    const auto& fields = section_->Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!read_[i]) {
        problem_ = "its field " + fields[i].first + " is not one this version has";
        break;
      }
    }
  }
  if (Ok()) return true;
  return Fail(why, "the section " + section_->Name() + " cannot be read: " + problem_);
}

// The name's spelling is tested by the SnapshotSection constructor that emplace_back runs.
SnapshotSection& RunSnapshot::Add(std::string name) {
  TWOFOLD_CHECK(Find(name) == nullptr, "a snapshot holds each section once");
  TWOFOLD_CHECK(sections_.size() < kMostSections, "a snapshot holds at most 16 sections");
  return sections_.emplace_back(std::move(name));
}

const SnapshotSection* RunSnapshot::Find(std::string_view name) const {
  for (const SnapshotSection& section : sections_) {
    if (section.Name() == name) return &section;
  }
  return nullptr;
}

// This is 32-bit FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^32.
// Any change to it makes texts already kept fail their check.
uint32_t SnapshotCheck(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    // Without the cast, a byte above 0x7f would be sign-extended where char is signed, and the sum
    // would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The body must end in '\n', or the check would run on from its last line. The sum covers that
// '\n' too, and Parse cuts the body at the same place.
std::string SealSnapshot(std::string_view body) {
  return std::string(body) + "check " + Hex(SnapshotCheck(body), 8) + "\n";
}

// Sections and fields come out in the order they were added, so the same calls give the same text.
// A section without fields is a line with only its name.
std::string RunSnapshot::Text() const {
  std::string body = HeaderLine() + "\n";
  for (const SnapshotSection& section : sections_) {
    body += section.Name();
    for (const auto& [key, value] : section.Fields()) body.append(" ").append(key).append("=").append(value);
    body += "\n";
  }
  std::string text = SealSnapshot(body);
  TWOFOLD_CHECK(text.size() <= kLargestRunSnapshot, "a snapshot grew past the size its reader takes");
  return text;
}

std::optional<RunSnapshot> RunSnapshot::Parse(std::string_view text, std::string* why) {
  // Tested first, so that the splitting and summing below work on a bounded text.
  if (text.size() > kLargestRunSnapshot) {
    Fail(why, "it is " + std::to_string(text.size()) + " bytes long, more than a snapshot can be");
    return std::nullopt;
  }
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty()) {
    Fail(why, text.empty() ? "it is empty" : "it does not end with a whole line");
    return std::nullopt;
  }
  // The header first: another version may seal its text another way.
  if (lines.front() != HeaderLine()) {
    const std::vector<std::string_view> header = Words(lines.front());
    if (header.size() == 2 && header[0] == kRunSnapshotHeader) {
      Fail(why, "it was written in version " + Quoted(header[1]) + " of the format; this game reads version " +
                    std::to_string(kRunSnapshotVersion));
    } else {
      Fail(why, "it does not begin with " + HeaderLine() + " but with " + Quoted(lines.front()));
    }
    return std::nullopt;
  }
  const std::string_view last = lines.back();
  // Takes off the last line and its '\n': in a text of 65 bytes ending in a 14-character check
  // line, the body is the first 50.
  const size_t bodySize = text.size() - last.size() - 1;
  const std::vector<std::string_view> check = Words(last);
  if (lines.size() < 2 || check.size() != 2 || check[0] != "check") {
    Fail(why, "its last line is not its check, so it is cut short or damaged");
    return std::nullopt;
  }
  const std::optional<uint64_t> sum = ParseHex(check[1], 8);
  if (!sum || *sum != SnapshotCheck(text.substr(0, bodySize))) {
    Fail(why, "it is damaged: its check does not match");
    return std::nullopt;
  }

  RunSnapshot snapshot;
  for (size_t n = 1; n + 1 < lines.size(); ++n) {
    const std::string line = "line " + std::to_string(n + 1) + " ";
    const std::vector<std::string_view> words = Words(lines[n]);
    if (!IsName(words.front())) {
      Fail(why, line + "does not begin with a section's name: " + Quoted(lines[n]));
      return std::nullopt;
    }
    if (snapshot.Find(words.front()) != nullptr || snapshot.sections_.size() == kMostSections) {
      Fail(why, line + "repeats the section " + std::string(words.front()) + " or is one section too many");
      return std::nullopt;
    }
    SnapshotSection section{std::string(words.front())};
    for (size_t w = 1; w < words.size(); ++w) {
      // Without a '=' the whole word becomes the key and the value is empty, which IsValue
      // refuses. "a=b=c" gives the value "b=c", refused for its '=', and "=5" fails on its empty
      // key.
      const size_t equals = words[w].find('=');
      const std::string_view key = words[w].substr(0, equals);
      const std::string_view value =
          equals == std::string_view::npos ? std::string_view() : words[w].substr(equals + 1);
      if (!IsName(key) || !IsValue(value)) {
        Fail(why, line + "has a field that is not key=value: " + Quoted(words[w]));
        return std::nullopt;
      }
      // Starts out true when the section is full, so one flag covers both a repeated key and a
      // field too many.
      bool repeated = section.fields_.size() == kMostFields;
      for (const auto& field : section.fields_) repeated = repeated || field.first == key;
      if (repeated) {
        Fail(why, line + "repeats the field " + std::string(key) + " or has one field too many");
        return std::nullopt;
      }
      section.fields_.emplace_back(key, value);
    }
    snapshot.sections_.push_back(std::move(section));
  }
  return snapshot;
}

// The scene's name goes through Put, so a name with a space or another character IsValue refuses
// stops the program.
void PutEngineSection(const Engine& engine, RunSnapshot& snapshot) {
  TWOFOLD_CHECK(!engine.CurrentScene().empty(), "a run is kept once its first scene is shown");
  SnapshotSection& section = snapshot.Add(std::string(kEngineSection));
  section.Put("scene", engine.CurrentScene());
  section.PutFloat("timescale", engine.TimeScale());
  const RandomState random = engine.Random().State();
  // Hex holds both unsigned 64-bit numbers in full, where PutInt takes a signed one. The word is
  // 16 + 1 + 16 = 33 characters long.
  section.Put("random", Hex(random.state, 16) + "." + Hex(random.increment, 16));
}

std::optional<EngineSnapshot> ReadEngineSection(const RunSnapshot& snapshot, Engine& engine, std::string* why) {
  const SnapshotSection* section = snapshot.Find(kEngineSection);
  if (section == nullptr) {
    Fail(why, "it has no section " + std::string(kEngineSection));
    return std::nullopt;
  }
  SectionReader reader(*section);
  EngineSnapshot read;
  const std::optional<std::string_view> scene = reader.Word("scene");
  if (scene && !engine.HasScene(*scene)) reader.Reject("scene", "names no scene of this game: " + Quoted(*scene));
  const std::optional<float> timeScale = reader.Float("timescale", 0.0f, kLargestTimeScale);
  const std::optional<std::string_view> random = reader.Word("random");
  if (random) {
    const size_t dot = random->find('.');
    // A dot at index 16 means the word has at least 17 characters, so substr(17) cannot throw. If
    // nothing follows the dot, ParseHex gets an empty word and refuses it.
    const std::optional<uint64_t> state = dot == 16 ? ParseHex(random->substr(0, 16), 16) : std::nullopt;
    const std::optional<uint64_t> increment = dot == 16 ? ParseHex(random->substr(17), 16) : std::nullopt;
    if (!state || !increment) {
      reader.Reject("random", "is not two 16-digit hex numbers joined by '.'");
    } else {
      // Tried on the generator itself, which alone knows the states it can be in; then put back.
      RandomGenerator& generator = engine.Random();
      const RandomState current = generator.State();
      read.random = {*state, *increment};
      if (!generator.SetState(read.random)) reader.Reject("random", "is a state the shared generator is never in");
      generator.SetState(current);
    }
  }
  if (!reader.Finish(why)) return std::nullopt;
  // Finish returned true, so no lookup came back empty and these values exist. The scene is copied
  // because the view points into the snapshot.
  read.scene = std::string(*scene);
  read.timeScale = *timeScale;
  return read;
}

// Expects a section that ReadEngineSection returned; a state the generator refuses stops the
// program. The scene's name is not acted on here.
void RestoreEngineSection(Engine& engine, const EngineSnapshot& section) {
  engine.SetTimeScale(section.timeScale);
  const bool taken = engine.Random().SetState(section.random);
  TWOFOLD_CHECK(taken, "ReadEngineSection tried this state on the generator");
}

}  // namespace twofold
