#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"

struct SDL_Surface;

namespace engine {

// Pixels in memory, 8-bit RGBA with straight alpha, rows top to bottom.
// Renderers upload a texture when they first draw it and again after its
// version changed.
class Texture : public Asset {
 public:
  Texture(int width, int height);
  // A PNG (or any format SDL_image reads). Null, with an error logged naming
  // the file, when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // The same from a file's bytes; `name` is for the error.
  static std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& name);
  // One white pixel, for untextured drawing.
  static const std::shared_ptr<Texture>& White();

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  // Each pixel as 0xAABBGGRR in memory order R, G, B, A.
  uint32_t& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Call after changing pixels.
  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Tells renderers apart from other textures even after this one is gone.
  uint64_t id() const { return id_; }

 private:
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, const std::string& name);

  int width_, height_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
