/*
 * Turns a frame and its damage into the block of words the page draws from. Write settles what to
 * redraw, fills the header, then appends the commands that are neither hidden nor outside the
 * area, and the text bytes last. CommandReach supplies the bounds for both tests, and TextOffset
 * gathers the texts in text_ while Command writes the records.
 */
#include "backends/web/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/draw/occlusion.h"

namespace twofold {

namespace {

uint32_t Word(float value) { return std::bit_cast<uint32_t>(value); }

// Red lies in the lowest byte: r 1, g 2, b 3, a 255 gives 0xFF030201.
uint32_t Packed(Color color) {
  return static_cast<uint32_t>(color.r) | static_cast<uint32_t>(color.g) << 8 | static_cast<uint32_t>(color.b) << 16 |
         static_cast<uint32_t>(color.a) << 24;
}

// Whole pixels around `area`, one more on every side: a page that draws at a fractional number of
// its pixels per output pixel rounds the area's edges inwards to its own pixels and still covers
// every pixel that changed.
PixelRect Widened(PixelRect area, PixelRect whole) {
  // An area from 10.4 to 15.6 becomes 9 to 17: floor and ceil give 10 and 16, then one more pixel
  // each side, cut at the output's edges.
  const float x0 = std::max(whole.x, std::floor(area.x) - 1.0f);
  const float y0 = std::max(whole.y, std::floor(area.y) - 1.0f);
  const float x1 = std::min(whole.x + whole.w, std::ceil(area.x + area.w) + 1.0f);
  const float y1 = std::min(whole.y + whole.h, std::ceil(area.y + area.h) + 1.0f);
  // An area wholly outside the output would come out negative here; zero lets Write treat it as no
  // change.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlap(PixelRect a, PixelRect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts
// once.
int CodePoints(const std::string& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// The estimate must err on the large side, since Write leaves out a command whose reach misses the
// area.
PixelRect CommandReach(const DrawCommand& command) {
  if (command.kind == DrawKind::Rect) return command.rect;
  // No glyph of the game's font is wider than its size and a fifth; half a size more each side.
  const float size = static_cast<float>(command.pixelSize);
  // Four letters at size 20 give 4 * 20 * 1.2 + 20 = 116 wide and 30 high; anchored at x 100 they
  // span 42 to 158 centred, 90 to 206 left-aligned and -6 to 110 right-aligned.
  const float width = static_cast<float>(CodePoints(command.text)) * size * 1.2f + size;
  const float height = size * 1.5f;
  float left = command.rect.x - width * 0.5f;
  if (command.align == TextAlign::Left) left = command.rect.x - size * 0.5f;
  if (command.align == TextAlign::Right) left = command.rect.x - width + size * 0.5f;
  return {left, command.rect.y - height * 0.5f, width, height};
}

PictureChange DrawListWriter::Write(const DrawFrame& next, const Damage& damage) {
  words_.assign(kHeaderWords, 0);
  text_.clear();
  const PixelRect whole{0.0f, 0.0f, static_cast<float>(next.outputWidth), static_cast<float>(next.outputHeight)};
  PictureChange change = PictureChange::Everything;
  PixelRect area = whole;
  if (damage.kind == Damage::Kind::None) change = PictureChange::None;
  if (damage.kind == Damage::Kind::Area) {
    area = Widened(damage.area, whole);
    change = area.w > 0.0f && area.h > 0.0f ? PictureChange::Area : PictureChange::None;
  }
  namespace header = page::draw_header;
  words_[header::kChange] = static_cast<uint32_t>(change);
  words_[header::kWidth] = static_cast<uint32_t>(next.outputWidth);
  words_[header::kHeight] = static_cast<uint32_t>(next.outputHeight);
  words_[header::kClearColour] = Packed(next.clearColor);
  // The block is then the header alone, with the words not yet set left at zero.
  if (change == PictureChange::None) return change;

  words_[header::kAreaX] = Word(area.x);
  words_[header::kAreaY] = Word(area.y);
  words_[header::kAreaW] = Word(area.w);
  words_[header::kAreaH] = Word(area.h);
  words_[header::kClearFirst] = CoveredByOpaqueRect(next, area) ? 0 : 1;
  // One entry per command, hidden or not, so that an index means the same command in bounds_,
  // `hidden` and next.commands.
  bounds_.clear();
  for (const DrawCommand& command : next.commands) bounds_.push_back(CommandReach(command));
  const std::vector<bool> hidden = HiddenCommands(next, bounds_);
  uint32_t count = 0;
  for (size_t i = 0; i < next.commands.size(); ++i) {
    if (hidden[i] || !Overlap(bounds_[i], area)) continue;
    Command(next.commands[i]);
    ++count;
  }
  // Known only after the loop, as skipped commands do not count.
  words_[header::kCount] = count;
  words_[header::kTextStart] = static_cast<uint32_t>(words_.size() * sizeof(uint32_t));
  words_[header::kTextBytes] = static_cast<uint32_t>(text_.size());
  const size_t start = words_.size();
  words_.resize(start + (text_.size() + sizeof(uint32_t) - 1) / sizeof(uint32_t), 0);
  if (!text_.empty()) std::memcpy(words_.data() + start, text_.data(), text_.size());
  return change;
}

void DrawListWriter::Command(const DrawCommand& command) {
  namespace word = page::draw_command;
  // The pointer holds only until words_ grows again; TextOffset below is no danger to it, as it
  // grows text_ alone.
  uint32_t* out = &*words_.insert(words_.end(), kCommandWords, 0);
  out[word::kX] = Word(command.rect.x);
  out[word::kY] = Word(command.rect.y);
  out[word::kColour] = Packed(command.color);
  if (command.kind == DrawKind::Rect) {
    out[word::kKindAndAlign] = page::command_kind::kRect;
    out[word::kWidth] = Word(command.rect.w);
    out[word::kHeight] = Word(command.rect.h);
    out[word::kRadius] = Word(command.radius);
    return;
  }
  const int32_t align = command.align == TextAlign::Left    ? page::text_align::kLeft
                        : command.align == TextAlign::Right ? page::text_align::kRight
                                                            : page::text_align::kCentre;
  // Right-aligned text gives 1 | 2 << 8 = 513.
  out[word::kKindAndAlign] = static_cast<uint32_t>(page::command_kind::kText | align << word::kAlignShift);
  out[word::kSize] = static_cast<uint32_t>(command.pixelSize);
  out[word::kTextOffset] = TextOffset(command.text);
  out[word::kTextLength] = static_cast<uint32_t>(command.text.size());
}

uint32_t DrawListWriter::TextOffset(const std::string& text) {
  // Any run of bytes already there will do, even inside another text: after "128", "12" gets
  // offset 0 and adds nothing.
  const size_t found = text_.find(text);
  if (found != std::string::npos) return static_cast<uint32_t>(found);
  text_ += text;
  return static_cast<uint32_t>(text_.size() - text.size());
}

}  // namespace twofold
