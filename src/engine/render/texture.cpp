#include "engine/render/texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0), id_(g_nextTextureId++) {}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->At(0, 0) = 0xFFFFFFFFu;
    return t;
  }();
  return white;
}

}  // namespace engine
