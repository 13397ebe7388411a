#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>

namespace twofold {

// Anti-aliased quarter discs as white textures with coverage in alpha, one set of four per radius,
// tinted by colour modulation when drawn. Radii that recent frames did not use are let go, so a
// growing tile's many sizes do not pile up.
class CornerCache {
 public:
  explicit CornerCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~CornerCache();
  CornerCache(const CornerCache&) = delete;
  CornerCache& operator=(const CornerCache&) = delete;

  // Top-left, top-right, bottom-left, bottom-right; null entries when SDL could not make them.
  const std::array<SDL_Texture*, 4>& Get(int radius);
  void EndFrame();

 private:
  struct Entry {
    std::array<SDL_Texture*, 4> textures{};
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kRadiiBeforeSweep = 24;

  SDL_Renderer* renderer_;
  uint64_t frame_ = 1;
  std::map<int, Entry> entries_;
};

}  // namespace twofold
