// The run's snapshot through the whole game: written, restored in the same run and in a new one.
//   FieldRoundTripTest   - every field of every section, two sets of values, every board size
//   SavedRunTest         - a restore starts nothing anew, goes on as the unbroken run, keeps the
//                          live managers, reads the best afresh, refuses what does not fit
//   MoveInFlightTest     - a move still sliding, and a panel opened mid-slide, when the run is kept

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boardscene/saved_run_fixture.h"
#include "engine/run_snapshot.h"

namespace twofold::testing {
namespace {

using ::testing::HasSubstr;
using State = Board::State;
using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Hex(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string UndoText(const BoardController& board) {
  std::string text;
  for (int y = board.GridHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < board.GridWidth(); ++x) {
      const std::optional<NoATile>& saved = board.ClassState().previousGrid(x, y);
      text +=
          (x > 0 ? " " : "") + (saved ? std::to_string(saved->value) + "@" + std::to_string(int(saved->location.x)) +
                                            "," + std::to_string(int(saved->location.y))
                                      : std::string("."));
    }
    text += "\n";
  }
  return text;
}

// Every value a snapshot keeps, read off the live objects, by the name of its field.
Fields Observe(GameRun& run) {
  Engine& engine = run.engine();
  Fields fields;
  fields.emplace_back("scene", engine.CurrentScene());
  fields.emplace_back("timescale", std::to_string(engine.TimeScale()));
  const RandomState random = engine.Random().State();
  fields.emplace_back("random", Hex(random.state) + "." + Hex(random.increment));
  if (BoardController* board = FindBoard(engine)) {
    fields.emplace_back("tiles", GridText(*board));
    fields.emplace_back("score", std::to_string(board->score));
    fields.emplace_back("score label", board->gameScoreText->Text());
    fields.emplace_back("undo", UndoText(*board));
    fields.emplace_back("previous", std::to_string(board->previousScore));
    fields.emplace_back("first", std::to_string(board->madeFirstMove));
    fields.emplace_back("owed", std::to_string(!board->generateNewTileThisTurn));
    fields.emplace_back("state", StateName(board->state));
    fields.emplace_back("busy", std::to_string(board->numberOfCoroutinesRuning));
    std::vector<std::pair<uint64_t, std::string>> shown;
    for (const auto& [panel, name] : {std::pair{&board->homePanel, "home"}, std::pair{&board->resetPanel, "reset"},
                                      std::pair{&board->gameOverPanel, "gameover"}}) {
      if ((*panel)->IsActive()) shown.emplace_back((*panel)->ShownOrder(), name);
    }
    std::sort(shown.begin(), shown.end());
    std::string panels;
    for (const auto& [order, name] : shown) panels += name + std::string(" ");
    fields.emplace_back("panels", panels);
    fields.emplace_back("newbest", std::to_string(board->SetNewBestThisGame()));
    // Every tile at full size on its cell, as at rest.
    fields.emplace_back("at rest", run.harness.Consistent() ? "yes" : "no");
  }
  fields.emplace_back("sound off", Sounds::instance ? std::to_string(Sounds::instance->targetSound) : "-");
  fields.emplace_back("ads started", AdmobManager::instance ? std::to_string(AdmobManager::instance->Started()) : "-");
  return fields;
}

// Rows from the top of a board of that size holding many different tiles, a few cells empty.
std::string ManyTiles(const BoardVariant& variant) {
  std::string rows;
  int cell = 0;
  for (int row = 0; row < variant.gridHeight; ++row) {
    for (int x = 0; x < variant.gridWidth; ++x, ++cell) {
      rows += x > 0 ? " " : "";
      rows += cell % 4 == 3 ? "." : std::to_string(int64_t{1} << ((cell * 7) % 30 + 1));
    }
    rows += "\n";
  }
  return rows;
}

struct FieldCase {
  const char* scene;
  bool busyAndPaused;  // the first set of values; the other is a settled game over
  friend void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.scene << (c.busyAndPaused ? " busy and paused" : " over");
  }
};

class FieldRoundTripTest : public ::testing::TestWithParam<FieldCase> {};

// Sets every field of a board run to chosen values, the way the game's own writers would leave
// them; returns what it set, with `text` the snapshot written then.
Fields SetEveryField(GameRun& run, const FieldCase& c, std::string& text) {
  const BoardVariant& variant = *FindBoardVariant(c.scene);
  run.StartInMenu();
  run.OpenBoard(c.scene);
  run.harness.SetTiles(ManyTiles(variant));
  BoardController& board = run.board();
  if (c.busyAndPaused) {
    run.harness.Swipe("left");  // the undo snapshot: the board of many tiles
    run.harness.Settle();
    run.Press("_SetReset");
    run.Escape();  // home over reset: the order they were shown in
    run.Press("_StopSoundAll");
    board.score = 1234567;
    board.previousScore = 4321;
    board.SetHighScore(board.score);  // a new best, raised in the store
    board.state = State::CheckingMatches;
    board.generateNewTileThisTurn = false;
  } else {
    board.StorePreviousTiles();
    board.previousScore = 0;
    run.harness.Prefs().RaiseInt(variant.highScoreKey, 100000);
    board.SetHighScore(8);  // no new best: the store holds a higher one
    run.harness.SetTiles(ManyTiles(variant));
    board.state = State::GameOver;
    board.gameOverPanel->SetActive(true);
  }
  for (int i = 0; i < 13; ++i) run.engine().Random().Range(0, 100);
  // A slide still running, as the written board says; it is the snapshot's only to write.
  if (c.busyAndPaused) ++board.numberOfCoroutinesRuning;
  Fields set = Observe(run);
  text = run.Snapshot();
  if (c.busyAndPaused) --board.numberOfCoroutinesRuning;
  return set;
}

TEST_P(FieldRoundTripTest, EveryFieldComesBackInANewProcessAndInTheSameRun) {
  const FieldCase& c = GetParam();
  // The store outlives a process, as the player's does.
  MemoryPreferences store;
  std::string text;
  Fields written;
  {
    GameRun first(3, &store);
    written = SetEveryField(first, c, text);
  }
  // A new process: nothing lives yet, not even the menu.
  GameRun second(99, &store);
  second.Restore(text);
  EXPECT_EQ(Observe(second), written);
  EXPECT_EQ(second.Snapshot(), text) << "written again, the same text";

  // The same run, later: the live managers stay and take the snapshot's state.
  second.harness.Frames(3);
  second.Press(c.busyAndPaused ? "_BackHome" : "_PlayAgain");
  second.harness.Frames(2);
  second.Restore(text);
  EXPECT_EQ(Observe(second), written);
  EXPECT_EQ(second.Snapshot(), text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FieldRoundTripTest,
                         ::testing::Values(FieldCase{"Grid3x3", true}, FieldCase{"Grid3x4", true},
                                           FieldCase{"Grid4x3", true}, FieldCase{"Grid4x4", true},
                                           FieldCase{"Grid3x3", false}, FieldCase{"Grid3x4", false},
                                           FieldCase{"Grid4x3", false}, FieldCase{"Grid4x4", false}));

TEST(FieldRoundTripMenuTest, TheMenuAndAnAdManagerNotYetStartedComeBack) {
  std::string text;
  Fields written;
  {
    // A board opened before the menu has no managers; its home button builds them, and the
    // snapshot is taken before their first frame.
    GameRun first(5);
    ASSERT_TRUE(first.engine().LoadScene("Grid3x3"));
    first.harness.Frames(1);
    first.harness.Settle();
    first.Press("_SetHome");
    ASSERT_TRUE(first.platform().Press("_BackHome"));
    first.platform().RunFrames(1);
    ASSERT_EQ(first.engine().CurrentScene(), "MenuGame");
    ASSERT_TRUE(AdmobManager::instance);
    ASSERT_FALSE(AdmobManager::instance->Started());
    written = Observe(first);
    text = first.Snapshot();
  }
  EXPECT_THAT(text, HasSubstr("ads started=0"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("board ")));
  GameRun second(6);
  second.Restore(text);
  EXPECT_EQ(Observe(second), written);
  second.harness.Frames(1);
  EXPECT_EQ(second.platform().Ads().initialiseCalls, 1) << "the restored run starts the network at its first frame";
}

class SavedRunTest : public ::testing::Test {
 protected:
  GameRun run{21};
};

TEST_F(SavedRunTest, ARestoredBoardPlacesNoStartingTilesAndPopsNothingIn) {
  run.StartInMenu();
  run.OpenBoard("Grid4x4");
  run.harness.Swipe("up");
  run.harness.Settle();
  const std::string text = run.Snapshot();
  const std::string board = run.harness.Text();
  run.Press("_SetReset");
  run.Press("_PlayAgain");
  run.harness.Frames(1);  // a fresh board's two tiles

  run.Restore(text);
  EXPECT_EQ(run.harness.Text(), board) << "right after the restore, before any frame";
  EXPECT_TRUE(run.harness.Consistent()) << "every tile at full size at once";
  EXPECT_EQ(run.board().numberOfCoroutinesRuning, 0);
  run.harness.Frames(1);
  EXPECT_EQ(run.harness.Text(), board) << "its first frame adds no starting tiles";
  EXPECT_EQ(run.board().state, State::WaitingForInput);
  EXPECT_EQ(run.board().numberOfCoroutinesRuning, 0) << "nor any pop-in";
}

// Plays the same things from wherever the run stands, noting what the player sees and hears.
std::string PlayOn(GameRun& run) {
  std::string seen;
  run.TakeOutput();
  const char* moves[] = {"left", "down", "right", "up", "left", "left", "down"};
  int step = 0;
  for (const char* move : moves) {
    run.harness.Swipe(move);
    run.harness.Settle();
    if (++step == 3) {
      run.Escape();  // the home panel's ad chance draws from the shared generator
      run.Press("_ClosePanel");
      run.Press("_CheckUndo");
      run.harness.Settle();
    }
    if (step == 5) run.Press("_StopSoundAll");
    seen += run.Look() + run.TakeOutput();
  }
  return seen;
}

TEST_F(SavedRunTest, ARestoredRunGoesOnExactlyAsTheUnbrokenRunOnEveryBoardSize) {
  // The best is the store's, read afresh: one the unbroken run raised would show in the restored
  // run from its start. Bests out of reach keep both runs' labels the same.
  for (const BoardVariant& variant : kBoardVariants) run.harness.Prefs().RaiseInt(variant.highScoreKey, 1 << 30);
  run.StartInMenu();
  for (const char* scene : {"Grid3x3", "Grid3x4", "Grid4x3", "Grid4x4"}) {
    run.OpenBoard(scene);
    run.harness.Swipe("left");
    run.harness.Settle();
    run.harness.Swipe("down");
    run.harness.Settle();
    const std::string text = run.Snapshot();
    const std::string unbroken = PlayOn(run);
    run.Restore(text);
    EXPECT_EQ(PlayOn(run), unbroken) << scene;
    run.Press("_PlaySoundAll");
    run.Escape();
    run.Press("_BackHome");
  }
  EXPECT_EQ(run.platform().Ads().initialiseCalls, 1) << "the live ad manager is never started again";
}

TEST_F(SavedRunTest, ARestoreKeepsTheLiveManagersAndRewritesTheSoundSetting) {
  run.StartInMenu();
  run.OpenBoard("Grid3x3");
  run.Press("_StopSoundAll");
  const std::string text = run.Snapshot();
  Sounds* sounds = Sounds::instance.Get();
  AdmobManager* ads = AdmobManager::instance.Get();
  run.Press("_PlaySoundAll");
  ASSERT_FALSE(sounds->targetSound);

  run.Restore(text);
  EXPECT_EQ(Sounds::instance.Get(), sounds);
  EXPECT_EQ(AdmobManager::instance.Get(), ads);
  EXPECT_TRUE(sounds->targetSound);
  EXPECT_TRUE(run.platform().Audio().muted) << "muted at once, before the manager's next frame";
  run.harness.Frames(1);
  EXPECT_TRUE(run.engine().Find("ButtonOnSound")->IsActive()) << "the board's toggle shows sound off";
  EXPECT_EQ(run.platform().Ads().initialiseCalls, 1);
  int managers = 0;
  for (int i = 0; i < run.engine().RootCount(); ++i) {
    const std::string& name = run.engine().Root(i)->Name();
    managers += name == "SoundManager" || name == "AdManager";
  }
  EXPECT_EQ(managers, 2) << "no second manager of either kind";
}

TEST_F(SavedRunTest, TheBestComesFromTheStoreReadAfresh) {
  run.StartInMenu();
  run.OpenBoard("Grid4x4");
  run.harness.SetTiles("2 2 . .\n. . . .\n. . . .\n. . . .");
  run.harness.Swipe("left");
  run.harness.Settle();
  const std::string text = run.Snapshot();
  EXPECT_THAT(text, ::testing::Not(HasSubstr(" best=")));
  run.harness.Prefs().RaiseInt("HighScore4x4", 5000);  // another game of the same player
  run.Restore(text);
  EXPECT_EQ(run.board().HighScoreText->Text(), "5000");
  EXPECT_EQ(run.board().gameScoreText->Text(), "4");
  EXPECT_EQ(run.harness.Prefs().GetInt("HighScore4x4"), 5000) << "a restore never lowers a best";
}

TEST_F(SavedRunTest, WritingWaitsForAPendingSceneLoadAndForAFirstScene) {
  std::string why;
  EXPECT_FALSE(WriteRunSnapshot(run.engine(), &why));
  EXPECT_THAT(why, HasSubstr("no scene"));
  run.StartInMenu();
  ASSERT_TRUE(run.engine().LoadScene("Grid3x3"));
  EXPECT_FALSE(WriteRunSnapshot(run.engine(), &why));
  EXPECT_THAT(why, HasSubstr("pending"));
  run.harness.Frames(1);
  EXPECT_TRUE(WriteRunSnapshot(run.engine(), &why)) << why;
}

// A snapshot taken on a 4x4 board, edited: a text of this version that the game must still refuse.
struct RefusedRun {
  const char* name;
  std::function<std::string(std::string)> edit;
  const char* why;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The body of `text` edited by `edit`, sealed again: past the check, into the sections' readers.
std::function<std::string(std::string)> Edited(std::string from, std::string to) {
  return [from, to](std::string text) {
    std::string body = text.substr(0, text.rfind("check "));
    return SealSnapshot(Replace(body, from, to));
  };
}

TEST_F(SavedRunTest, ASnapshotThatDoesNotFitTheGameIsRefusedAndChangesNothing) {
  run.StartInMenu();
  run.OpenBoard("Grid4x4");
  run.harness.Swipe("right");
  run.harness.Settle();
  const std::string good = run.Snapshot();
  const std::string firstCell = "tiles=" + good.substr(good.find("tiles=") + 6, 1);
  const RefusedRun cases[] = {
      {"damaged", [](std::string t) { return Replace(t, "score=", "scorf="); }, "damaged"},
      {"another size", Edited("size=4x4", "size=3x3"), "is a 4x4 board"},
      {"a 3x3 board on a 4x4 scene", Edited("run scene=Grid4x4", "run scene=Grid3x3"), "is a 3x3 board"},
      {"a board in the menu", Edited("run scene=Grid4x4", "run scene=MenuGame"), "which has no board"},
      {"no board on a board scene", Edited("\nboard ", "\nboardx "), "has a section boardx"},
      {"a tile too large", Edited(firstCell, "tiles=v"), "tiles"},
      {"a row too long", Edited("tiles=", "tiles=."), "tiles"},
      {"unknown turn state", Edited("state=WaitingForInput", "state=Sliding"), "names no turn state"},
      {"owed while waiting", Edited("owed=0", "owed=1"), "owed only while a move settles"},
      {"busy while waiting", Edited("busy=0", "busy=1"), "only a board that is settling"},
      {"unknown panel", Edited("panels=none", "panels=help"), "panels"},
      {"a panel twice", Edited("panels=none", "panels=gameover,gameover"), "panels"},
      {"paused without a panel", Edited("timescale=1", "timescale=0"), "time scale is not 1"},
      {"a negative score", Edited("score=", "score=-"), "score"},
      {"a field of another version", Edited("newbest=", "colour=red newbest="), "colour"},
      {"a section of another version", Edited("sound off", "music off"), "section music"},
      {"another version", Edited("twofold-run 1", "twofold-run 2"), "version"},
  };
  for (const RefusedRun& refused : cases) {
    std::string why;
    EXPECT_FALSE(RestoreRunSnapshot(run.engine(), refused.edit(good), &why)) << refused.name;
    EXPECT_THAT(why, HasSubstr(refused.why)) << refused.name;
    EXPECT_EQ(run.Snapshot(), good) << refused.name << ": nothing changed";
  }
}

TEST_F(SavedRunTest, ASnapshotThatCannotBeUsedIsSaidOnceAndTheRunStartsAtTheMenu) {
  std::vector<std::string> told;
  EXPECT_FALSE(ResumeRunOrStartAtMenu(run.engine(), "twofold-run 1\nrubbish\n",
                                      [&](std::string_view why) { told.emplace_back(why); }));
  EXPECT_THAT(told, ::testing::ElementsAre(HasSubstr("check")));
  run.harness.Frames(1);
  EXPECT_EQ(run.engine().CurrentScene(), "MenuGame");
}

// The lines of `output` (GameRun::TakeOutput) that are ad calls.
std::string AdCalls(const std::string& output) {
  std::string calls;
  for (size_t start = 0; start < output.size();) {
    const size_t end = output.find('\n', start) + 1;
    if (output.compare(start, 3, "ad ") == 0) calls += output.substr(start, end - start);
    start = end;
  }
  return calls;
}

// The run kept while a move is still in flight: the snapshot holds the board as it will be once
// the move has settled, with the undo snapshot the move took.
class MoveInFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.StartInMenu();
    run.OpenBoard("Grid4x4");
    run.harness.SetTiles("2 2 4 4\n. 8 . 8\n. . . .\n16 . . 16");
  }
  static constexpr const char* kBefore = "2 2 4 4\n. 8 . 8\n. . . .\n16 . . 16\n";
  static constexpr const char* kSettling = "4 8 . .\n16 . . .\n. . . .\n32 . . .\n";
  GameRun run{31};
};

TEST_F(MoveInFlightTest, AMoveStillSlidingIsKeptAsItWillSettle) {
  run.harness.Swipe("left");
  run.harness.Frames(2);
  ASSERT_NE(run.board().numberOfCoroutinesRuning, 0) << "the slides are still running";
  const std::string text = run.Snapshot();
  EXPECT_THAT(text, HasSubstr("busy=1"));
  run.harness.Settle();
  const std::string unbroken = run.Look();
  run.Press("_CheckUndo");
  run.harness.Settle();
  const std::string unbrokenUndo = run.harness.Text();
  ASSERT_EQ(unbrokenUndo, kBefore);

  run.Restore(text);
  EXPECT_EQ(run.harness.Text(), kSettling) << "the merged tiles on their cells, the owed tile not drawn yet";
  EXPECT_EQ(run.board().score, 4 + 8 + 16 + 32) << "with the points of the merges still sliding";
  EXPECT_EQ(run.board().state, State::CheckingMatches);
  run.harness.Settle();
  EXPECT_EQ(run.Look(), unbroken) << "the owed tile is drawn where the unbroken run drew it";
  run.Press("_CheckUndo");
  run.harness.Settle();
  EXPECT_EQ(run.harness.Text(), unbrokenUndo) << "undo brings back the board before the move";
}

TEST_F(MoveInFlightTest, APanelOpenedMidSlideKeepsTheGamePausedUntilItCloses) {
  run.harness.Swipe("left");
  run.Press("_SetHome");
  const std::string text = run.Snapshot();
  auto goOn = [this] {
    run.harness.Frames(5);
    const std::string paused = run.Look();
    run.Escape();  // a second ad chance while paused: it must draw before the owed tile does
    run.Press("_ClosePanel");
    run.harness.Settle();
    // The tile sounds of the merges are the unbroken run's only: the restored one starts after them.
    return paused + run.Look() + AdCalls(run.TakeOutput());
  };
  run.TakeOutput();
  const std::string unbroken = goOn();

  run.Restore(text);
  run.TakeOutput();
  EXPECT_EQ(run.engine().TimeScale(), 0.0f);
  const std::string restored = goOn();
  EXPECT_THAT(restored, HasSubstr("CheckingMatches")) << "paused, the owed tile is not placed";
  // The paused picture differs (the tiles stand still mid-slide in the unbroken run, at their
  // cells in the restored one); from the panel's closing on, the runs are the same.
  EXPECT_EQ(restored.substr(restored.find("\nscene")), unbroken.substr(unbroken.find("\nscene")));
}

}  // namespace
}  // namespace twofold::testing
