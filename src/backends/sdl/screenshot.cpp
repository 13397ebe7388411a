#include "backends/sdl/screenshot.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace twofold {

namespace {

constexpr const char* kImageLibraryName = "libSDL2_image-2.0.so.0";
using SavePngToStream = decltype(&IMG_SavePNG_RW);

// SDL_image is loaded at the first screenshot, not when the game starts: a player's run never
// takes one, and the library brings the codecs of a dozen image formats with it.
SavePngToStream SavePngFunction(std::string* problem) {
  static void* library = nullptr;
  static SavePngToStream savePng = nullptr;
  if (savePng != nullptr) return savePng;
  if (library == nullptr) library = SDL_LoadObject(kImageLibraryName);
  if (library == nullptr) {
    *problem = SDL_GetError();
    return nullptr;
  }
  savePng = reinterpret_cast<SavePngToStream>(SDL_LoadFunction(library, "IMG_SavePNG_RW"));
  if (savePng == nullptr) *problem = std::string(kImageLibraryName) + " has no IMG_SavePNG_RW";
  return savePng;
}

// SDL_image does not report a write that fails (a full disk gives a truncated file and success),
// so the PNG is made in memory and written out here, where every write is checked.
size_t AppendBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(stream->hidden.unknown.data1);
  const auto* first = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), first, first + size * count);
  return count;
}

bool EncodePng(SavePngToStream savePng, SDL_Surface* surface, std::vector<unsigned char>& bytes, std::string* problem) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    *problem = SDL_GetError();
    return false;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
  stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = AppendBytes;
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  stream->hidden.unknown.data1 = &bytes;
  const bool encoded = savePng(surface, stream, 0) == 0;
  SDL_FreeRW(stream);
  if (!encoded) *problem = SDL_GetError();
  return encoded;
}

// A file left half written would pass for a picture; a device or FIFO at the path stays as it is.
void RemoveIfRegular(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) std::remove(path.c_str());
}

bool WriteWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string* problem) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *problem = std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = written ? 0 : errno;
  if (std::fflush(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return true;
  *problem = std::strerror(error != 0 ? error : EIO);
  RemoveIfRegular(path);
  return false;
}

}  // namespace

bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* problem) {
  const SavePngToStream savePng = SavePngFunction(problem);
  if (savePng == nullptr) return false;
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    *problem = SDL_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    *problem = SDL_GetError();
    return false;
  }
  std::vector<unsigned char> bytes;
  bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
  if (!saved) *problem = SDL_GetError();
  saved = saved && EncodePng(savePng, surface, bytes, problem);
  SDL_FreeSurface(surface);
  return saved && WriteWhole(path, bytes, problem);
}

}  // namespace twofold
