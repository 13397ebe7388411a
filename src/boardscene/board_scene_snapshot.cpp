/*
 * Captures the board scene for a run's snapshot, turns it into section fields and back, and
 * applies it to a board. TakeSceneSnapshot and PutSection form the writing path, ReadSection and
 * RestoreSceneSnapshot the reading one. Both paths share one table of panel names and leave the
 * rules' fields to the board's own functions. ReadSection is static and yields a complete snapshot
 * or nothing, so a rejected section changes no board.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "engine/stable_order.h"

namespace twofold {

namespace {

using Panel = BoardSceneSnapshot::Panel;

// Written by PutSection and matched by ReadPanels, so renaming an entry makes snapshots that hold
// the old name unreadable.
constexpr std::array<std::pair<Panel, std::string_view>, 3> kPanelNames{
    {{Panel::Home, "home"}, {Panel::Reset, "reset"}, {Panel::GameOver, "gameover"}}};

std::string_view PanelName(Panel panel) {
  for (const auto& [which, name] : kPanelNames) {
    if (which == panel) return name;
  }
  return "?";
}

std::optional<Panel> PanelNamed(std::string_view name) {
  for (const auto& [which, named] : kPanelNames) {
    if (named == name) return which;
  }
  return std::nullopt;
}

// "none", or the panels' names joined by ',' in the order they were shown.
std::optional<std::vector<Panel>> ReadPanels(std::string_view text) {
  std::vector<Panel> panels;
  if (text == "none") return panels;
  // For "home,reset" the comma at 4 yields home and moves start to 5; the next search finds no
  // comma, so the rest is the last name. Empty text or a trailing comma gives an empty name, which
  // is rejected.
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    const std::string_view name = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const std::optional<Panel> panel = PanelNamed(name);
    // A panel has one place in the order, so a repeated name is refused like an unknown one.
    if (!panel || std::find(panels.begin(), panels.end(), *panel) != panels.end()) return std::nullopt;
    panels.push_back(*panel);
    if (comma == std::string_view::npos) return panels;
    start = comma + 1;
  }
}

}  // namespace

BoardSceneSnapshot BoardController::TakeSceneSnapshot() const {
  BoardSceneSnapshot snapshot{TakeSnapshot(), {}, setNewBest_};
  std::vector<std::pair<uint64_t, Panel>> shown;
  for (const auto& [panel, which] : {std::pair{&homePanel, Panel::Home}, std::pair{&resetPanel, Panel::Reset},
                                     std::pair{&gameOverPanel, Panel::GameOver}}) {
    const SceneObject* object = panel->Get();
    if (object != nullptr && object->IsActive()) shown.emplace_back(object->ShownOrder(), which);
  }
  // Pairs compare by ShownOrder first, so the panel shown last comes last, whatever its place in
  // the list above.
  SortStably(shown, [](const auto& a, const auto& b) { return a < b; });
  for (const auto& [order, which] : shown) snapshot.panels.push_back(which);
  return snapshot;
}

void BoardController::RestoreSceneSnapshot(const BoardSceneSnapshot& snapshot) {
  RestoreSnapshot(snapshot.board);
  for (Panel panel : snapshot.panels) {
    SetShown(panel == Panel::Home ? homePanel : panel == Panel::Reset ? resetPanel : gameOverPanel, true);
  }
  // Assigned before SetHighScore runs, so that any change that call makes to the flag is not
  // overwritten by the saved value.
  setNewBest_ = snapshot.newBest;
  // The best comes from the store. A score above it (the points of merges that were still sliding
  // when the snapshot was taken) is stored as the completed merges would have stored it.
  SetHighScore(score);
}

void BoardController::PutSection(const BoardSceneSnapshot& snapshot, SnapshotSection& section) {
  PutBoardFields(snapshot.board, section);
  std::string panels;
  for (Panel panel : snapshot.panels) {
    if (!panels.empty()) panels += ',';
    panels += PanelName(panel);
  }
  section.Put("panels", panels.empty() ? "none" : panels);
  section.PutFlag("newbest", snapshot.newBest);
}

std::optional<BoardSceneSnapshot> BoardController::ReadSection(const SnapshotSection& section,
                                                               const BoardVariant& variant, const Engine& engine,
                                                               std::string* why) {
  SectionReader reader(section);
  std::optional<BoardSnapshot> board = ReadBoardFields(reader, variant, engine);
  const std::optional<std::string_view> panelsText = reader.Word("panels");
  std::optional<std::vector<Panel>> panels = panelsText ? ReadPanels(*panelsText) : std::nullopt;
  if (panelsText && !panels) reader.Reject("panels", "is not none or a list of home, reset and gameover");
  const std::optional<bool> newBest = reader.Flag("newbest");
  // The dereferences below rely on Finish failing whenever a field was missing or rejected.
  if (!reader.Finish(why)) return std::nullopt;
  return BoardSceneSnapshot{std::move(*board), std::move(*panels), *newBest};
}

}  // namespace twofold
