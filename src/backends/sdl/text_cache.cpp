/*
 * Renders lines of text once and keeps them as textures, keyed by text, size and colour. Open
 * starts SDL_ttf, loads the font file and hands both to the cache, whose destructor releases them.
 * Get stamps each line it returns with the current frame number, which EndFrame uses to find stale
 * ones before it advances the number. A returned pointer stays valid until its line is swept,
 * because adding to a std::map does not move other entries.
 */
#include "backends/sdl/text_cache.h"

namespace twofold {

std::unique_ptr<TextCache> TextCache::Open(SDL_Renderer* renderer, const std::string& fontPath, std::string* problem) {
  if (TTF_Init() != 0) {
    *problem = std::string("twofold: the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  size_t size = 0;
  void* data = SDL_LoadFile(fontPath.c_str(), &size);
  if (data == nullptr || size == 0) {
    SDL_free(data);
    *problem = "twofold: the font file " + fontPath + " could not be read: " + SDL_GetError();
    TTF_Quit();
    return nullptr;
  }
  std::unique_ptr<TextCache> cache(new TextCache(renderer, data, size));
  // Opening the font at some size shows now whether the bytes are usable. On failure the cache's
  // destructor frees the data and quits SDL_ttf.
  if (cache->FontOfSize(16) == nullptr) {
    *problem = "twofold: the font file " + fontPath + " is not a font SDL_ttf can use: " + TTF_GetError();
    return nullptr;
  }
  return cache;
}

TextCache::TextCache(SDL_Renderer* renderer, void* fontData, size_t fontDataSize)
    : renderer_(renderer), fontData_(fontData), fontDataSize_(fontDataSize) {}

// The font is closed before the memory it reads from is freed and before SDL_ttf quits. The
// renderer must still exist here, since the textures belong to it.
TextCache::~TextCache() {
  for (auto& [key, cached] : lines_) SDL_DestroyTexture(cached.line.texture);
  if (font_ != nullptr) TTF_CloseFont(font_);
  SDL_free(fontData_);
  TTF_Quit();
}

TTF_Font* TextCache::FontOfSize(int pixelSize) {
  if (font_ == nullptr) {
    SDL_RWops* source = SDL_RWFromConstMem(fontData_, static_cast<int>(fontDataSize_));
    font_ = source ? TTF_OpenFontRW(source, /*freesrc=*/1, pixelSize) : nullptr;
    if (font_ == nullptr) return nullptr;
    // Unhinted outlines: at these sizes bold text looks as good, and FreeType renders it in half
    // the time.
    TTF_SetFontHinting(font_, TTF_HINTING_NONE);
    fontSize_ = pixelSize;
  }
  if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
  fontSize_ = pixelSize;
  return font_;
}

const TextCache::Line* TextCache::Get(const std::string& text, int pixelSize, Color color) {
  if (text.empty() || pixelSize < 1) return nullptr;
  // The colour is packed as RGBA, so opaque red is 0xFF0000FF; lines that differ only in alpha get
  // separate textures.
  Key key{text, pixelSize,
          (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | uint32_t{color.a}};
  auto found = lines_.find(key);
  if (found != lines_.end()) {
    found->second.lastUsed = frame_;
    return &found->second.line;
  }
  TTF_Font* font = FontOfSize(pixelSize);
  if (font == nullptr) return nullptr;
  // Rendered at full opacity; the colour's alpha is applied once, through the texture's alpha
  // modulation below.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const Line line{texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (color.a != 255) SDL_SetTextureAlphaMod(texture, color.a);
  CachedLine& cached = lines_[std::move(key)];
  cached = CachedLine{line, frame_};
  return &cached.line;
}

// Sweeps only above 96 lines. A line last used in frame 10 survives the sweep of frame 130 (a
// difference of 120) and goes in that of frame 131.
void TextCache::EndFrame() {
  if (lines_.size() > kLinesBeforeSweep) {
    for (auto it = lines_.begin(); it != lines_.end();) {
      if (frame_ - it->second.lastUsed > kKeepFrames) {
        SDL_DestroyTexture(it->second.line.texture);
        it = lines_.erase(it);
      } else {
        ++it;
      }
    }
  }
  ++frame_;
}

}  // namespace twofold
