/*
 * Draws quarter discs on the CPU, uploads them as textures and caches them by radius and colour.
 * Get stamps the set it returns with the current frame, and EndFrame uses those stamps to destroy
 * sets long unused, then advances the counter, so it belongs after the frame's last Get. The
 * renderer must outlive the cache, since the textures belong to it.
 */
#include "backends/sdl/corner_cache.h"

#include <cmath>
#include <vector>

namespace twofold {

namespace {

// Share of the pixel at (x, y) inside the disc of `radius` around `center`, from 4 x 4 samples.
uint8_t Coverage(int x, int y, float centerX, float centerY, float radius) {
  constexpr int kSamples = 4;
  int inside = 0;
  for (int i = 0; i < kSamples; ++i) {
    for (int j = 0; j < kSamples; ++j) {
      // Samples sit in the middle of their sub-cells, at 0.125, 0.375, 0.625 and 0.875 of the
      // pixel.
      const float dx = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kSamples - centerX;
      const float dy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kSamples - centerY;
      if (dx * dx + dy * dy <= radius * radius) ++inside;
    }
  }
  // Adding half the divisor rounds to the nearest step: 8 of 16 samples inside gives 2048 / 16 =
  // 128.
  return static_cast<uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
}

SDL_Texture* MakeQuarter(SDL_Renderer* renderer, int radius, Color color, float centerX, float centerY) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, radius, radius);
  if (texture == nullptr) return nullptr;
  std::vector<uint32_t> pixels(static_cast<size_t>(radius) * static_cast<size_t>(radius));
  const float r = static_cast<float>(radius);
  for (int y = 0; y < radius; ++y) {
    for (int x = 0; x < radius; ++x) {
      // Coverage is scaled by the colour's own alpha, so a translucent colour keeps its opacity:
      // full coverage at alpha 128 stays 128.
      const uint32_t alpha = (Coverage(x, y, centerX, centerY, r) * uint32_t{color.a} + 127) / 255;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(radius) + static_cast<size_t>(x)] =
          (alpha << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
    }
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), radius * static_cast<int>(sizeof(uint32_t)));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace

CornerCache::~CornerCache() {
  for (auto& [radius, entry] : entries_) {
    for (SDL_Texture* texture : entry.textures) SDL_DestroyTexture(texture);
  }
}

const std::array<SDL_Texture*, 4>& CornerCache::Get(int radius, Color color) {
  // Alpha is part of the key because it is baked into the pixels; the same shade at another
  // opacity needs its own set.
  const auto key = std::make_pair(
      radius, (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | uint32_t{color.a});
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    found->second.lastUsed = frame_;
    return found->second.textures;
  }
  const float r = static_cast<float>(radius);
  // Map entries do not move when others are added, so a reference handed out earlier stays valid
  // until its set is swept.
  Entry& entry = entries_[key];
  // Each quarter's disc centre sits at the texture's corner that points into the rectangle.
  entry.textures = {MakeQuarter(renderer_, radius, color, r, r), MakeQuarter(renderer_, radius, color, 0.0f, r),
                    MakeQuarter(renderer_, radius, color, r, 0.0f), MakeQuarter(renderer_, radius, color, 0.0f, 0.0f)};
  entry.lastUsed = frame_;
  return entry.textures;
}

void CornerCache::EndFrame() {
  if (entries_.size() > kSetsBeforeSweep) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      // At frame 200, a set last used in frame 79 goes, while one from frame 80 stays.
      if (frame_ - it->second.lastUsed > kKeepFrames) {
        // The map holds plain pointers, so the textures have to be destroyed before their entry is
        // erased.
        for (SDL_Texture* texture : it->second.textures) SDL_DestroyTexture(texture);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  ++frame_;
}

}  // namespace twofold
