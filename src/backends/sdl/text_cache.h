#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/color.h"

namespace twofold {

// Lines of text as textures, rendered by SDL_ttf at the size and in the colour they are shown in,
// so drawing one is a plain blended copy (a software renderer copies a texture it must also tint
// several times slower). Textures that the recent frames did not use are let go, so a growing
// tile's many sizes do not pile up.
class TextCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  // Empty with `problem` set when the font file cannot be read.
  static std::unique_ptr<TextCache> Open(SDL_Renderer* renderer, const std::string& fontPath, std::string* problem);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null for text that cannot be rendered at that size.
  const Line* Get(const std::string& text, int pixelSize, Color color);
  // Lets go of what has not been used for a while.
  void EndFrame();

 private:
  struct CachedLine {
    Line line;
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kLinesBeforeSweep = 96;

  TextCache(SDL_Renderer* renderer, void* fontData, size_t fontDataSize);
  // The one font, set to `pixelSize`. One font for every size keeps one text-shaping plan, which
  // costs more to make than the glyphs of a whole screen.
  TTF_Font* FontOfSize(int pixelSize);

  SDL_Renderer* renderer_;
  // The font file stays in memory: the font reads from it for as long as it is open.
  void* fontData_;
  size_t fontDataSize_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  uint64_t frame_ = 1;
  struct Key {
    std::string text;
    int pixelSize;
    uint32_t color;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  std::map<Key, CachedLine> lines_;
};

}  // namespace twofold
