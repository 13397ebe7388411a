#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/color.h"

namespace twofold {

// Anti-aliased quarter discs as textures in their colour with coverage in alpha, one set of four per
// radius and colour, so drawing one is a plain blended copy. Sets the recent frames did not use are
// let go, so a growing tile's many sizes do not pile up.
class CornerCache {
 public:
  explicit CornerCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~CornerCache();
  CornerCache(const CornerCache&) = delete;
  CornerCache& operator=(const CornerCache&) = delete;

  // Top-left, top-right, bottom-left, bottom-right; null entries when SDL could not make them.
  const std::array<SDL_Texture*, 4>& Get(int radius, Color color);
  void EndFrame();

 private:
  struct Entry {
    std::array<SDL_Texture*, 4> textures{};
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kSetsBeforeSweep = 48;

  SDL_Renderer* renderer_;
  uint64_t frame_ = 1;
  std::map<std::pair<int, uint32_t>, Entry> entries_;
};

}  // namespace twofold
