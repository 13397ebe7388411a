/*
 * Turns the words of a scenario line into actions on a running game. Each command works in two
 * stages: its function checks and parses the arguments, and either fills `error` and returns an
 * empty action, or returns a closure that holds the parsed values. The closure does its work
 * later, through the host in its ScriptContext, and answers with a StepResult that lets the script
 * continue or fails it. Whatever depends on the live scene, such as whether there is a board, is
 * therefore checked in the closure and not while parsing.
 */
#include "scenario/board_commands.h"

// Sections: argument checks; time and frames (seed, scene, dt, frame, settle); input (touch,
// swipe, key, press); fixtures (clear, tile); reports (print, prefs); the table.

#include <string>

#include "engine/layout.h"
#include "fixtures/board_fixtures.h"
#include "scenario/quoted_excerpt.h"
#include "scenario/script_args.h"

namespace twofold {

namespace {

constexpr int64_t kMaxFrames = 10000000;
// A day a frame is far beyond any script's need, and keeps every clock that adds frame times up
// (the ad network's counts nanoseconds) well inside its range.
constexpr float kLongestFrameTime = 86400.0f;
// Added to the swipe's start point: `swipe left` moves by (-100, 0).
constexpr float kNamedSwipeLength = 100.0f;

// Leaves `error` alone when the count fits. Otherwise the usage text becomes the message, so "seed
// N" reads "expected seed N".
bool CountIs(const ScriptArgs& args, size_t count, std::string& error, std::string_view usage) {
  if (args.size() == count) return true;
  error = "expected " + std::string(usage);
  return false;
}

// Writes `error` only on failure. Callers parse the second coordinate only after the first
// succeeded, so the message names the first bad word.
std::optional<float> Coordinate(std::string_view word, std::string& error) {
  std::optional<float> value = ParseWholeWord<float>(word);
  if (!value) error = "a coordinate must be a number, not " + QuotedExcerpt(word);
  return value;
}

// The board of the current scene, or a failure that says why there is none.
Board* BoardOf(ScriptContext& context, std::string_view command, StepResult& failure) {
  Board* board = FindBoard(context.host.GetEngine());
  if (board == nullptr) {
    failure = StepResult::Fail(std::string(command) +
                               ": the scene has no board (a scene load takes effect at the next frame)");
  }
  return board;
}

ScriptAction Seed(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 1, error, "seed N")) return {};
  std::optional<uint64_t> seed = ParseWholeWord<uint64_t>(args[0]);
  if (!seed) {
    error = "N must be a whole number from 0 up, not " + QuotedExcerpt(args[0]);
    return {};
  }
  return [seed = *seed](ScriptContext& context) {
    context.host.GetEngine().Random().Seed(seed);
    return StepResult::Continue();
  };
}

ScriptAction Scene(const ScriptArgs& args, const ScriptEnvironment& environment, std::string& error) {
  if (!CountIs(args, 1, error, "scene NAME")) return {};
  // The check is optional: without a sceneExists callback any name is accepted here, and an
  // unknown scene shows up only when LoadScene fails in the action.
  if (environment.sceneExists && !environment.sceneExists(args[0])) {
    error = "there is no scene " + QuotedExcerpt(args[0]);
    return {};
  }
  // The action outlives this call, so it keeps its own copy of the name and no reference to
  // `args`.
  return [name = std::string(args[0])](ScriptContext& context) {
    if (!context.host.GetEngine().LoadScene(name))
      return StepResult::Fail("scene: could not load " + QuotedExcerpt(name));
    return StepResult::Continue();
  };
}

ScriptAction FrameTime(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 1, error, "dt SECONDS")) return {};
  std::optional<float> seconds = ParseWholeWord<float>(args[0]);
  if (!seconds || *seconds < 0.0f || *seconds > kLongestFrameTime) {
    // The message spells out kLongestFrameTime, so the two must change together.
    error = "SECONDS must be a number of seconds from 0 to 86400, not " + QuotedExcerpt(args[0]);
    return {};
  }
  return [seconds = *seconds](ScriptContext& context) {
    context.host.SetFrameTime(seconds);
    return StepResult::Continue();
  };
}

ScriptAction Frames(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (args.size() > 1) {
    error = "expected frame [N]";
    return {};
  }
  // A bare `frame` runs one frame; `frame 0` is accepted and runs none.
  int64_t count = 1;
  if (args.size() == 1) {
    std::optional<int64_t> parsed = ParseWholeWord<int64_t>(args[0]);
    if (!parsed || *parsed < 0 || *parsed > kMaxFrames) {
      error = "N must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + QuotedExcerpt(args[0]);
      return {};
    }
    count = *parsed;
  }
  return [count](ScriptContext& context) {
    for (int64_t i = 0; i < count; ++i) context.host.RunFrame();
    return StepResult::Continue();
  };
}

ScriptAction Settle(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 0, error, "settle")) return {};
  return [](ScriptContext& context) {
    Engine& engine = context.host.GetEngine();
    // The board is looked at before each frame, so one already at rest costs no frames. A scene
    // without a board gets one frame's grace: the first look runs a frame, and the second fails
    // unless a load is pending. While a load is pending the loop keeps running frames.
    for (int frames = 0;; ++frames) {
      // A scene load that has not yet taken effect still shows the board that is leaving.
      Board* board = engine.SceneLoadPending() ? nullptr : FindBoard(engine);
      if (board != nullptr && board->Settled()) return StepResult::Continue();
      if (board == nullptr && !engine.SceneLoadPending() && frames > 0) {
        return StepResult::Fail("settle: the scene has no board");
      }
      // Tested after the look at the board, so a board that comes to rest in exactly the last
      // allowed frame still succeeds.
      if (frames == kSettleFrameLimit) {
        return StepResult::Fail("settle: the board did not come to rest within " + std::to_string(kSettleFrameLimit) +
                                " frames");
      }
      context.host.RunFrame();
    }
  };
}

ScriptAction Touch(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 3, error, "touch PHASE X Y")) return {};
  // Has no initial value: each branch below either sets it or returns.
  TouchPhase phase;
  if (args[0] == "began") {
    phase = TouchPhase::Began;
  } else if (args[0] == "moved") {
    phase = TouchPhase::Moved;
  } else if (args[0] == "stationary") {
    phase = TouchPhase::Stationary;
  } else if (args[0] == "ended") {
    phase = TouchPhase::Ended;
  } else if (args[0] == "cancelled") {
    phase = TouchPhase::Cancelled;
  } else {
    error = "PHASE must be began, moved, stationary, ended or cancelled, not " + QuotedExcerpt(args[0]);
    return {};
  }
  std::optional<float> x = Coordinate(args[1], error);
  std::optional<float> y = x ? Coordinate(args[2], error) : std::nullopt;
  if (!x || !y) return {};
  return [phase, pixel = Vec2{*x, *y}](ScriptContext& context) {
    context.host.Touch(phase, pixel);
    return StepResult::Continue();
  };
}

// The middle of the board on the reference canvas, where a player would swipe; the canvas's middle
// when the scene shows no board.
Vec2 SwipeStart(const Engine& engine) {
  // Looks at root objects only, not their children, and takes the first that has a WorldView.
  for (int i = 0; i < engine.RootCount(); ++i) {
    if (const WorldView* view = engine.Root(i)->Get<WorldView>()) return view->canvasCenter;
  }
  return CanvasSpace::kReferenceSize * 0.5f;
}

ScriptAction Swipe(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  Vec2 delta;
  if (args.size() == 1) {
    if (args[0] == "left") {
      delta = {-kNamedSwipeLength, 0.0f};
    } else if (args[0] == "right") {
      delta = {kNamedSwipeLength, 0.0f};
    } else if (args[0] == "up") {
      // Up is positive y, so `swipe up` is the delta (0, 100) and `swipe down` is (0, -100).
      delta = {0.0f, kNamedSwipeLength};
    } else if (args[0] == "down") {
      delta = {0.0f, -kNamedSwipeLength};
    } else {
      error = "expected left, right, up, down or two numbers DX DY, not " + QuotedExcerpt(args[0]);
      return {};
    }
  } else if (args.size() == 2) {
    std::optional<float> dx = Coordinate(args[0], error);
    std::optional<float> dy = dx ? Coordinate(args[1], error) : std::nullopt;
    if (!dx || !dy) return {};
    delta = {*dx, *dy};
  } else {
    error = "expected swipe left|right|up|down or swipe DX DY";
    return {};
  }
  // The two touches are each followed by a frame, so the engine gets to see the start before the
  // end arrives. A swipe therefore moves the game on by two frames. No moved phase is sent: `swipe
  // 30 -40` begins at the start point and ends 30 to the right and 40 below it.
  return [delta](ScriptContext& context) {
    const Vec2 start = SwipeStart(context.host.GetEngine());
    context.host.Touch(TouchPhase::Began, start);
    context.host.RunFrame();
    context.host.Touch(TouchPhase::Ended, start + delta);
    context.host.RunFrame();
    return StepResult::Continue();
  };
}

ScriptAction Key(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 1, error, "key escape")) return {};
  if (args[0] != "escape") {
    error = "the only key is escape, not " + QuotedExcerpt(args[0]);
    return {};
  }
  return [](ScriptContext& context) {
    context.host.Escape();
    return StepResult::Continue();
  };
}

ScriptAction Press(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 1, error, "press OPERATION")) return {};
  // Whether a button has this operation depends on the scene shown at that moment, so an unknown
  // name fails the step and not the parsing.
  return [operation = std::string(args[0])](ScriptContext& context) {
    if (!context.host.Press(operation)) {
      return StepResult::Fail("press: no shown button in the scene is bound to " + QuotedExcerpt(operation));
    }
    return StepResult::Continue();
  };
}

ScriptAction Clear(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 0, error, "clear")) return {};
  return [](ScriptContext& context) {
    StepResult failure;
    // BoardOf fills `failure` only when it returns null, so it is returned only in that case.
    Board* board = BoardOf(context, "clear", failure);
    if (board == nullptr) return failure;
    ClearTiles(*board);
    return StepResult::Continue();
  };
}

ScriptAction PlaceTileCommand(const ScriptArgs& args, const ScriptEnvironment& environment, std::string& error) {
  if (!CountIs(args, 3, error, "tile X Y VALUE")) return {};
  std::optional<int64_t> x = ParseWholeWord<int64_t>(args[0]);
  std::optional<int64_t> y = ParseWholeWord<int64_t>(args[1]);
  // The upper bound keeps the casts to int below within range. Whether the cell is on the board is
  // not decided here; a problem that PlaceTile reports fails the step.
  if (!x || !y || *x < 0 || *y < 0 || *x > 1000 || *y > 1000) {
    error = "X and Y must be cell numbers from 0 up, not " + QuotedExcerpt(args[0]) + " " + QuotedExcerpt(args[1]);
    return {};
  }
  // The template name is built from the word as written: `tile 0 1 2` asks for Tile_2. This check
  // comes before the number is parsed, so with a templateExists callback a word such as `abc` is
  // reported as the missing template Tile_abc.
  const std::string name = "Tile_" + std::string(args[2]);
  if (environment.templateExists && !environment.templateExists(name)) {
    error = "there is no tile template " + QuotedExcerpt(name);
    return {};
  }
  std::optional<int64_t> value = ParseWholeWord<int64_t>(args[2]);
  if (!value) {
    error = "VALUE must be a tile value, not " + QuotedExcerpt(args[2]);
    return {};
  }
  return [x = static_cast<int>(*x), y = static_cast<int>(*y), value = *value](ScriptContext& context) {
    StepResult failure;
    Board* board = BoardOf(context, "tile", failure);
    if (board == nullptr) return failure;
    // An empty string means that the tile was placed.
    std::string problem = PlaceTile(*board, x, y, value);
    if (!problem.empty()) return StepResult::Fail("tile: " + problem);
    return StepResult::Continue();
  };
}

ScriptAction Print(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 0, error, "print")) return {};
  return [](ScriptContext& context) {
    Engine& engine = context.host.GetEngine();
    const std::string scene = engine.CurrentScene().empty() ? "none" : engine.CurrentScene();
    // A missing board is a normal answer here, not a failure: the line is the scene name and a
    // dash, or "none -" when there is no current scene either.
    BoardController* board = FindBoard(engine);
    if (board == nullptr) {
      context.print(scene + " -");
      return StepResult::Continue();
    }
    const TextLabel* best = board->HighScoreText.Get();
    context.print(scene + " " + StateName(board->state) + " score=" + std::to_string(board->score) + " best=" +
                  (best != nullptr ? best->Text() : "-") + " tasks=" + std::to_string(board->numberOfCoroutinesRuning));
    // Prints one line per row and relies on the last row ending in a newline too. For "a\nb\n" it
    // prints a and b; `start` is then 4, the size of the text, and the loop ends without an empty
    // line.
    const std::string rows = GridText(*board);
    size_t start = 0;
    while (start < rows.size()) {
      size_t end = rows.find('\n', start);
      context.print(std::string_view(rows).substr(start, end - start));
      start = end + 1;
    }
    return StepResult::Continue();
  };
}

ScriptAction Prefs(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!CountIs(args, 1, error, "prefs KEY")) return {};
  return [key = std::string(args[0])](ScriptContext& context) {
    // A key without a stored integer prints as `key=none`, which stays distinct from a stored 0.
    std::optional<int32_t> value = context.host.GetEngine().Prefs().GetInt(key);
    context.print(key + "=" + (value ? std::to_string(*value) : "none"));
    return StepResult::Continue();
  };
}

}  // namespace

// Pairs each word that scripts write with the function that parses its arguments. Renaming a word
// here breaks the scripts that use it.
void AddBoardCommands(CommandTable& commands) {
  commands.Add("seed", Seed);
  commands.Add("scene", Scene);
  commands.Add("dt", FrameTime);
  commands.Add("frame", Frames);
  commands.Add("settle", Settle);
  commands.Add("touch", Touch);
  commands.Add("swipe", Swipe);
  commands.Add("key", Key);
  commands.Add("press", Press);
  commands.Add("clear", Clear);
  commands.Add("tile", PlaceTileCommand);
  commands.Add("print", Print);
  commands.Add("prefs", Prefs);
}

}  // namespace twofold
