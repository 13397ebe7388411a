/*
 * Turns script text into a list of actions and then runs them in order. ParseScript splits each
 * line into words, finds the parser for the first word and stores the action it returns with its
 * line number, which RunScript uses to place a failure. A bad line therefore stops the script
 * before its first command has had any effect.
 */
#include "scenario/script.h"

#include "scenario/quoted_excerpt.h"

namespace twofold {

const CommandParser* CommandTable::Find(std::string_view name) const {
  auto found = parsers_.find(name);
  return found == parsers_.end() ? nullptr : &found->second;
}

std::string ScriptError::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

namespace {

// The words are views into the caller's text, not copies, so an action that keeps an argument must
// copy it or the text must outlive the script. A '#' starts a comment even inside a word: "wait#2"
// gives "wait".
std::vector<std::string_view> Words(std::string_view line) {
  if (size_t comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& file, std::string_view text, const CommandTable& commands,
                                  const ScriptEnvironment& environment, ScriptError& error) {
  Script script;
  script.file = file;
  int number = 0;
  size_t position = 0;
  // For "a\nb" the position goes 0, 2, 4 and the loop ends past size 3. Text that ends in a
  // newline gives one more, empty line, which is skipped.
  while (position <= text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    // Counted before blank lines are skipped, so numbers match the file's lines, starting at 1.
    ++number;
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const CommandParser* parser = commands.Find(words.front());
    if (parser == nullptr) {
      error = {file, number, "unknown command " + QuotedExcerpt(words.front())};
      return std::nullopt;
    }
    ScriptArgs args(words.begin() + 1, words.end());
    std::string message;
    ScriptAction action = (*parser)(args, environment, message);
    if (!action) {
      error = {file, number, std::string(words.front()) + ": " + (message.empty() ? "bad arguments" : message)};
      return std::nullopt;
    }
    script.steps.push_back({number, std::move(action)});
  }
  return script;
}

ScriptOutcome RunScript(const Script& script, ScriptContext& context, ScriptError& error) {
  for (const Script::Step& step : script.steps) {
    StepResult result = step.action(context);
    if (result.kind == StepResult::Kind::Stop) return ScriptOutcome::Stopped;
    if (result.kind == StepResult::Kind::Fail) {
      error = {script.file, step.line, result.message};
      return ScriptOutcome::Failed;
    }
    // Checked after the step's own result, so a command that fails is reported as failed even if
    // the game also asked to quit.
    if (context.host.QuitRequested()) {
      context.print("quit");
      return ScriptOutcome::Stopped;
    }
  }
  return ScriptOutcome::Finished;
}

}  // namespace twofold
