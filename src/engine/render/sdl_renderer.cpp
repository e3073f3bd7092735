#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "engine/log.h"
#include "engine/platform/system_allocations.h"
#include "engine/render/linear_stretch.h"
#include "engine/render/mip_ladder.h"
#include "engine/render/pixel_scale.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// SDL's software blending is fastest into this layout, from textures of the
// same layout: then a pixel that is clear or opaque costs next to nothing.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// Our pixels (0xAABBGGRR) in the frame's order (0xAARRGGBB).
void ToFrameOrder(std::span<uint32_t> pixels) {
  for (uint32_t& p : pixels) p = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

// Whether the current GL context is one of Mesa's processor rasterisers.
bool DrawsOnTheProcessor() {
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string renderer(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

// Whether the rect lies wholly within the texture's pixels.
bool Inside(const Texture& texture, const SDL_Rect& r) {
  return r.x >= 0 && r.y >= 0 && r.x + r.w <= texture.width() && r.y + r.h <= texture.height();
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, std::string& error) {
  SystemAllocationScope graphicsDriver;
  // The game paces its own frames, so no vsync; accelerated when the
  // machine has it, software otherwise.
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  // A GL driver that rasterises on the processor spreads each frame over
  // every core; SDL's own software drawing keeps to one and knows our fast
  // paths.
  if (r && DrawsOnTheProcessor()) {
    SDL_DestroyRenderer(r);
    r = nullptr;
    // Nor is the window's own surface then to be shown through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  auto renderer = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
  renderer->window_ = window;
  SDL_AddEventWatch(WatchWindow, renderer.get());
  return renderer;
}

int SdlRenderer::WatchWindow(void* renderer, SDL_Event* event) {
  auto* self = static_cast<SdlRenderer*>(renderer);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->window_)) {
    const Uint8 what = event->window.event;
    // The window system may have dropped what the window showed.
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED)
      self->redraw_ = true;
  }
  return 0;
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

Uint32 SdlRenderer::TextureFormat() const {
  return software_ ? kFrameFormat : Uint32{SDL_PIXELFORMAT_RGBA32};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
  if (window_) SDL_DelEventWatch(WatchWindow, this);
  DropScaledCopies([](const Scaled&) { return true; });
  for (auto& [id, upload] : cache_)
    if (upload.texture) SDL_DestroyTexture(upload.texture);
  if (windowCopy_) SDL_DestroyTexture(windowCopy_);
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
  asked_.clear = clear;
  asked_.width = Width(), asked_.height = Height();
  asked_.clip.reset();
  asked_.draws.clear();
  asked_.vertices.clear();
  asked_.indices.clear();
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) { asked_.clip = clip; }

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
  if (indices.empty()) return;
  asked_.vertices.insert(asked_.vertices.end(), vertices.begin(), vertices.end());
  asked_.indices.insert(asked_.indices.end(), indices.begin(), indices.end());
  asked_.draws.push_back({texture, texture ? texture->id() : 0, texture ? texture->version() : 0, asked_.clip,
                          asked_.vertices.size(), asked_.indices.size()});
}

bool SdlRenderer::Recorded::SameAs(const Recorded& other) const {
  static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices compare as bytes");
  return clear == other.clear && width == other.width && height == other.height && draws == other.draws &&
         indices == other.indices && vertices.size() == other.vertices.size() &&
         (vertices.empty() ||
          std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

void SdlRenderer::EndFrame() {
  if (frameFinished_ && !redraw_ && !damage_.AnyUnsettled() && asked_.SameAs(shown_)) {
    CountStillFrame();
    return;
  }
  if (redraw_ || wholeFrames_) damage_.Forget();
  redraw_ = false;
  Draw(asked_, ChangedRects(asked_));
  std::swap(asked_, shown_);
}

bool SdlRenderer::KeepsItsFrame() const { return software_ && frameFinished_; }

std::vector<PixelRect> SdlRenderer::ChangedRects(const Recorded& frame) {
  bounds_ = nullptr;
  if (!software_) return {{0, 0, frame.width, frame.height}};
  damage_.Begin(frame.width, frame.height, frame.clear);
  size_t vertex = 0, index = 0;
  for (const Recorded::Call& d : frame.draws) {
    damage_.Add(d.texture, d.clip, std::span(frame.vertices).subspan(vertex, d.vertexEnd - vertex),
                std::span(frame.indices).subspan(index, d.indexEnd - index));
    vertex = d.vertexEnd, index = d.indexEnd;
  }
  bounds_ = &damage_.Bounds();
  if (!KeepsItsFrame()) damage_.Forget();
  return damage_.Changed();
}

void SdlRenderer::CountStillFrame() {
  ++frame_;
  for (auto& [id, upload] : cache_)
    if (upload.lastFrame == frame_ - 1) upload.lastFrame = frame_;
  for (auto& [key, copy] : scaled_)
    if (copy.lastFrame == frame_ - 1) copy.lastFrame = frame_;
  EvictUnused();
}

void SdlRenderer::Draw(const Recorded& frame, const std::vector<PixelRect>& rects) {
  ++frame_, ++drawnFrames_;
  FindOpaqueCovers(frame);
  const bool whole = rects.size() == 1 && rects[0] == PixelRect{0, 0, frame.width, frame.height};
  if (whole || (window_ && !RestoreWindowFrame())) {
    DrawRegion(frame, std::nullopt);
    drawnPixels_ += int64_t(frame.width) * frame.height;
  } else {
    std::vector<bool> drawn(frame.draws.size(), false);
    for (const PixelRect& rect : rects) {
      DrawRegion(frame, rect);
      drawnPixels_ += int64_t(rect.width) * rect.height;
      for (size_t i = 0; i < frame.draws.size(); ++i)
        drawn[i] = drawn[i] || ((*bounds_)[i] && Intersect(*(*bounds_)[i], rect));
    }
    KeepUndrawnInUse(frame, drawn);
  }
  std::swap(sizesBefore_, sizesNow_);
  sizesNow_.clear();
  if (target_) {
    SDL_RenderFlush(renderer_);
  } else {
    // After the present the back buffer is undefined, so keep a copy for
    // snapshots and the next frame now.
    int w = Width(), h = Height();
    if (!windowFrame_ || windowFrame_->w != w || windowFrame_->h != h) {
      SDL_FreeSurface(windowFrame_);
      windowFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
      damage_.Forget();
    }
    if (!windowFrame_ || SDL_RenderReadPixels(renderer_, nullptr, kFrameFormat, windowFrame_->pixels,
                                              windowFrame_->pitch) != 0)
      damage_.Forget();
    SDL_RenderPresent(renderer_);
  }
  frameFinished_ = true;
  EvictUnused();
}

void SdlRenderer::DrawRegion(const Recorded& frame, const std::optional<PixelRect>& region) {
  region_ = region;
  ApplyClip(std::nullopt);
  pendingClear_ = frame.clear;
  size_t vertex = 0, index = 0;
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const Recorded::Call& d = frame.draws[i];
    // Measured, a drawing that touches no pixel (off the screen, or hidden
    // by its clip) is left out.
    const bool measured = bounds_ != nullptr;
    const std::optional<PixelRect> bounds = measured ? (*bounds_)[i] : std::nullopt;
    if (measured ? bounds && (!region || Intersect(*bounds, *region)) && !Hidden(i, region) : !region) {
      ApplyClip(d.clip);
      // A picture drawn at a nearby size is drawn again next frame at its
      // own once it holds it: the pixels it touched are not settled.
      const bool redraw = redraw_;
      redraw_ = rasterised_ = false;
      DrawNow(d.texture, std::span(frame.vertices).subspan(vertex, d.vertexEnd - vertex),
              std::span(frame.indices).subspan(index, d.indexEnd - index));
      if (rasterised_ && measured) damage_.KeepWhole(i);
      if (redraw_ && bounds) {
        if (const auto unsettled = region ? Intersect(*bounds, *region) : bounds)
          damage_.Unsettle(*unsettled);
        redraw_ = false;
      }
      redraw_ = redraw_ || redraw;
    }
    vertex = d.vertexEnd, index = d.indexEnd;
  }
  ClearIfPending();
  region_.reset();
}

void SdlRenderer::KeepUndrawnInUse(const Recorded& frame, const std::vector<bool>& drawn) {
  std::vector<uint64_t> undrawnIds, drawnIds;
  for (size_t i = 0; i < frame.draws.size(); ++i)
    if ((*bounds_)[i] && frame.draws[i].texture)
      (drawn[i] ? drawnIds : undrawnIds).push_back(frame.draws[i].id);
  std::sort(undrawnIds.begin(), undrawnIds.end());
  std::sort(drawnIds.begin(), drawnIds.end());
  auto in = [](const std::vector<uint64_t>& ids, uint64_t id) {
    return std::binary_search(ids.begin(), ids.end(), id);
  };
  for (auto& [id, upload] : cache_)
    if (in(undrawnIds, id)) upload.lastFrame = frame_;
  // A texture also drawn this frame (a font, a sheet) made its own sizes
  // and copies: those of its pictures left as they were cannot be told from
  // those of pictures that changed, so none is carried over.
  auto onlyUndrawn = [&](uint64_t id) { return in(undrawnIds, id) && !in(drawnIds, id); };
  for (auto& [key, copy] : scaled_)
    if (copy.lastFrame == frame_ - 1 && onlyUndrawn(key.id)) copy.lastFrame = frame_;
  for (const auto& [key, frames] : sizesBefore_)
    if (onlyUndrawn(key.id)) sizesNow_.emplace(key, frames + 1);
}

bool SdlRenderer::RestoreWindowFrame() {
  if (!windowFrame_ || windowFrame_->w != Width() || windowFrame_->h != Height()) return false;
  if (!windowCopy_) {
    SystemAllocationScope driver;
    windowCopy_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_STREAMING, windowFrame_->w,
                                    windowFrame_->h);
    if (!windowCopy_) return false;
    SDL_SetTextureBlendMode(windowCopy_, SDL_BLENDMODE_NONE);
  }
  int w = 0, h = 0;
  SDL_QueryTexture(windowCopy_, nullptr, nullptr, &w, &h);
  if (w != windowFrame_->w || h != windowFrame_->h) {
    SDL_DestroyTexture(windowCopy_);
    windowCopy_ = nullptr;
    return RestoreWindowFrame();
  }
  ApplyClip(std::nullopt);
  return SDL_UpdateTexture(windowCopy_, nullptr, windowFrame_->pixels, windowFrame_->pitch) == 0 &&
         SDL_RenderCopy(renderer_, windowCopy_, nullptr, nullptr) == 0;
}

// The clear waits for the frame's first drawing: a first picture that
// covers the whole frame opaquely (a backdrop) makes it needless, and a
// full-frame pass is what software drawing spends most of its time on.
void SdlRenderer::ClearIfPending() {
  if (!pendingClear_) return;
  const SDL_Color c = ToSdl(*pendingClear_);
  pendingClear_.reset();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (!region_) {
    // SDL clears the whole target, whatever the clip.
    SDL_RenderClear(renderer_);
    return;
  }
  const SDL_Rect r{region_->x, region_->y, region_->width, region_->height};
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
  const SDL_Rect clip = clip_ ? SDL_Rect{clip_->x, clip_->y, clip_->width, clip_->height} : r;
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::Fill(const SDL_FRect& rect, SDL_Color c) {
  if (c.a == 255) SkipClearUnder(rect);
  ClearIfPending();
  if (target_ && c.a < 255) {
    // Off-screen, a see-through fill is blended here: SDL's blended fill
    // takes each channel of each pixel apart.
    const PixelRect frame{0, 0, target_->w, target_->h};
    const std::optional<PixelRect> clipped =
        Intersect({int(rect.x), int(rect.y), int(rect.w), int(rect.h)}, clip_.value_or(frame));
    const std::optional<PixelRect> shown = clipped ? Intersect(*clipped, frame) : std::nullopt;
    if (!shown || c.a == 0) return;
    SDL_RenderFlush(renderer_);
    BlendFill(static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, *shown, c.r, c.g, c.b, c.a);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::SkipClearUnder(const SDL_FRect& opaque) {
  if (!pendingClear_) return;
  const PixelRect frame{0, 0, Width(), Height()};
  const PixelRect area = region_.value_or(frame);
  // Cut to a clip of its own, the drawing leaves some of the area cleared.
  if (clip_.value_or(frame) != area) return;
  if (opaque.x <= float(area.x) && opaque.y <= float(area.y) &&
      opaque.x + opaque.w >= float(area.x + area.width) && opaque.y + opaque.h >= float(area.y + area.height))
    pendingClear_.reset();
}

void SdlRenderer::ApplyClip(const std::optional<PixelRect>& asked) {
  std::optional<PixelRect> clip = asked;
  // Cut to the region drawn; a zero-area clip when they share nothing.
  if (region_) clip = asked ? Intersect(*asked, *region_).value_or(PixelRect{}) : *region_;
  clippedAway_ = clip && (clip->width <= 0 || clip->height <= 0);
  clip_.reset();
  if (!clip || clippedAway_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  clip_ = clip;
  SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlRenderer::Uploaded(const Texture& texture) {
  auto [it, created] = cache_.try_emplace(texture.id(), Upload{nullptr, 0, frame_});
  Upload& u = it->second;
  u.lastFrame = frame_;
  // A GL driver keeps some of what a texture costs it past the process's end.
  SystemAllocationScope driver;
  if (created) {
    u.texture = SDL_CreateTexture(renderer_, TextureFormat(), SDL_TEXTUREACCESS_STATIC, texture.width(),
                                  texture.height());
    if (!u.texture) {
      Log::Error("Could not upload a " + std::to_string(texture.width()) + "x" +
                 std::to_string(texture.height()) + " texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
  }
  if (u.texture && u.version != texture.version()) {
    const uint32_t* pixels = texture.Pixels();
    if (software_) {
      converted_.assign(pixels, pixels + static_cast<size_t>(texture.width()) * texture.height());
      ToFrameOrder(converted_);
      pixels = converted_.data();
    }
    SDL_UpdateTexture(u.texture, nullptr, pixels, texture.width() * 4);
    u.version = texture.version();
    ++uploads_;
  }
  return u.texture;
}

namespace {

std::optional<UprightQuad> AsUprightQuad(std::span<const Vertex> vertices, std::span<const int> six) {
  // Two triangles (a, b, c) and (a, c, d) sharing a diagonal.
  if (six[3] != six[0] || six[4] != six[2]) return std::nullopt;
  const Vertex* corner[4] = {&vertices[six[0]], &vertices[six[1]], &vertices[six[2]], &vertices[six[5]]};
  float x0 = corner[0]->position.x, x1 = x0, y0 = corner[0]->position.y, y1 = y0;
  for (const Vertex* v : corner) {
    if (!(v->color == corner[0]->color)) return std::nullopt;
    x0 = std::min(x0, v->position.x), x1 = std::max(x1, v->position.x);
    y0 = std::min(y0, v->position.y), y1 = std::max(y1, v->position.y);
  }
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return std::nullopt;
  UprightQuad q{{x0, y0, x1 - x0, y1 - y0}, 0, 0, 0, 0, corner[0]->color};
  bool left = false, right = false, top = false, bottom = false;
  for (const Vertex* v : corner) {
    bool atLeft = v->position.x == x0, atRight = v->position.x == x1;
    bool atTop = v->position.y == y0, atBottom = v->position.y == y1;
    if (atLeft == atRight || atTop == atBottom) return std::nullopt;  // not a corner of the box
    float& u = atLeft ? q.u0 : q.u1;
    float& w = atTop ? q.v0 : q.v1;
    bool& seenU = atLeft ? left : right;
    bool& seenV = atTop ? top : bottom;
    if ((seenU && u != v->uv.x) || (seenV && w != v->uv.y)) return std::nullopt;
    u = v->uv.x, w = v->uv.y, seenU = seenV = true;
  }
  return q;
}

}  // namespace

void SdlRenderer::DrawNow(const Texture* texture, std::span<const Vertex> vertices,
                          std::span<const int> indices) {
  if (clippedAway_) return;
  SDL_Texture* t = nullptr;
  if (texture && !(t = Uploaded(*texture))) return;
  vertices_.clear();
  for (const Vertex& v : vertices)
    vertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});

  // Upright quads take the fast path; the triangles between them go to the
  // rasteriser in runs, so the drawing order stays as given.
  size_t runStart = 0;
  auto flushRun = [&](size_t end) {
    if (end <= runStart) return;
    ClearIfPending();
    // Plain colour blends as the draw colour does, which the fills change.
    if (!t) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    rasterised_ = true;
    SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data() + runStart, static_cast<int>(end - runStart));
  };
  quads_.clear();
  for (size_t i = 0; i + 6 <= indices.size(); i += 6)
    quads_.push_back(AsUprightQuad(vertices, indices.subspan(i, 6)));
  for (size_t i = 0; i < quads_.size(); ++i) {
    if (!quads_[i]) continue;
    flushRun(i * 6);
    runStart = i * 6 + 6;
    DrawUprightQuad(t, texture, *quads_[i], MeetsNone(i));
  }
  flushRun(indices.size());
}

namespace {

// Whether two rects share a stretch of an edge, as the slices of a panel do.
bool Meet(const SDL_FRect& a, const SDL_FRect& b) {
  constexpr float kNear = 0.5f;
  auto near = [](float p, float q) { return std::abs(p - q) <= kNear; };
  const bool acrossY = a.y < b.y + b.h - kNear && b.y < a.y + a.h - kNear;
  const bool acrossX = a.x < b.x + b.w - kNear && b.x < a.x + a.w - kNear;
  return (acrossY && (near(a.x + a.w, b.x) || near(b.x + b.w, a.x))) ||
         (acrossX && (near(a.y + a.h, b.y) || near(b.y + b.h, a.y)));
}

}  // namespace

bool SdlRenderer::MeetsNone(size_t i) const {
  // Many quads in one drawing (a text) are taken to meet, rather than
  // compared pair by pair.
  constexpr size_t kMostCompared = 64;
  if (quads_.size() > kMostCompared) return false;
  for (size_t j = 0; j < quads_.size(); ++j)
    if (j != i && quads_[j] && Meet(quads_[i]->dst, quads_[j]->dst)) return false;
  return true;
}

// The quad's edges rounded to whole pixels. The renderer cuts a rect to whole
// pixels from its corner and its size apart, so two quads that share an
// edge at a fraction (the slices of a scaled panel) could leave a gap.
static SDL_FRect SnappedToPixels(const SDL_FRect& r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

void SdlRenderer::FindOpaqueCovers(const Recorded& frame) {
  covers_.clear();
  if (!bounds_) return;
  size_t vertex = 0, index = 0;
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const Recorded::Call& d = frame.draws[i];
    if (d.indexEnd - index == 6 && (*bounds_)[i])
      if (const auto cover =
              OpaqueCover(d.texture, std::span(frame.vertices).subspan(vertex, d.vertexEnd - vertex),
                          std::span(frame.indices).subspan(index, 6)))
        if (const auto within = Intersect(*cover, *(*bounds_)[i])) covers_.push_back({i, *within});
    vertex = d.vertexEnd, index = d.indexEnd;
  }
}

std::optional<PixelRect> SdlRenderer::OpaqueCover(const Texture* texture, std::span<const Vertex> vertices,
                                                  std::span<const int> six) {
  const std::optional<UprightQuad> quad = AsUprightQuad(vertices, six);
  if (!quad || ToSdl(quad->color).a != 255) return std::nullopt;
  const SDL_FRect dst = SnappedToPixels(quad->dst);
  PixelRect cover{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  if (!texture) return cover;
  // An upload SDL refused is not drawn.
  if (const auto upload = cache_.find(texture->id()); upload != cache_.end() && !upload->second.texture)
    return std::nullopt;
  const SDL_Rect src = SourceRect(*texture, *quad);
  if (src.w <= 0 || src.h <= 0 || !CoverageOf(*texture, src).opaque) return std::nullopt;
  // Drawn from a copy at a nearby size, centred, it may leave a few pixels
  // of its rect on each side: steps are at most 8 pixels.
  if (quad->u0 > quad->u1 || quad->v0 > quad->v1 || cover.width != src.w || cover.height != src.h) {
    constexpr int kInset = 4;
    cover = {cover.x + kInset, cover.y + kInset, cover.width - 2 * kInset, cover.height - 2 * kInset};
    if (cover.width <= 0 || cover.height <= 0) return std::nullopt;
  }
  return cover;
}

bool SdlRenderer::Hidden(size_t drawing, const std::optional<PixelRect>& region) const {
  const PixelRect& bounds = *(*bounds_)[drawing];
  const std::optional<PixelRect> shown = region ? Intersect(bounds, *region) : bounds;
  if (!shown) return true;
  for (auto c = covers_.rbegin(); c != covers_.rend() && c->drawing > drawing; ++c)
    if (Intersect(*shown, c->rect) == shown) return true;
  return false;
}

SDL_Rect SdlRenderer::SourceRect(const Texture& texture, const UprightQuad& q) {
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  float sx0 = std::min(q.u0, q.u1) * w, sx1 = std::max(q.u0, q.u1) * w;
  float sy0 = std::min(q.v0, q.v1) * h, sy1 = std::max(q.v0, q.v1) * h;
  return {static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
          static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
}

void SdlRenderer::DrawUprightQuad(SDL_Texture* t, const Texture* texture, const UprightQuad& quad,
                                  bool alone) {
  UprightQuad q = quad;
  q.dst = SnappedToPixels(quad.dst);
  if (q.dst.w <= 0 || q.dst.h <= 0) return;
  SDL_Color c = ToSdl(q.color);
  if (!t) {
    // An opaque fill needs no blending, and the software renderer's plain
    // fill is many times faster than its blended one.
    Fill(q.dst, c);
    return;
  }
  SDL_Rect src = SourceRect(*texture, q);
  if (src.w <= 0 || src.h <= 0) return;
  // The middle of a sliced panel is one colour: a fill draws it far faster
  // than a stretched copy. Opaque pictures copy faster without blending.
  const Coverage& cover = CoverageOf(*texture, src);
  if (cover.uniform) {
    uint32_t p = *cover.uniform;
    auto mul = [](uint32_t channel, uint8_t by) { return static_cast<uint8_t>((channel * by + 127) / 255); };
    Fill(q.dst, {mul(p & 0xFF, c.r), mul(p >> 8 & 0xFF, c.g), mul(p >> 16 & 0xFF, c.b), mul(p >> 24, c.a)});
    return;
  }
  int flip = (q.u0 > q.u1 ? SDL_FLIP_HORIZONTAL : 0) | (q.v0 > q.v1 ? SDL_FLIP_VERTICAL : 0);
  const int width = static_cast<int>(q.dst.w), height = static_cast<int>(q.dst.h);
  const bool resized = flip || width != src.w || height != src.h;
  // Off-screen, an uncoloured picture goes straight onto the frame.
  const bool direct = target_ && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  // A picture whose size keeps changing (a camera move, a tween, a bobbing
  // hero) reuses a copy at a step of its size, or nearly every frame would
  // scale anew: a lone one is drawn at the copy's size, centred; the slices
  // of a panel, which must meet, are stretched from it to their own. One
  // kept at a size for a few frames gets its own copy.
  const bool steadySize = software_ && resized && SteadyAtThisSize(*texture, src, width, height, flip);
  const Scaled* copy = nullptr;
  const SDL_Rect picture = src;
  const int pictureFlip = flip;
  bool stepped = false;
  // Off-screen, a lone tinted picture is scaled straight into the copy it
  // is tinted from on the way.
  const uint64_t form = target_ && !direct && alone ? kTintedWhenBlitted : kUntinted;
  if (direct || (software_ && resized)) {
    copy = ScaledCopy(*texture, src, width, height, flip, direct, false, form);
    // An opaque one needs no blending: stretched straight onto the frame,
    // it keeps its exact size without a copy that would serve one frame.
    if (!copy && direct && alone && resized && !flip && cover.opaque && !steadySize &&
        StretchOntoFrame(*texture, src, {int(q.dst.x), int(q.dst.y), width, height})) {
      redraw_ = true;
      return;
    }
    if (!copy && resized && !steadySize) {
      copy = ScaledCopy(*texture, src, SizeStep(width), SizeStep(height), flip, direct && alone, true, form);
      stepped = copy != nullptr;
    }
    if (!copy) copy = ScaledCopy(*texture, src, width, height, flip, direct, true, form);
  }
  // Drawn the same next frames, the picture gets its own copy once steady.
  if (stepped) redraw_ = true;
  if (copy) {
    const SDL_Rect at{static_cast<int>(q.dst.x) + (width - copy->width) / 2,
                      static_cast<int>(q.dst.y) + (height - copy->height) / 2, copy->width, copy->height};
    if (copy->plain) {
      if (cover.opaque) SkipClearUnder({float(at.x), float(at.y), float(at.w), float(at.h)});
      BlitOntoFrame(*copy, at.x, at.y);
      return;
    }
    if (copy->tinted && TintOntoFrame(*texture, picture, at.w, at.h, flip, c, {at.x, at.y})) return;
    t = copy->texture;
    src = {0, 0, at.w, at.h};
    if (alone) q.dst = {float(at.x), float(at.y), float(at.w), float(at.h)};
    flip = 0;
  }
  if (target_ && !direct && !flip && int(q.dst.w) == src.w && int(q.dst.h) == src.h &&
      TintOntoFrame(*texture, picture, src.w, src.h, pictureFlip, c, {int(q.dst.x), int(q.dst.y)}))
    return;
  const bool opaque = c.a == 255 && cover.opaque;
  ClearIfPending();
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  // The plain copy has the software renderer's fast path; the flipping one
  // goes through a temporary surface.
  if (flip)
    SDL_RenderCopyExF(renderer_, t, &src, &q.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopyF(renderer_, t, &src, &q.dst);
  // Triangles carry their colour in the vertices; the texture stays neutral for them.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

const SdlRenderer::Scaled* SdlRenderer::ScaledCopy(const Texture& texture, const SDL_Rect& r, int width,
                                                   int height, int flip, bool byHand, bool make,
                                                   uint64_t tint) {
  // Larger than any screen: not worth keeping.
  constexpr int64_t kMaxCopyPixels = 4096 * 4096;
  const ScaledKey key{texture.id(), texture.version(), r.x, r.y, r.w, r.h, width, height, flip, byHand, tint};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  if (!make) return nullptr;
  if (!Inside(texture, r) || int64_t(width) * height > kMaxCopyPixels) return nullptr;
  const std::vector<uint32_t> pixels = CopyPixels(texture, r, width, height, flip);
  Scaled copy{nullptr, nullptr, width, height, frame_, int64_t(width) * height};
  if (tint == kTintedWhenBlitted) {
    copy.tinted = std::make_shared<const RunCodedPicture>(RunCodedPicture::Untinted(pixels, width, height));
    copy.pixels = copy.tinted->StoredPixels();
  } else if (tint != kUntinted) {
    copy.tinted = std::make_shared<const RunCodedPicture>(RunCodedPicture::Tinted(
        pixels, width, height, tint & 0xFF, tint >> 8 & 0xFF, tint >> 16 & 0xFF, tint >> 24 & 0xFF));
    copy.pixels = copy.tinted->StoredPixels();
  } else if (byHand) {
    // Run-length coding skips the clear runs and copies the opaque ones.
    copy.plain = std::make_shared<const RunCodedPicture>(RunCodedPicture::Untinted(pixels, width, height));
    copy.pixels = copy.plain->StoredPixels();
  } else {
    SystemAllocationScope driver;
    copy.texture = SDL_CreateTexture(renderer_, TextureFormat(), SDL_TEXTUREACCESS_STATIC, width, height);
    if (!copy.texture) return nullptr;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeLinear);
    SDL_UpdateTexture(copy.texture, nullptr, pixels.data(), width * 4);
  }
  const Scaled* kept = &scaled_.emplace(key, std::move(copy)).first->second;
  scaledPixels_ += kept->pixels;
  // Over budget, the copies drawn longest ago go first; never one of this frame.
  while (scaledPixels_ > kMaxScaledPixels) {
    int64_t oldest = frame_;
    for (const auto& [k, c] : scaled_) oldest = std::min(oldest, c.lastFrame);
    if (oldest == frame_) break;
    DropScaledCopies([&](const Scaled& c) { return c.lastFrame == oldest; });
  }
  return kept;
}

std::vector<uint32_t> SdlRenderer::CopyPixels(const Texture& texture, const SDL_Rect& r, int width,
                                              int height, int flip) {
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(width) * size_t(height));
  if (!flip && width == r.w && height == r.h) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint32_t* row = texture.Pixels() + size_t(y) * size_t(texture.width()) + size_t(r.x);
      pixels.insert(pixels.end(), row, row + r.w);
    }
    ToFrameOrder(pixels);
    return pixels;
  }
  pixels.resize(size_t(width) * size_t(height));
  const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  // Far below its picture, a copy is scaled from the nearest halving; a
  // ladder for a copy near the picture's size would cost more than it saves.
  if (width * 2 <= r.w && height * 2 <= r.h) {
    ScalePixels(LadderOf(texture, r).Nearest(width, height), pixels, width, height, flipX, flipY);
  } else {
    ScalePixels({texture.Pixels(), texture.width(), r.x, r.y, r.w, r.h}, pixels, width, height, flipX, flipY);
    ToFrameOrder(pixels);
  }
  return pixels;
}

const MipLadder& SdlRenderer::LadderOf(const Texture& texture, const SDL_Rect& r) {
  const MipLadderCache::Key key{texture.id(), texture.version(), r.x, r.y, r.w, r.h};
  return ladders_.Get(key, frame_, [&] { return MipLadder(CopyPixels(texture, r, r.w, r.h, 0), r.w, r.h); });
}

bool SdlRenderer::StretchOntoFrame(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst) {
  if (!Inside(texture, src)) return false;
  const SDL_Rect frame{0, 0, target_->w, target_->h};
  SDL_Rect shown;
  if (!SDL_IntersectRect(&dst, &frame, &shown)) return true;
  const SDL_Rect clip = clip_ ? SDL_Rect{clip_->x, clip_->y, clip_->width, clip_->height} : frame;
  if (!SDL_IntersectRect(&shown, &clip, &shown)) return true;
  SkipClearUnder({float(shown.x), float(shown.y), float(shown.w), float(shown.h)});
  ClearIfPending();
  // The level's whole pixels under the part shown: a picture reaching past
  // the frame is cut within a pixel of where it would be.
  const PixelRectView level = LadderOf(texture, src).Nearest(dst.w, dst.h);
  const double across = double(level.width) / dst.w, down = double(level.height) / dst.h;
  const int x0 = int(std::floor((shown.x - dst.x) * across)), y0 = int(std::floor((shown.y - dst.y) * down));
  const int x1 = std::min(level.width, int(std::ceil((shown.x + shown.w - dst.x) * across)));
  const int y1 = std::min(level.height, int(std::ceil((shown.y + shown.h - dst.y) * down)));
  SDL_RenderFlush(renderer_);
  StretchLinear(level.pixels, level.pitch, {x0, y0, x1 - x0, y1 - y0},
                static_cast<uint32_t*>(target_->pixels), target_->pitch / 4,
                {shown.x, shown.y, shown.w, shown.h});
  return true;
}

void SdlRenderer::BlitOntoFrame(const Scaled& copy, int x, int y) {
  ClearIfPending();
  // What SDL has queued lies under this picture.
  SDL_RenderFlush(renderer_);
  const PixelRect frame{0, 0, target_->w, target_->h};
  const std::optional<PixelRect> clip = clip_ ? Intersect(*clip_, frame) : frame;
  if (!clip) return;
  copy.plain->BlitUntintedOnto(static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, x, y, *clip);
}

bool SdlRenderer::TintOntoFrame(const Texture& texture, const SDL_Rect& rect, int width, int height, int flip,
                                SDL_Color c, SDL_Point at) {
  const uint32_t tint = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  // A tint that changes every frame (a flash, a fade) is not worth a copy.
  const bool steady = SteadyAtThisSize(texture, rect, width, height, flip, tint);
  const Scaled* copy = ScaledCopy(texture, rect, width, height, flip, false, steady, tint);
  const bool live = !copy;
  if (live) copy = ScaledCopy(texture, rect, width, height, flip, false, true, kTintedWhenBlitted);
  if (!copy) return false;
  const PixelRect frame{0, 0, target_->w, target_->h};
  const std::optional<PixelRect> shown = clip_ ? Intersect(*clip_, frame) : frame;
  if (!shown) return true;
  ClearIfPending();
  SDL_RenderFlush(renderer_);
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  if (live)
    copy->tinted->BlitTintedOnto(pixels, target_->pitch / 4, at.x, at.y, *shown, c.r, c.g, c.b, c.a);
  else
    copy->tinted->BlitOnto(pixels, target_->pitch / 4, at.x, at.y, *shown);
  return true;
}

bool SdlRenderer::SteadyAtThisSize(const Texture& texture, const SDL_Rect& r, int width, int height, int flip,
                                   uint64_t tint) {
  const ScaledKey key{texture.id(), texture.version(), r.x, r.y, r.w, r.h, width, height, flip, false, tint};
  const auto before = sizesBefore_.find(key);
  const int frames = before == sizesBefore_.end() ? 1 : before->second + 1;
  return sizesNow_.emplace(key, frames).first->second >= kSteadyFrames;
}

int SdlRenderer::SizeStep(int size) {
  // Steps of about 3 %, at most 8 pixels: half a step off cannot be seen on
  // a moving picture, and a large one is not shifted by more than 4 pixels.
  const int step = std::clamp(int(std::lround(size * 0.03)), 1, 8);
  return std::max(step, (size + step / 2) / step * step);
}

size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  // Mixed a word at a time (the multiplier of a 64-bit golden-ratio hash).
  uint64_t h = k.id;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15u, h ^= h >> 29; };
  mix(k.version);
  mix(uint64_t(uint32_t(k.x)) << 32 | uint32_t(k.y));
  mix(uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h));
  mix(uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height));
  mix(uint64_t(uint32_t(k.flip)) << 1 | uint64_t(k.byHand));
  mix(k.tint);
  return size_t(h);
}

template <class Pred>
void SdlRenderer::DropScaledCopies(Pred drop) {
  std::erase_if(scaled_, [&](const auto& entry) {
    if (!drop(entry.second)) return false;
    scaledPixels_ -= entry.second.pixels;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

const SdlRenderer::Coverage& SdlRenderer::CoverageOf(const Texture& texture, const SDL_Rect& r) {
  CoverageKey key{texture.id(), texture.version(), r.x, r.y, r.w, r.h};
  if (auto it = coverage_.find(key); it != coverage_.end()) return it->second;
  if (coverage_.size() > kMaxCoverageEntries) coverage_.clear();
  Coverage c;
  if (Inside(texture, r)) {
    const uint32_t first = texture.At(r.x, r.y);
    bool same = true;
    c.opaque = true;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        uint32_t p = texture.At(x, y);
        c.opaque = c.opaque && (p >> 24) == 0xFF;
        same = same && p == first;
      }
    if (same) c.uniform = first;
  }
  return coverage_.emplace(key, c).first->second;
}

void SdlRenderer::EvictUnused() {
  ladders_.DropUnused(frame_);
  // Hundreds of copies are kept: swept now and then, not every frame.
  if (frame_ % kScaledCopySweepFrames == 0)
    DropScaledCopies([&](const Scaled& copy) { return frame_ - copy.lastFrame >= kScaledCopyFrames; });
  std::erase_if(cache_, [&](const auto& entry) {
    const Upload& u = entry.second;
    if (frame_ - u.lastFrame < kFramesUntilEvicted) return false;
    if (u.texture) SDL_DestroyTexture(u.texture);
    return true;
  });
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
