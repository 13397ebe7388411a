// Build-time helper: turns a square PNG into the C++ source of the window icon's pixels.
//   embed_window_icon ICON.png OUT.cpp

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace {

// Expects a square surface with four bytes per pixel, which main ensures, because only the width
// is written as the side.
bool WriteSource(const SDL_Surface& rgba, const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out,
               "// Made at build time by embed_window_icon from the game's icon.\n"
               "#include \"backends/sdl/window_icon.h\"\n\n"
               "namespace twofold {\n\n"
               "const int kWindowIconSide = %d;\n"
               "const unsigned char kWindowIconPixels[] = {\n",
               rgba.w);
  const auto* pixels = static_cast<const unsigned char*>(rgba.pixels);
  for (int y = 0; y < rgba.h; ++y) {
    // Rows are stepped by pitch, since a surface may pad its rows beyond the w * 4 bytes of
    // pixels.
    const unsigned char* row = pixels + static_cast<ptrdiff_t>(y) * rgba.pitch;
    // Breaks the line after 16 numbers, or four pixels. A 30-pixel row ends with 8 numbers and no
    // break, so the next row continues that line.
    for (int x = 0; x < rgba.w * 4; ++x) std::fprintf(out, "%u,%s", row[x], x % 16 == 15 ? "\n" : "");
  }
  std::fprintf(out, "};\n\n}  // namespace twofold\n");
  // Output is buffered, so a write error such as a full disk may surface only when closing.
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_window_icon ICON.png OUT.cpp\n");
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (loaded == nullptr) {
    std::fprintf(stderr, "embed_window_icon: %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  // RGBA32 fixes the byte order as R, G, B, A on any endianness, so the bytes can be dumped as
  // they lie.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr || rgba->w != rgba->h) {
    std::fprintf(stderr, "embed_window_icon: %s: %s\n", argv[1], rgba ? "the icon is not square" : SDL_GetError());
    SDL_FreeSurface(rgba);
    return 1;
  }
  const bool written = WriteSource(*rgba, argv[2]);
  SDL_FreeSurface(rgba);
  IMG_Quit();
  if (!written) {
    std::fprintf(stderr, "embed_window_icon: %s could not be written\n", argv[2]);
    return 1;
  }
  return 0;
}
