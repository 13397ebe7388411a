/*
 * Converts a board between its live form, a BoardSnapshot and named text fields in a snapshot
 * section. Saving goes from TakeSnapshot to PutBoardFields; loading goes from ReadBoardFields,
 * which refuses text that no board could have produced, to RestoreSnapshot, which relies on that
 * and only checks its preconditions. A move still running is saved by its outcome, not by its
 * animation, and the busy flag makes the restored board wait a little before its turn goes on.
 */
#include "board/board_snapshot.h"

#include <limits>

#include "engine/check.h"
#include "engine/engine.h"

namespace twofold {

namespace {

// A tile value 2^k is one character, k in base 36 ('1' is 2, 'a' is 1024, 'u' is 2^30); '.' is
// an empty cell. Rows from the top, '/' between them: "..1./.2../..../3..1".
constexpr char kEmptyCell = '.';
constexpr char kRowEnd = '/';
constexpr int kLargestExponent = 30;  // 2^30 is the largest power of two a 32-bit value holds

// The check also guarantees that the search below ends, as only a power of two is ever matched.
// For example, 8 stops at exponent 3 and gives '3', while 2048 stops at 11 and gives 'b'.
char CellChar(int32_t value) {
  if (value == 0) return kEmptyCell;
  TWOFOLD_CHECK(value > 0 && (value & (value - 1)) == 0, "a snapshot keeps tiles whose values are powers of two");
  int exponent = 0;
  while ((1 << exponent) != value) ++exponent;
  return static_cast<char>(exponent < 10 ? '0' + exponent : 'a' + exponent - 10);
}

// The value of a cell's character; -1 when it stands for none.
int32_t CellValue(char c) {
  if (c == kEmptyCell) return 0;
  int exponent = -1;
  if (c >= '1' && c <= '9') exponent = c - '0';
  if (c >= 'a' && c <= 'z') exponent = c - 'a' + 10;
  // Characters outside both ranges still have -1 here, and letters after 'u' are too large: 'v'
  // would be 31, which a signed 32-bit value cannot hold as a power of two.
  if (exponent < 1 || exponent > kLargestExponent) return -1;
  return int32_t{1} << exponent;
}

// Row y = 0 is the bottom one, so it is written last and gets no separator after it.
std::string CellsText(const CellArray<int32_t>& cells) {
  std::string text;
  for (int y = cells.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < cells.Width(); ++x) text += CellChar(cells(x, y));
    if (y > 0) text += kRowEnd;
  }
  return text;
}

// Fills `cells` from `text`; false when the text is not a board of that size or names a tile
// without a template.
bool ReadCells(std::string_view text, CellArray<int32_t>& cells, const Engine& engine) {
  const size_t width = static_cast<size_t>(cells.Width());
  const size_t height = static_cast<size_t>(cells.Height());
  // Each row but the last is followed by a separator, so a 4x4 board takes 4 * 5 - 1 = 19
  // characters. With the length settled first, the indexes below stay inside the text.
  if (text.size() != height * (width + 1) - 1) return false;
  for (size_t row = 0; row < height; ++row) {
    if (row + 1 < height && text[row * (width + 1) + width] != kRowEnd) return false;
    for (size_t x = 0; x < width; ++x) {
      const int32_t value = CellValue(text[row * (width + 1) + x]);
      // Cells are stored as they are read, so after a false return the array may be partly filled
      // and must not be used.
      if (value < 0 || (value > 0 && !engine.HasTemplate(TileTemplateName(value)))) return false;
      // The first row of text is the top of the board: with height 4, row 0 goes to y = 3 and row
      // 3 to y = 0.
      cells(static_cast<int>(x), static_cast<int>(height - 1 - row)) = value;
    }
  }
  return true;
}

// Compares with StateName, the same function that writes the field, so the two directions cannot
// drift apart.
std::optional<Board::State> StateNamed(std::string_view name) {
  for (Board::State state :
       {Board::State::Loaded, Board::State::WaitingForInput, Board::State::CheckingMatches, Board::State::GameOver}) {
    if (name == StateName(state)) return state;
  }
  return std::nullopt;
}

bool Empty(const CellArray<int32_t>& cells) {
  for (int x = 0; x < cells.Width(); ++x) {
    for (int y = 0; y < cells.Height(); ++y) {
      if (cells(x, y) != 0) return false;
    }
  }
  return true;
}

}  // namespace

void PutBoardFields(const BoardSnapshot& board, SnapshotSection& section) {
  section.Put("size", std::to_string(board.tiles.Width()) + "x" + std::to_string(board.tiles.Height()));
  section.Put("tiles", CellsText(board.tiles));
  section.PutInt("score", board.score);
  section.Put("undo", CellsText(board.undo));
  section.PutInt("previous", board.previousScore);
  section.PutFlag("first", board.madeFirstMove);
  // Stored inverted: "owed" is set while the turn's new tile is still due, and the reader turns it
  // back.
  section.PutFlag("owed", !board.generateNewTileThisTurn);
  section.Put("state", StateName(board.state));
  section.PutFlag("busy", board.busy);
}

// Reads every field before giving up, so that one pass can report several problems. The values are
// used only after the reader says all went well.
std::optional<BoardSnapshot> ReadBoardFields(SectionReader& reader, const BoardVariant& variant, const Engine& engine) {
  constexpr int64_t kMostPoints = std::numeric_limits<int32_t>::max();
  BoardSnapshot board(variant.gridWidth, variant.gridHeight);
  const std::string size = std::to_string(variant.gridWidth) + "x" + std::to_string(variant.gridHeight);
  if (std::optional<std::string_view> written = reader.Word("size"); written && *written != size) {
    reader.Reject("size", "says " + std::string(*written) + " but the scene " + std::string(variant.name) + " is a " +
                              size + " board");
  }
  if (std::optional<std::string_view> tiles = reader.Word("tiles"); tiles && !ReadCells(*tiles, board.tiles, engine)) {
    reader.Reject("tiles", "is not a " + size + " board of tiles this game has");
  }
  const std::optional<int64_t> score = reader.Int("score", 0, kMostPoints);
  if (std::optional<std::string_view> undo = reader.Word("undo"); undo && !ReadCells(*undo, board.undo, engine)) {
    reader.Reject("undo", "is not a " + size + " board of tiles this game has");
  }
  const std::optional<int64_t> previous = reader.Int("previous", 0, kMostPoints);
  const std::optional<bool> first = reader.Flag("first");
  const std::optional<bool> owed = reader.Flag("owed");
  const std::optional<std::string_view> stateName = reader.Word("state");
  const std::optional<Board::State> state = stateName ? StateNamed(*stateName) : std::nullopt;
  if (stateName && !state) reader.Reject("state", "names no turn state");
  const std::optional<bool> busy = reader.Flag("busy");
  // The optionals are dereferenced from here on, so nothing below may run when a field was missing
  // or malformed.
  if (!reader.Ok()) return std::nullopt;

  // What a board can be like when a snapshot is taken (Board::TakeSnapshot).
  const bool settling = *state == Board::State::CheckingMatches;
  // These rules compare fields that are each valid alone. They must stay in step with
  // TakeSnapshot, which saves a busy board as CheckingMatches.
  if (*busy && !settling) reader.Reject("busy", "is set, but only a board that is settling can be busy");
  if (*owed && !settling) reader.Reject("owed", "is set, but a tile is owed only while a move settles");
  if (*state == Board::State::Loaded && (!Empty(board.tiles) || *first)) {
    reader.Reject("state", "is Loaded, but a board that has not started holds no tiles and made no move");
  }
  if (!reader.Ok()) return std::nullopt;
  // The reader was given the range 0 to the 32-bit maximum, so these casts lose nothing.
  board.score = static_cast<int32_t>(*score);
  board.previousScore = static_cast<int32_t>(*previous);
  board.madeFirstMove = *first;
  board.generateNewTileThisTurn = !*owed;
  board.state = *state;
  board.busy = *busy;
  return board;
}

BoardSnapshot Board::TakeSnapshot() const {
  BoardSnapshot snapshot(GridWidth(), GridHeight());
  // grid holds the board as the running move leaves it: each tile on the cell it slides to, the
  // moving tile of a merging pair on the pair's cell.
  for (int x = 0; x < GridWidth(); ++x) {
    for (int y = 0; y < GridHeight(); ++y) {
      if (SceneObject* tile = TileAt(x, y)) {
        const Tile& record = TileRecord(*tile);
        // A tile marked destroyMe is about to merge, so it is saved as the result: a marked 4 is
        // written as 8. The points still planned for that merge are added to the score below,
        // which keeps tiles and score in agreement.
        snapshot.tiles(x, y) = record.destroyMe ? 2 * record.tileValue : record.tileValue;
      }
      if (const std::optional<NoATile>& saved = ClassState().previousGrid(x, y)) snapshot.undo(x, y) = saved->value;
    }
  }
  // The move checked that its merges' points fit (CanMerge).
  snapshot.score = static_cast<int32_t>(score + plannedMergePoints_);
  snapshot.previousScore = previousScore;
  snapshot.madeFirstMove = madeFirstMove;
  snapshot.generateNewTileThisTurn = generateNewTileThisTurn;
  snapshot.busy = numberOfCoroutinesRuning != 0;
  // While slides or pop-ins run, the saved state is CheckingMatches whatever the field holds,
  // which is the one state the reader accepts together with busy.
  snapshot.state = snapshot.busy ? State::CheckingMatches : state;
  return snapshot;
}

void Board::RestoreSnapshot(const BoardSnapshot& snapshot) {
  TWOFOLD_CHECK(state == State::Loaded && Object().ChildCount() == 0 && numberOfCoroutinesRuning == 0,
                "a board is restored right after its scene is built, before its first frame");
  TWOFOLD_CHECK(snapshot.tiles.Width() == GridWidth() && snapshot.tiles.Height() == GridHeight(),
                "a board is restored from a snapshot of its own size");
  Engine& engine = GetEngine();
  BoardClassState& cls = ClassState();
  for (int x = 0; x < cls.gridWidth; ++x) {
    for (int y = 0; y < cls.gridHeight; ++y) {
      // The grid and the undo board belong to the board size and outlive a scene, so both are
      // emptied before the snapshot's values go in. Otherwise an undo could bring back tiles of an
      // earlier game.
      cls.grid(x, y) = nullptr;
      cls.previousGrid(x, y).reset();
      const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
      // Undo entries are plain records of cell and value; no scene object is made for them.
      if (const int32_t value = snapshot.undo(x, y); value != 0) cls.previousGrid(x, y) = NoATile{cell, value};
      const int32_t value = snapshot.tiles(x, y);
      if (value == 0) continue;
      // At full size at once, as undo rebuilds tiles: no pop-in.
      Ref<SceneObject> tile = engine.Instantiate(TileTemplateName(value), {cell.x, cell.y, 0.0f}, &Object());
      TWOFOLD_CHECK(tile, "the snapshot's reader checked that every tile value has a template");
      cls.grid(x, y) = tile;
    }
  }
  score = snapshot.score;
  previousScore = snapshot.previousScore;
  madeFirstMove = snapshot.madeFirstMove;
  generateNewTileThisTurn = snapshot.generateNewTileThisTurn;
  state = snapshot.state;
  // The task raises the running count, which keeps Settled false until it ends.
  if (snapshot.busy) Tasks().Start(AwaitRunningTime());
  // Comes last so that the scene's side sees the restored score.
  UpdateScore();
}

FrameTask Board::AwaitRunningTime() {
  ++numberOfCoroutinesRuning;
  // Waits for at least one frame, then for as long as frames take no time. With frame times of 0,
  // 0 and 0.016 it ends at the third.
  do {
    co_await NextFrame();
  } while (GetEngine().FrameTime() <= 0.0f);
  --numberOfCoroutinesRuning;
}

}  // namespace twofold
