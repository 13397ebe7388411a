#pragma once

// The board controller's scene side: the turn cycle, swipe input, the score and best labels, the
// panels and the sound toggle. Implementation by concern: turn_cycle.cpp, swipe_input.cpp,
// score.cpp, panels.cpp, sound_toggle.cpp, board_scene_snapshot.cpp. The four sizes are the final
// classes of grids.h.

#include <optional>
#include <vector>

#include "board/board.h"
#include "board/board_snapshot.h"
#include "engine/drawables.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/vec2.h"

namespace twofold {

// The board's part of a run's snapshot: the rules' fields and those of the scene.
struct BoardSceneSnapshot {
  enum class Panel { Home, Reset, GameOver };
  BoardSnapshot board;
  std::vector<Panel> panels;  // shown, in the order they were shown (the last drawn on top)
  bool newBest = false;       // this game stored a new best
};

class BoardController : public Board {
 public:
  // Supplied by the scene.
  Ref<SceneObject> gameOverPanel;
  Ref<SceneObject> resetPanel;
  Ref<SceneObject> homePanel;
  Ref<SceneObject> buttonOffSound;
  Ref<SceneObject> buttonOnSound;
  // The game-over card's own sound toggle, which follows the top bar's.
  Ref<SceneObject> cardSoundOff;
  Ref<SceneObject> cardSoundOn;
  Ref<TextLabel> gameScoreText;
  Ref<TextLabel> HighScoreText;
  // The first-use line under the board: shown while this size's stored best is 0, until the
  // first move of the scene.
  Ref<SceneObject> firstUseHint;

  using Board::SetHighScore;
  void SetHighScore(int32_t value) override;
  // This game stored a new best (undo lowers the score but never the stored best).
  bool SetNewBestThisGame() const { return setNewBest_; }

  // Panels and navigation.
  void _SetHome();
  void _SetReset();
  void _ClosePanel();
  void _BackHome();
  void _PlayAgain();

  // Sound toggle.
  void _StopSoundAll();
  void _PlaySoundAll();

  // The input step: the direction of a swipe that ended in this frame, if it makes one.
  std::optional<Vec2> ReadSwipe() const;

  // The run's snapshot (board_scene_snapshot.cpp). Restoring is for a board just created, before
  // its first frame; the best shown is the store's, read afresh.
  BoardSceneSnapshot TakeSceneSnapshot() const;
  void RestoreSceneSnapshot(const BoardSceneSnapshot& snapshot);
  // The board section of a run's snapshot, written and read.
  static void PutSection(const BoardSceneSnapshot& snapshot, SnapshotSection& section);
  static std::optional<BoardSceneSnapshot> ReadSection(const SnapshotSection& section, const BoardVariant& variant,
                                                       const Engine& engine, std::string* why);

 protected:
  using Board::Board;
  void OnCreate() override;
  void OnFirstFrame() override;
  void EveryFrame() override;

 private:
  void UpdateScore() override;
  void MergeCompleted() override;
  void UndoAsked() override;
  void SetUpScore();
  void NoteTouchStart();

  bool setNewBest_ = false;
};

}  // namespace twofold
