// Where the run is kept: one snapshot after each settled move or undo, scene change, panel opened
// or closed and sound switch, written after the frame, and none while nothing settles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardscene/saved_run_fixture.h"
#include "engine/run_snapshot.h"

namespace twofold::testing {
namespace {

// Counts and checks the snapshots taken while a run goes through the menu, a board, moves, panels
// and the sound switch. The constructor registers a listener on the run's engine; at each settled
// point it writes a snapshot, parses it back and appends it to a list. Tests then measure how far
// the list grew during an action, or compare its last entry with a snapshot taken on the spot.
// Steps within a test build on each other, so the menu is started before a board is opened.
class SettledPointsTest : public ::testing::Test {
 protected:
  SettledPointsTest() {
    run.engine().SetSettledPointListener([this] {
      std::string why;
      std::optional<std::string> text = WriteRunSnapshot(run.engine(), &why);
      // Leaves only the listener, before the empty optional is dereferenced. The parse check below
      // doesn't stop it, so an unreadable snapshot is reported and still counted.
      ASSERT_TRUE(text) << why;
      EXPECT_TRUE(RunSnapshot::Parse(*text, &why)) << why;
      written.push_back(*text);
    });
  }
  // The snapshots written while `act` ran.
  size_t WritesDuring(const std::function<void()>& act) {
    const size_t before = written.size();
    act();
    return written.size() - before;
  }

  GameRun run{17};
  std::vector<std::string> written;
};

TEST_F(SettledPointsTest, EveryPointOfTheRunIsWrittenOnceAndNothingElse) {
  EXPECT_EQ(WritesDuring([&] { run.StartInMenu(); }), 1u) << "the menu shown";
  EXPECT_EQ(WritesDuring([&] { run.harness.Frames(30); }), 0u) << "a menu at rest";
  EXPECT_EQ(WritesDuring([&] { run.OpenBoard("Grid4x4"); }), 2u) << "the board shown, then its first tiles settled";
  EXPECT_EQ(WritesDuring([&] { run.harness.Frames(30); }), 0u) << "a board at rest";

  // Set outside the counted action, so the count covers the swipe and its settling alone.
  run.harness.SetTiles("2 2 . .\n. . . .\n. . . .\n. . . 4");
  EXPECT_EQ(WritesDuring([&] {
              run.harness.Swipe("left");
              run.harness.Settle();
            }),
            1u)
      << "a move with a merge and a new tile";
  EXPECT_EQ(WritesDuring([&] {
              run.harness.Swipe("left");
              run.harness.Settle();
            }),
            1u)
      << "a move that changes nothing";
  EXPECT_EQ(WritesDuring([&] {
              run.Press("_CheckUndo");
              run.harness.Settle();
            }),
            1u)
      << "an undo";
  EXPECT_EQ(WritesDuring([&] { run.Press("_SetHome"); }), 1u) << "a panel opened";
  // The panel is already open here, yet this still counts as a point of its own.
  EXPECT_EQ(WritesDuring([&] { run.Escape(); }), 1u) << "opened again, with a new ad chance";
  EXPECT_EQ(WritesDuring([&] { run.Press("_ClosePanel"); }), 1u) << "a panel closed";
  EXPECT_EQ(WritesDuring([&] { run.Press("_StopSoundAll"); }), 1u) << "the sound switched off";
  // Three points in one action: one for the panel, then the same two that opening a board gives.
  // The frame comes before settling so that the board shown again is the one that settles.
  EXPECT_EQ(WritesDuring([&] {
              run.Press("_SetReset");
              run.Press("_PlayAgain");
              run.harness.Frames(1);
              run.harness.Settle();
            }),
            3u)
      << "the reset panel, the board shown again, its first tiles settled";
  EXPECT_EQ(WritesDuring([&] { run.harness.Frames(30); }), 0u);
}

TEST_F(SettledPointsTest, TheLastSnapshotWrittenIsTheRunAsItStands) {
  run.StartInMenu();
  run.OpenBoard("Grid3x3");
  run.harness.Swipe("down");
  run.harness.Settle();
  // Ends on a panel and not on the move, so a last entry still describing the settled move would
  // not match.
  run.Press("_SetHome");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), run.Snapshot());
}

TEST_F(SettledPointsTest, AMoveIsWrittenOnlyOnceItHasSettled) {
  run.StartInMenu();
  run.OpenBoard("Grid3x3");
  run.harness.SetTiles("2 2 .\n. . .\n. . .");
  // Taken after the board has opened, since the menu and the opening have already added entries.
  const size_t before = written.size();
  run.harness.Swipe("left");
  // The count is checked before each further frame, so an early write fails at the frame where it
  // shows. When the loop ends, the one new entry must already be there, with no extra frame
  // allowed for it.
  for (int frames = 0; !run.board().Settled(); ++frames) {
    ASSERT_EQ(written.size(), before) << "frame " << frames << " of the move";
    run.harness.Frames(1);
  }
  EXPECT_EQ(written.size(), before + 1);
  EXPECT_EQ(written.back(), run.Snapshot());
  EXPECT_NE(written.back().find("busy=0"), std::string::npos);
}

}  // namespace
}  // namespace twofold::testing
