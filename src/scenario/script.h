#pragma once

// Scenario scripts: one command per line, parsed whole before anything runs.
//   ScriptContext, StepResult  - what a command's action sees and answers
//   CommandTable               - command names and their parsers; extend it with Add
//   ParseScript, RunScript     - the two phases of a run

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/script_host.h"

namespace twofold {

struct ScriptContext {
  ScriptHost& host;
  // One line of output, without its newline.
  std::function<void(std::string_view)> print;
};

struct StepResult {
  enum class Kind { Continue, Stop, Fail };
  Kind kind = Kind::Continue;
  std::string message;  // for Fail

  static StepResult Continue() { return {}; }
  static StepResult Stop() { return {Kind::Stop, {}}; }
  static StepResult Fail(std::string message) { return {Kind::Fail, std::move(message)}; }
};

using ScriptAction = std::function<StepResult(ScriptContext&)>;

// What parsers may check before anything runs.
struct ScriptEnvironment {
  std::function<bool(std::string_view)> sceneExists;
  std::function<bool(std::string_view)> templateExists;
};

using ScriptArgs = std::vector<std::string_view>;
// Gets the words after the command's name; returns the action, or sets `error` and returns an
// empty action.
using CommandParser =
    std::function<ScriptAction(const ScriptArgs& args, const ScriptEnvironment& environment, std::string& error)>;

class CommandTable {
 public:
  void Add(std::string name, CommandParser parser) { parsers_[std::move(name)] = std::move(parser); }
  const CommandParser* Find(std::string_view name) const;

 private:
  std::map<std::string, CommandParser, std::less<>> parsers_;
};

struct Script {
  struct Step {
    int line = 0;
    ScriptAction action;
  };
  std::string file;
  std::vector<Step> steps;
};

struct ScriptError {
  std::string file;
  int line = 0;
  std::string message;
  // "FILE:LINE: message"
  std::string Text() const;
};

// Parses every line; the first bad line fills `error` and gives no script.
std::optional<Script> ParseScript(const std::string& file, std::string_view text, const CommandTable& commands,
                                  const ScriptEnvironment& environment, ScriptError& error);

enum class ScriptOutcome { Finished, Stopped, Failed };
ScriptOutcome RunScript(const Script& script, ScriptContext& context, ScriptError& error);

}  // namespace twofold
