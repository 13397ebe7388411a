#include <vector>

#include "board/board.h"
#include "engine/engine.h"

namespace twofold {

std::optional<Vec2> Board::GetRandomLocationForNewTile() {
  std::vector<int> xs;
  std::vector<int> ys;
  for (int x = 0; x < GridWidth(); ++x) {
    for (int y = 0; y < GridHeight(); ++y) {
      if (!GridCell(x, y)) {
        xs.push_back(x);
        ys.push_back(y);
      }
    }
  }
  // A full board has no cell to offer: nothing is drawn and nothing is touched.
  if (xs.empty()) return std::nullopt;
  const int i = GetEngine().Random().Range(0, static_cast<int>(xs.size()));
  return Vec2{static_cast<float>(xs[static_cast<size_t>(i)]), static_cast<float>(ys[static_cast<size_t>(i)])};
}

void Board::GenerateNewTile(int32_t howMany) {
  Engine& engine = GetEngine();
  for (int32_t pass = 0; pass < howMany; ++pass) {
    std::optional<Vec2> cell = GetRandomLocationForNewTile();
    if (!cell) return;
    const float draw = engine.Random().Range(0.0f, 1.0f);
    const std::string name = TileTemplateName(draw > kFourTileThreshold ? 4 : 2);
    Ref<SceneObject> tile = engine.Instantiate(name, {cell->x, cell->y, 0.0f}, &Object());
    TWOFOLD_CHECK(tile, "the scene registered no tile templates; the board needs Tile_2 and Tile_4");
    const Vec2 p = tile->LocalPosition().XY();
    CellOf(p) = tile;
    tile->SetLocalScale({0.0f, 0.0f});
    Tasks().Start(NewTilePopIn(tile, {0.0f, 0.0f}, {1.0f, 1.0f}, Variant().newTilePopInTimeScale, p, p));
  }
}

FrameTask Board::NewTilePopIn(Ref<SceneObject> tile, Vec2 initialScale, Vec2 finalScale, float timeScale,
                              Vec2 initialPosition, Vec2 finalPosition) {
  ++numberOfCoroutinesRuning;
  float progress = 0.0f;
  for (bool first = true;; first = false) {
    // Holds the turn cycle until the tile has grown, also when the state had moved on.
    if (!first) state = State::CheckingMatches;
    SceneObject* object = tile.Get();
    // A tile removed under its pop-in (undo in the frame after it was placed) still counts out once.
    if (object == nullptr) break;
    if (progress <= 1.0f) {
      object->SetLocalScale(Lerp(initialScale, finalScale, progress));
      Vec2 at = Lerp(initialPosition, finalPosition, progress);
      object->SetLocalPosition({at.x, at.y, 0.0f});
      progress += GetEngine().FrameTime() * timeScale;
      co_await NextFrame();
      continue;
    }
    object->SetLocalScale(finalScale);
    object->SetLocalPosition({finalPosition.x, finalPosition.y, 0.0f});
    break;
  }
  --numberOfCoroutinesRuning;
}

}  // namespace twofold
