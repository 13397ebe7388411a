#include "board/board.h"
#include "engine/check.h"
#include "engine/engine.h"

namespace twofold {

FrameTask Board::SlideTile(Ref<SceneObject> tile, float timeScale) {
  ++numberOfCoroutinesRuning;
  float progress = 0.0f;
  for (;;) {
    SceneObject* object = tile.Get();
    // A tile removed under its slide (a fixture, or a reload racing the frame) still counts out once.
    if (object == nullptr) break;
    const Tile& record = TileRecord(*object);
    if (progress <= 1.0f) {
      // Drawn before progress grows, so the move's own frame shows the tile at its start.
      Vec2 at = Lerp(record.startingPosition, record.moveToPosition, progress);
      object->SetLocalPosition({at.x, at.y, 0.0f});
      progress += GetEngine().FrameTime() * timeScale;
      co_await NextFrame();
      continue;
    }
    object->SetLocalPosition({record.moveToPosition.x, record.moveToPosition.y, 0.0f});
    if (record.destroyMe) {
      TaskId popIn = CompleteMerge(*object, record);
      co_await WaitFor(popIn);
    }
    break;
  }
  --numberOfCoroutinesRuning;
}

TaskId Board::CompleteMerge(SceneObject& mergingTile, const Tile& record) {
  Engine& engine = GetEngine();
  const int32_t value = record.tileValue;
  if (SceneObject* absorbed = record.collidingTile.Get()) engine.DestroyNow(*absorbed);
  // Removed at the end of the frame; it is read below.
  engine.DestroyAtEndOfFrame(mergingTile);
  // The move checked that the doubled value fits and has a template (CanMerge).
  const int32_t doubled = 2 * value;
  const std::string name = TileTemplateName(doubled);

  score += doubled;
  plannedMergePoints_ -= doubled;
  SetHighScore(score);
  UpdateScore();
  MergeCompleted();

  const Vec3 at = mergingTile.LocalPosition();
  Ref<SceneObject> created = engine.Instantiate(name, {at.x, at.y, 0.0f}, &Object());
  TWOFOLD_CHECK(created, "a merge found no tile template for its doubled value; CanMerge must refuse such a merge");
  TileRecord(*created).mergedThisTurn = true;
  const Vec3 cell = created->LocalPosition();
  CellOf(cell.XY()) = created;
  created->SetLocalScale({0.0f, 0.0f});
  created->SetLocalPosition({cell.x, cell.y, 0.0f});
  return Tasks().Start(
      NewTilePopIn(created, {0.0f, 0.0f}, {1.0f, 1.0f}, kMergedTilePopInTimeScale, cell.XY(), cell.XY()));
}

}  // namespace twofold
