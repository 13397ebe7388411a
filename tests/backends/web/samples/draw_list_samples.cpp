// Writes the draw lists of a few known frames, as the WebAssembly build's writer makes them, for
// the page's reader and painter to be tested against (tests/web/host/draw_list.test.mjs):
//   draw_list_samples OUTDIR
// writes OUTDIR/NAME.list (the list's words, as the page finds them in the module's memory) for
// each sample, and OUTDIR/samples.json: each sample's name and the frame that was written.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/web/draw_list.h"
#include "engine/draw/damage.h"

namespace twofold {
namespace {

DrawCommand Rect(PixelRect rect, float radius, Color color) {
  DrawCommand command;
  command.rect = rect;
  command.radius = radius;
  command.color = color;
  return command;
}

DrawCommand Text(float x, float y, int size, std::string text, TextAlign align, Color color) {
  DrawCommand command;
  command.kind = DrawKind::Text;
  command.rect = {x, y, 0.0f, 0.0f};
  command.pixelSize = size;
  command.text = std::move(text);
  command.align = align;
  command.color = color;
  return command;
}

DrawFrame Frame(int width, int height, Color clear, std::vector<DrawCommand> commands) {
  DrawFrame frame;
  frame.outputWidth = width;
  frame.outputHeight = height;
  frame.clearColor = clear;
  frame.commands = std::move(commands);
  return frame;
}

// A board-like picture in which no command hides another: plain and rounded rectangles (one
// rounder than it is wide), text in every alignment, text of several bytes a character, the same
// text twice (stored once) and an empty text.
DrawFrame Whole() {
  return Frame(540, 960, {250, 248, 239, 255},
               {Rect({20, 30, 200, 100}, 0.0f, {10, 20, 30, 255}), Rect({240, 30, 100, 60}, 12.5f, {200, 100, 50, 128}),
                Rect({360, 30, 40, 20}, 30.0f, {1, 2, 3, 4}),
                Text(270.0f, 400.0f, 48, "2048", TextAlign::Center, {255, 255, 255, 255}),
                Text(40.5f, 600.25f, 24, "Best", TextAlign::Left, {119, 110, 101, 255}),
                Text(500.0f, 600.0f, 24,
                     "Score \xC3\x97"
                     "2 \xE2\x82\xAC",
                     TextAlign::Right, {0, 0, 0, 255}),
                Text(270.0f, 700.0f, 32, "2048", TextAlign::Center, {9, 8, 7, 255}),
                Text(100.0f, 800.0f, 20, "", TextAlign::Center, {0, 0, 0, 255})});
}

// The same picture with the first rectangle in another colour: only the area around it changes.
DrawFrame OneRectRecoloured() {
  DrawFrame frame = Whole();
  frame.commands[0].color = {90, 180, 45, 255};
  return frame;
}

// A small picture that an opaque rectangle covers, so the page need not clear it first.
DrawFrame Covered() {
  return Frame(
      100, 50, {0, 0, 0, 255},
      {Rect({0, 0, 100, 50}, 0.0f, {30, 60, 90, 255}), Text(50, 25, 16, "7", TextAlign::Center, {255, 255, 255, 255})});
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ColorJson(Color color) {
  return "{\"r\": " + std::to_string(color.r) + ", \"g\": " + std::to_string(color.g) +
         ", \"b\": " + std::to_string(color.b) + ", \"a\": " + std::to_string(color.a) + "}";
}

std::string CommandJson(const DrawCommand& command) {
  if (command.kind == DrawKind::Rect) {
    return "{\"kind\": \"rect\", \"x\": " + Number(command.rect.x) + ", \"y\": " + Number(command.rect.y) +
           ", \"w\": " + Number(command.rect.w) + ", \"h\": " + Number(command.rect.h) +
           ", \"radius\": " + Number(command.radius) + ", \"colour\": " + ColorJson(command.color) + "}";
  }
  const char* align = command.align == TextAlign::Left    ? "left"
                      : command.align == TextAlign::Right ? "right"
                                                          : "center";
  return "{\"kind\": \"text\", \"x\": " + Number(command.rect.x) + ", \"y\": " + Number(command.rect.y) +
         ", \"size\": " + std::to_string(command.pixelSize) + ", \"text\": " + Quoted(command.text) +
         ", \"align\": \"" + align + "\", \"colour\": " + ColorJson(command.color) + "}";
}

std::string FrameJson(const DrawFrame& frame) {
  std::string json = "{\"width\": " + std::to_string(frame.outputWidth) +
                     ", \"height\": " + std::to_string(frame.outputHeight) +
                     ", \"clear\": " + ColorJson(frame.clearColor) + ", \"commands\": [";
  for (size_t i = 0; i < frame.commands.size(); ++i) json += (i > 0 ? ", " : "") + CommandJson(frame.commands[i]);
  return json + "]}";
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

struct Sample {
  std::string name;
  DrawFrame next;
  std::optional<DrawFrame> shown;  // the picture on the page; none when its pixels are unknown
};

int Run(const std::string& folder) {
  std::vector<Sample> samples;
  samples.push_back({"whole", Whole(), std::nullopt});
  samples.push_back({"one-rect-recoloured", OneRectRecoloured(), Whole()});
  samples.push_back({"unchanged", Whole(), Whole()});
  samples.push_back({"covered", Covered(), std::nullopt});
  samples.push_back({"empty", Frame(64, 32, {5, 6, 7, 255}, {}), std::nullopt});
  std::string index = "[\n";
  for (size_t i = 0; i < samples.size(); ++i) {
    const Sample& sample = samples[i];
    DrawListWriter writer;
    // The frame driver finds the damage; with no picture on the page all of it is unknown.
    writer.Write(sample.next, sample.shown ? FindDamage(*sample.shown, sample.next, CommandReach) : Damage{});
    const std::span<const uint32_t> words = writer.Words();
    if (!WriteFile(folder + "/" + sample.name + ".list", words.data(), words.size_bytes())) {
      std::fprintf(stderr, "draw_list_samples: cannot write %s/%s.list\n", folder.c_str(), sample.name.c_str());
      return 1;
    }
    index += std::string(i > 0 ? ",\n" : "") + "  {\"name\": " + Quoted(sample.name) +
             ", \"shown\": " + (sample.shown ? FrameJson(*sample.shown) : "null") +
             ", \"next\": " + FrameJson(sample.next) + "}";
  }
  index += "\n]\n";
  if (!WriteFile(folder + "/samples.json", index.data(), index.size())) {
    std::fprintf(stderr, "draw_list_samples: cannot write %s/samples.json\n", folder.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace twofold

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_list_samples OUTDIR\n");
    return 2;
  }
  return twofold::Run(argv[1]);
}
