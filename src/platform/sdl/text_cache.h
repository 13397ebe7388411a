#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace twofold {

// Lines of text as textures, rendered by SDL_ttf at the size they are shown at, in white so one
// texture serves every colour (colour modulation tints it). Textures and font sizes that the
// recent frames did not use are let go, so a growing tile's many sizes do not pile up.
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
  const Line* Get(const std::string& text, int pixelSize);
  // Lets go of what has not been used for a while.
  void EndFrame();

 private:
  struct Font {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  struct CachedLine {
    Line line;
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kLinesBeforeSweep = 96;
  static constexpr size_t kFontsBeforeSweep = 12;

  TextCache(SDL_Renderer* renderer, void* fontData, size_t fontSize);
  TTF_Font* FontOfSize(int pixelSize);

  SDL_Renderer* renderer_;
  // The font file stays in memory: every size reads from it for as long as it is open.
  void* fontData_;
  size_t fontDataSize_;
  uint64_t frame_ = 1;
  std::map<int, Font> fonts_;
  std::map<std::pair<std::string, int>, CachedLine> lines_;
};

}  // namespace twofold
