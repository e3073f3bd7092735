/*
 * Decodes image files or bytes through SDL_image into tightly packed pixels owned by the texture.
 * Load and Decode differ only in where the surface comes from; both end in FromSurface, which
 * frees it, converts the format and logs failures.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0), id_(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::Load(const std::string& path) { return FromSurface(IMG_Load(path.c_str()), path); }

std::shared_ptr<Texture> Texture::Decode(const std::string& bytes, const std::string& name) {
  // The stream reads the caller's bytes in place, which is enough because decoding ends before
  // this returns.
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 has SDL_image close the stream, whether or not decoding succeeds.
  return FromSurface(in ? IMG_Load_RW(in, 1) : nullptr, name);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* loaded, const std::string& name) {
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  // The conversion made its own copy, so the source can go; freeing null does nothing.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Could not load the texture " + name + ": " + IMG_GetError());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
  // SDL may pad its rows, so each is copied by pitch: three pixels fill 12 bytes even if the next
  // row starts at 16.
  const auto* rows = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&texture->At(0, y), rows + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->At(0, 0) = 0xFFFFFFFFu;
    return t;
  }();
  return white;
}

}  // namespace engine
