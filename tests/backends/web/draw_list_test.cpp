/*
 * Checks the list of words that DrawListWriter makes from a DrawFrame and its Damage. The drawing
 * tests build frames with the Rect, Text and Frame helpers, write them, and decode the words with
 * Read, so that most expectations are about commands and not offsets. The damage comes from
 * FindDamage over two frames, or is a default Damage, which makes the writer draw the whole
 * picture. The last test measures CommandReach alone, the same function that FindDamage is given
 * here.
 */
#include "backends/web/draw_list.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/draw/damage.h"

namespace twofold {
namespace {

// The list read back the way the page reads it.
struct ReadCommand {
  // Just the low byte of the command's first word; 1 is text.
  uint32_t kind;
  PixelRect rect;  // text: the anchor in x, y
  std::string text;
  uint32_t colour;
};
struct ReadList {
  PictureChange change;
  PixelRect area;
  bool clearFirst;
  std::vector<ReadCommand> commands;
};

// Word 0 is the change, 4 to 7 the area as float bits, 8 the clear flag, 9 the number of commands,
// 10 the byte offset of the texts and 11 their length in bytes.
ReadList Read(std::span<const uint32_t> words) {
  auto f = [&](size_t i) { return std::bit_cast<float>(words[i]); };
  ReadList list{static_cast<PictureChange>(words[0]), {f(4), f(5), f(6), f(7)}, words[8] == 1, {}};
  // Text offsets count bytes, not words, so the texts are read through a byte pointer.
  const auto* bytes = reinterpret_cast<const char*>(words.data());
  for (size_t i = 0; i < words[9]; ++i) {
    const size_t at = kHeaderWords + i * kCommandWords;
    ReadCommand command{words[at] & 0xff, {f(at + 1), f(at + 2), f(at + 3), f(at + 4)}, {}, words[at + 6]};
    if (command.kind == 1) {
      // In a text command the fifth word is an offset into the text bytes, not a height, so the
      // size decoded above is meaningless and is zeroed.
      command.rect.w = command.rect.h = 0.0f;
      command.text.assign(bytes + words[10] + words[at + 4], words[at + 5]);
    }
    list.commands.push_back(command);
  }
  EXPECT_LE(words[10] + words[11], words.size() * sizeof(uint32_t)) << "the text bytes lie inside the list";
  return list;
}

DrawCommand Rect(PixelRect rect, Color color, float radius = 0.0f) {
  DrawCommand command;
  command.rect = rect;
  command.color = color;
  command.radius = radius;
  return command;
}

DrawCommand Text(float x, float y, std::string text, int size = 20) {
  DrawCommand command;
  command.kind = DrawKind::Text;
  command.rect = {x, y, 0.0f, 0.0f};
  command.text = std::move(text);
  command.pixelSize = size;
  command.color = {10, 20, 30};
  return command;
}

DrawFrame Frame(std::vector<DrawCommand> commands) {
  DrawFrame frame;
  frame.outputWidth = 390;
  frame.outputHeight = 844;
  frame.clearColor = {241, 239, 232};
  frame.commands = std::move(commands);
  return frame;
}

constexpr Color kBoard{180, 190, 188};
constexpr Color kTile{238, 228, 218};

TEST(DrawListTest, AnUnknownPictureIsDrawnWholeWithEveryTextOnce) {
  const DrawFrame frame = Frame(
      {Rect({10, 10, 100, 100}, kBoard, 8.0f), Text(60, 60, "128"), Text(200, 60, "128"), Text(300, 60, "Best", 16)});
  DrawListWriter writer;
  EXPECT_EQ(writer.Write(frame, Damage{}), PictureChange::Everything);
  const ReadList list = Read(writer.Words());
  EXPECT_EQ(list.area, (PixelRect{0, 0, 390, 844}));
  EXPECT_TRUE(list.clearFirst);
  ASSERT_EQ(list.commands.size(), 4u);
  EXPECT_EQ(list.commands[0].rect, (PixelRect{10, 10, 100, 100}));
  // Red sits in the lowest byte and alpha in the highest; kBoard names no alpha, so the 255 is
  // Color's default.
  EXPECT_EQ(list.commands[0].colour, 180u | 190u << 8 | 188u << 16 | 255u << 24);
  EXPECT_EQ(list.commands[1].text, "128");
  EXPECT_EQ(list.commands[2].text, "128");
  EXPECT_EQ(list.commands[3].text, "Best");
  // Three bytes for "128" and four for "Best"; storing "128" twice would give 10.
  EXPECT_EQ(writer.Words()[11], 7u) << "\"128\" is stored once";
}

// The tile goes from x 20..80 to 100..160 at y 220..280, so with the spare pixel the area must
// hold x 19..161 and y 219..281. The far tile starts at x 300 and must not be among the commands.
TEST(DrawListTest, AMovedTileRedrawsOnlyAroundItsOldAndNewPlaceWithWhatReachesThere) {
  const DrawCommand board = Rect({0, 200, 390, 390}, kBoard);
  const DrawCommand farTile = Rect({300, 500, 60, 60}, kTile, 6.0f);
  const DrawFrame before = Frame({board, Rect({20, 220, 60, 60}, kTile, 6.0f), Text(50, 250, "2"), farTile});
  const DrawFrame after = Frame({board, Rect({100, 220, 60, 60}, kTile, 6.0f), Text(130, 250, "2"), farTile});
  DrawListWriter writer;
  ASSERT_EQ(writer.Write(after, FindDamage(before, after, CommandReach)), PictureChange::Area);
  const ReadList list = Read(writer.Words());
  // Both places with the texts' room, and a pixel to spare on every side.
  EXPECT_LE(list.area.x, 19.0f);
  EXPECT_GE(list.area.x + list.area.w, 161.0f);
  EXPECT_LE(list.area.y, 219.0f);
  EXPECT_GE(list.area.y + list.area.h, 281.0f);
  EXPECT_LT(list.area.x + list.area.w, 300.0f) << "the far tile lies outside";
  EXPECT_FALSE(list.clearFirst) << "the opaque board covers the area";
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].rect, board.rect);
  EXPECT_EQ(list.commands[1].rect, (PixelRect{100, 220, 60, 60}));
  EXPECT_EQ(list.commands[2].text, "2");
}

TEST(DrawListTest, ThePictureOnThePageLeavesNothingToDraw) {
  const DrawFrame frame = Frame({Rect({0, 0, 50, 50}, kTile), Text(25, 25, "4")});
  DrawListWriter writer;
  EXPECT_EQ(writer.Write(frame, FindDamage(frame, frame, CommandReach)), PictureChange::None);
  // A list with no change still has a readable header, with a command count of zero.
  EXPECT_EQ(Read(writer.Words()).commands.size(), 0u);
}

// Later commands paint over earlier ones: the first rectangle spans 10..50 and lies wholly within
// the opaque 0..100 one.
TEST(DrawListTest, ACommandUnderAnOpaqueRectangleIsLeftOut) {
  const DrawFrame frame = Frame({Rect({10, 10, 40, 40}, kTile), Rect({0, 0, 100, 100}, kBoard)});
  DrawListWriter writer;
  writer.Write(frame, Damage{});
  const ReadList list = Read(writer.Words());
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].rect, (PixelRect{0, 0, 100, 100}));
}

// The commands are equal in both frames; the new height alone forces a whole redraw, and the area
// takes the new size.
TEST(DrawListTest, AnOutputOfAnotherSizeIsDrawnWhole) {
  const DrawFrame before = Frame({Rect({0, 0, 50, 50}, kTile)});
  DrawFrame after = before;
  after.outputHeight = 900;
  DrawListWriter writer;
  EXPECT_EQ(writer.Write(after, FindDamage(before, after, CommandReach)), PictureChange::Everything);
  EXPECT_EQ(Read(writer.Words()).area, (PixelRect{0, 0, 390, 900}));
}

TEST(DrawListTest, ATextsReachHoldsItsWidestGlyphsWhateverItsAlignment) {
  for (TextAlign align : {TextAlign::Center, TextAlign::Left, TextAlign::Right}) {
    DrawCommand text = Text(200, 100, "mmmm", 30);
    text.align = align;
    const PixelRect reach = CommandReach(text);
    // 4 * 30 * 1.042 is 125.04, so the reach must hold x 137.48..262.52 when centred, 200..325.04
    // from the left and 74.96..200 from the right, and y 82..118 in each case. The checks are
    // one-sided: a larger reach passes too.
    const float width = 4 * 30 * 1.042f;
    const float left = align == TextAlign::Left ? 200 : align == TextAlign::Right ? 200 - width : 200 - width / 2;
    EXPECT_LE(reach.x, left) << static_cast<int>(align);
    EXPECT_GE(reach.x + reach.w, left + width) << static_cast<int>(align);
    EXPECT_LE(reach.y, 100 - 30 * 0.6f);
    EXPECT_GE(reach.y + reach.h, 100 + 30 * 0.6f);
  }
}

}  // namespace
}  // namespace twofold
