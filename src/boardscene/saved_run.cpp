#include "boardscene/saved_run.h"

#include "ads/ad_manager.h"
#include "boardscene/board_controller.h"
#include "engine/check.h"
#include "engine/run_snapshot.h"
#include "menu/menu_game.h"
#include "sound/sounds.h"

namespace twofold {

namespace {

BoardController* FindBoardController(Engine& engine) {
  for (int i = 0; i < engine.RootCount(); ++i) {
    SceneObject* root = engine.Root(i);
    if (root->IsMarkedForDestruction()) continue;
    if (BoardController* board = root->Get<BoardController>()) return board;
  }
  return nullptr;
}

bool Fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

// Every section a snapshot of this version may hold, read and checked before anything changes.
struct ReadRun {
  EngineSnapshot engine;
  std::optional<BoardSceneSnapshot> board;
  std::optional<SoundSnapshot> sound;
  std::optional<AdSnapshot> ads;
};

std::optional<ReadRun> Read(Engine& engine, std::string_view text, std::string* why) {
  std::optional<RunSnapshot> snapshot = RunSnapshot::Parse(text, why);
  if (!snapshot) return std::nullopt;
  for (const SnapshotSection& section : snapshot->Sections()) {
    const std::string& name = section.Name();
    if (name != kEngineSection && name != kBoardSection && name != kSoundSection && name != kAdSection) {
      Fail(why, "it has a section " + name + ", which this version does not have");
      return std::nullopt;
    }
  }
  std::optional<EngineSnapshot> core = ReadEngineSection(*snapshot, engine, why);
  if (!core) return std::nullopt;
  ReadRun run{std::move(*core), {}, {}, {}};

  // The board's size is its scene's: a board section belongs to a board scene, and one of its size.
  const BoardVariant* variant = FindBoardVariant(run.engine.scene);
  const SnapshotSection* board = snapshot->Find(kBoardSection);
  if (variant != nullptr && board == nullptr) {
    Fail(why, "the scene " + run.engine.scene + " is a board, but it has no section " + std::string(kBoardSection));
    return std::nullopt;
  }
  if (variant == nullptr && board != nullptr) {
    Fail(why, "it has a section " + std::string(kBoardSection) + " for the scene " + run.engine.scene +
                  ", which has no board");
    return std::nullopt;
  }
  if (board != nullptr) {
    run.board = BoardController::ReadSection(*board, *variant, engine, why);
    if (!run.board) return std::nullopt;
  }
  // The game's only pause is an open home or reset panel (the menu has none).
  bool paused = false;
  if (run.board) {
    for (BoardSceneSnapshot::Panel panel : run.board->panels)
      paused = paused || panel != BoardSceneSnapshot::Panel::GameOver;
  }
  if (run.engine.timeScale != (paused ? 0.0f : 1.0f)) {
    Fail(why, std::string("its time scale is not ") + (paused ? "0, as it is while a home or reset panel is open"
                                                              : "1, as it is while no home or reset panel is open"));
    return std::nullopt;
  }
  if (const SnapshotSection* sound = snapshot->Find(kSoundSection)) {
    run.sound = Sounds::ReadSection(*sound, why);
    if (!run.sound) return std::nullopt;
  }
  if (const SnapshotSection* ads = snapshot->Find(kAdSection)) {
    run.ads = AdmobManager::ReadSection(*ads, why);
    if (!run.ads) return std::nullopt;
  }
  return run;
}

}  // namespace

std::optional<std::string> WriteRunSnapshot(Engine& engine, std::string* why) {
  TWOFOLD_CHECK(!engine.InFrame(), "a run's snapshot is written between frames, never inside one");
  if (engine.CurrentScene().empty()) {
    Fail(why, "no scene is shown yet");
    return std::nullopt;
  }
  if (engine.SceneLoadPending()) {
    Fail(why, "a scene load is pending: the scene shown is leaving");
    return std::nullopt;
  }
  RunSnapshot snapshot;
  PutEngineSection(engine, snapshot);
  if (const BoardController* board = FindBoardController(engine)) {
    BoardController::PutSection(board->TakeSceneSnapshot(), snapshot.Add(std::string(kBoardSection)));
  }
  if (Sounds::instance) Sounds::PutSection(Sounds::instance->TakeSnapshot(), snapshot.Add(std::string(kSoundSection)));
  if (AdmobManager::instance) {
    AdmobManager::PutSection(AdmobManager::instance->TakeSnapshot(), snapshot.Add(std::string(kAdSection)));
  }
  return snapshot.Text();
}

bool RestoreRunSnapshot(Engine& engine, std::string_view text, std::string* why) {
  TWOFOLD_CHECK(!engine.InFrame(), "a run is restored between frames, never inside one");
  std::optional<ReadRun> run = Read(engine, text, why);
  if (!run) return false;

  // From here on nothing can fail. The sound and ad managers come with the menu scene; a run that
  // had them and has none yet (a new process) builds the menu first, as a new run starts there.
  const bool managersMissing = (run->sound && !Sounds::instance) || (run->ads && !AdmobManager::instance);
  bool menuBuilt = false;
  if (managersMissing && engine.HasScene(kMenuSceneName)) menuBuilt = engine.LoadSceneNow(kMenuSceneName);
  if (!(menuBuilt && run->engine.scene == kMenuSceneName)) {
    const bool built = engine.LoadSceneNow(run->engine.scene);
    TWOFOLD_CHECK(built, "the snapshot's reader checked that the engine has its scene");
  }
  if (run->board) {
    BoardController* board = FindBoardController(engine);
    TWOFOLD_CHECK(board != nullptr && board->Variant().name == run->engine.scene,
                  "a board scene builds the board of its size");
    board->RestoreSceneSnapshot(*run->board);
  }
  if (run->sound && Sounds::instance) Sounds::instance->RestoreSnapshot(*run->sound);
  if (run->ads && AdmobManager::instance) AdmobManager::instance->RestoreSnapshot(*run->ads);
  // The generator last: building the scenes draws nothing now, and must not shift it if one ever does.
  RestoreEngineSection(engine, run->engine);
  return true;
}

bool ResumeRunOrStartAtMenu(Engine& engine, std::string_view text, const std::function<void(std::string_view)>& tell) {
  std::string why;
  if (RestoreRunSnapshot(engine, text, &why)) return true;
  if (tell) tell(why);
  engine.LoadScene(kMenuSceneName);
  return false;
}

}  // namespace twofold
