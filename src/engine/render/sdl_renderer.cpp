#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "engine/platform/system_allocations.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// SDL's software blending is fastest into this layout.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, std::string& error) {
  SystemAllocationScope graphicsDriver;
  // The game paces its own frames, so no vsync; accelerated when the
  // machine has it, software otherwise.
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    Log::Error("Could not create an off-screen renderer of " + std::to_string(width) + "x" +
               std::to_string(height) + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, upload] : cache_)
    if (upload.texture) SDL_DestroyTexture(upload.texture);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(windowFrame_);
  SDL_FreeSurface(target_);
}

int SdlRenderer::Width() const {
  int w = 0;
  SDL_GetRendererOutputSize(renderer_, &w, nullptr);
  return w;
}

int SdlRenderer::Height() const {
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &h);
  return h;
}

void SdlRenderer::BeginFrame(Color clear) {
  ++frame_;
  SetClip(std::nullopt);
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
  clippedAway_ = clip && (clip->width <= 0 || clip->height <= 0);
  if (!clip || clippedAway_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlRenderer::Uploaded(const Texture& texture) {
  auto [it, created] = cache_.try_emplace(texture.id(), Upload{nullptr, 0, frame_});
  Upload& u = it->second;
  u.lastFrame = frame_;
  if (created) {
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  texture.width(), texture.height());
    if (!u.texture) {
      Log::Error("Could not upload a " + std::to_string(texture.width()) + "x" +
                 std::to_string(texture.height()) + " texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
  }
  if (u.texture && u.version != texture.version()) {
    SDL_UpdateTexture(u.texture, nullptr, texture.Pixels(), texture.width() * 4);
    u.version = texture.version();
    ++uploads_;
  }
  return u.texture;
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
  if (clippedAway_ || indices.empty()) return;
  SDL_Texture* t = nullptr;
  if (texture && !(t = Uploaded(*texture))) return;
  vertices_.clear();
  for (const Vertex& v : vertices)
    vertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
  SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderer::EvictUnused() {
  std::erase_if(cache_, [&](const auto& entry) {
    const Upload& u = entry.second;
    if (frame_ - u.lastFrame < kFramesUntilEvicted) return false;
    if (u.texture) SDL_DestroyTexture(u.texture);
    return true;
  });
}

void SdlRenderer::EndFrame() {
  if (target_) {
    SDL_RenderFlush(renderer_);
  } else {
    // After the present the back buffer is undefined, so keep a copy for
    // snapshots now.
    int w = Width(), h = Height();
    if (!windowFrame_ || windowFrame_->w != w || windowFrame_->h != h) {
      SDL_FreeSurface(windowFrame_);
      windowFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
    }
    if (windowFrame_)
      SDL_RenderReadPixels(renderer_, nullptr, kFrameFormat, windowFrame_->pixels, windowFrame_->pitch);
    SDL_RenderPresent(renderer_);
  }
  frameFinished_ = true;
  EvictUnused();
}

const SDL_Surface* SdlRenderer::FinishedFrame() const {
  if (!frameFinished_) return nullptr;
  return target_ ? target_ : windowFrame_;
}

uint32_t SdlRenderer::PixelAt(int x, int y) const {
  const SDL_Surface* s = FinishedFrame();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  Uint32 p;
  std::memcpy(&p, static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
  return r | g << 8 | b << 16 | static_cast<uint32_t>(a) << 24;
}

bool SdlRenderer::SaveSnapshot(const std::string& path) {
  const SDL_Surface* frame = FinishedFrame();
  if (!frame) {
    Log::Error("Could not write the snapshot " + path + ": no frame has been drawn");
    return false;
  }
  // Written aside and renamed, so a reader never sees half a file.
  std::string temp = path + ".partial";
  if (IMG_SavePNG(const_cast<SDL_Surface*>(frame), temp.c_str()) != 0) {
    Log::Error("Could not write the snapshot " + path + ": " + IMG_GetError());
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Could not write the snapshot " + path + ": " + std::strerror(errno));
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
