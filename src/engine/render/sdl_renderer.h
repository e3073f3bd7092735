#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include "engine/render/damage_tracker.h"
#include "engine/render/mip_ladder.h"
#include "engine/render/renderer.h"
#include "engine/render/run_coded_picture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

// An upright rectangle of one colour whose texture coordinates follow x and
// y alone: what nearly every interface quad is. The software renderer fills
// or blits these many times faster than it rasterises triangles.
struct UprightQuad {
  SDL_FRect dst;
  float u0, v0, u1, v1;  // at the left/top and right/bottom edges
  Color color;
};

// Draws with SDL's 2D renderer, into a window or into pixels in memory.
// Textures are uploaded when first drawn and again when their version
// changes; an uploaded copy not drawn for a while is dropped. What a frame
// asks for is kept until its end, and a frame that asks for just what the
// last one drew is not drawn again: a still screen costs next to nothing.
// Where the frame's pixels are kept (off-screen, and the software window's
// copy), only the parts of the screen whose drawings changed are drawn
// again, with the drawings that meet them.
class SdlRenderer final : public Renderer {
 public:
  // An upload is dropped after this many frames without being drawn.
  static constexpr int64_t kFramesUntilEvicted = 300;

  // Null, with the reason in `error`, when SDL cannot make a renderer for it.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, std::string& error);
  // Software rendering into memory: the same pixels on every machine. Null,
  // with an error logged, when SDL refuses the size.
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int Width() const override;
  int Height() const override;
  void BeginFrame(Color clear) override;
  void SetClip(const std::optional<PixelRect>& clip) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
  void EndFrame() override;
  bool SaveSnapshot(const std::string& path) override;
  int UploadCount() const override { return uploads_; }

  // A pixel of the last finished frame, from the top left, as 0xAABBGGRR
  // like Texture::At; 0 outside the frame or before the first one.
  uint32_t PixelAt(int x, int y) const;
  size_t CachedTextureCount() const { return cache_.size(); }
  // Copies of pictures at the sizes they were drawn at, kept for reuse.
  size_t ScaledCopyCount() const { return scaled_.size(); }
  // Frames drawn since the renderer began, leaving out those that asked
  // for what was already there.
  int64_t DrawnFrameCount() const { return drawnFrames_; }
  // Pixels drawn since the renderer began: a frame drawn in part counts the
  // parts.
  int64_t DrawnPixelCount() const { return drawnPixels_; }
  // Every frame drawn whole, as a reference the partial drawing is held to.
  void DrawWholeFrames(bool whole) { wholeFrames_ = whole; }

 private:
  struct Upload {
    SDL_Texture* texture;  // null when SDL refused it; then it is not drawn
    uint64_t version;
    int64_t lastFrame;
  };

  // A frame's drawing as asked for; drawn at its end, unless it is what
  // the last frame drew.
  struct Recorded {
    struct Call {
      const Texture* texture;
      uint64_t id, version;
      std::optional<PixelRect> clip;
      size_t vertexEnd, indexEnd;
      friend bool operator==(const Call& a, const Call& b) {
        return a.id == b.id && a.version == b.version && a.clip == b.clip && a.vertexEnd == b.vertexEnd &&
               a.indexEnd == b.indexEnd;
      }
    };
    Color clear;
    int width = 0, height = 0;
    std::optional<PixelRect> clip;  // for the next draw
    std::vector<Call> draws;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool SameAs(const Recorded& other) const;
  };

  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
  // The rects of the screen to draw: the whole screen unless the last frame's
  // pixels are kept; then those whose drawings changed, none when nothing did.
  std::vector<PixelRect> ChangedRects(const Recorded& frame);
  bool KeepsItsFrame() const;
  void Draw(const Recorded& frame, const std::vector<PixelRect>& rects);
  // The frame's drawings that meet the region, cut to it; all of them when
  // there is none.
  void DrawRegion(const Recorded& frame, const std::optional<PixelRect>& region);
  // The upright opaque drawings of the frame (at full alpha, of opaque
  // pixels) with the rect each paints over wholly; a drawing that lies
  // under one of them, in all the screen being drawn, is left out.
  struct Cover {
    size_t drawing;
    PixelRect rect;
  };
  std::vector<Cover> covers_;
  void FindOpaqueCovers(const Recorded& frame);
  std::optional<PixelRect> OpaqueCover(const Texture* texture, std::span<const Vertex> vertices,
                                       std::span<const int> six);
  bool Hidden(size_t drawing, const std::optional<PixelRect>& region) const;
  // The uploads and copies of drawings left out of a partial frame are kept
  // as if drawn: they are on the screen still.
  void KeepUndrawnInUse(const Recorded& frame, const std::vector<bool>& drawn);
  // A window's back buffer is undefined after the present: the kept copy goes
  // back before a frame is drawn in part.
  bool RestoreWindowFrame();
  void DrawNow(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
  void ApplyClip(const std::optional<PixelRect>& clip);
  // A frame not drawn again still counts, and keeps what it shows.
  void CountStillFrame();
  static int WatchWindow(void* renderer, SDL_Event* event);
  SDL_Texture* Uploaded(const Texture& texture);
  // The upright quads of the drawing being drawn, null for other triangles.
  std::vector<std::optional<UprightQuad>> quads_;
  // Whether no other quad of the drawing shares an edge with quad i.
  bool MeetsNone(size_t i) const;
  // The texture's pixels under the quad.
  static SDL_Rect SourceRect(const Texture& texture, const UprightQuad& quad);
  // `alone` when no slice of the same drawing meets the quad.
  void DrawUprightQuad(SDL_Texture* t, const Texture* texture, const UprightQuad& quad, bool alone);
  // What a rect of a texture holds: all opaque, all one pixel value.
  // Remembered per texture version and rect.
  struct Coverage {
    bool opaque = false;
    std::optional<uint32_t> uniform;
  };
  const Coverage& CoverageOf(const Texture& texture, const SDL_Rect& rect);
  struct Scaled;
  // The software renderer scales a copy through temporary surfaces every
  // time; a copy of the rect already at the drawn size (and mirrored) blits
  // many times faster. Off-screen, a copy `byHand` is run-length coded and
  // blitted straight onto the frame, uncoloured; a tinted one is run-coded
  // with its tint (0xAABBGGRR), or without one to be tinted as it is
  // blitted. Null when the copy cannot be made, or is not there and `make`
  // is false.
  static constexpr uint64_t kUntinted = 0xFFFFFFFFu, kTintedWhenBlitted = uint64_t{1} << 32;
  const Scaled* ScaledCopy(const Texture& texture, const SDL_Rect& rect, int width, int height, int flip,
                           bool byHand, bool make = true, uint64_t tint = kUntinted);
  // The rect's pixels in the frame's layout, at the size given.
  std::vector<uint32_t> CopyPixels(const Texture& texture, const SDL_Rect& rect, int width, int height,
                                   int flip);
  // Off-screen, a tinted picture (`rect` at width x height, as ScaledCopy
  // keys it) with its top left at `at`: from a copy with its tint once the
  // tint held for a few frames, else tinted on the way. SDL's software copy
  // multiplies every pixel, clear ones too, and remaps its blit whenever a
  // texture's tint changes. False when no copy can be made.
  bool TintOntoFrame(const Texture& texture, const SDL_Rect& rect, int width, int height, int flip,
                     SDL_Color tint, SDL_Point at);
  // Off-screen, an uncoloured copy with its top left at (x, y), within the clip.
  void BlitOntoFrame(const Scaled& copy, int x, int y);
  // Off-screen, an opaque picture scaled straight onto the frame (within
  // the clip) from the nearest level of its ladder; false when the rect
  // lies outside the texture.
  bool StretchOntoFrame(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst);
  // The picture rect and its halvings, in the frame's layout; scaled copies
  // are made from the nearest level above their size.
  const MipLadder& LadderOf(const Texture& texture, const SDL_Rect& rect);
  static constexpr int64_t kMaxLadderPixels = 16 << 20;
  MipLadderCache ladders_{kMaxLadderPixels};
  void EvictUnused();
  // The last finished frame: the target surface itself, or the window's copy.
  const SDL_Surface* FinishedFrame() const;

  Recorded asked_, shown_;
  // Set when what was drawn differs from what the same drawing gives in
  // the next frame (a picture coded once it kept its size), or when the
  // window lost what it showed; the next frame is then drawn whatever it
  // asks for.
  bool redraw_ = true;
  DamageTracker damage_;
  bool wholeFrames_ = false;
  // Per drawing of the frame being drawn, the pixels it may touch; null
  // when not measured.
  const std::vector<std::optional<PixelRect>>* bounds_ = nullptr;
  std::optional<PixelRect> region_;    // of the screen being drawn in part
  SDL_Texture* windowCopy_ = nullptr;  // owned; the kept frame, to restore it
  int64_t drawnPixels_ = 0;
  bool rasterised_ = false;  // the drawing being drawn sent triangles to SDL

  SDL_Renderer* renderer_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* target_;                 // owned; null for a window
  SDL_Surface* windowFrame_ = nullptr;  // owned; read back before each present
  bool frameFinished_ = false;
  bool clippedAway_ = false;  // a zero-area clip: SDL would take it as none
  std::optional<PixelRect> clip_;
  std::optional<Color> pendingClear_;  // from BeginFrame until the first drawing
  void ClearIfPending();
  // The clear is needless under an opaque drawing that covers all of the
  // screen being drawn (the region, or the frame).
  void SkipClearUnder(const SDL_FRect& opaque);
  // A plain colour over the rect, within the clip.
  void Fill(const SDL_FRect& rect, SDL_Color c);
  int64_t frame_ = 0;
  int64_t drawnFrames_ = 0;
  int uploads_ = 0;
  std::unordered_map<uint64_t, Upload> cache_;  // by Texture::id()
  std::vector<SDL_Vertex> vertices_;
  using CoverageKey = std::tuple<uint64_t, uint64_t, int, int, int, int>;
  static constexpr size_t kMaxCoverageEntries = 4096;
  std::map<CoverageKey, Coverage> coverage_;
  // Software drawing takes textures in the frame's layout (kFrameFormat).
  bool software_ = false;
  uint32_t TextureFormat() const;
  std::vector<uint32_t> converted_;  // an upload in the frame's layout
  struct Scaled {
    SDL_Texture* texture;  // one of the three
    std::shared_ptr<const RunCodedPicture> tinted;
    int width, height;
    int64_t lastFrame;
    int64_t pixels;
    // An uncoloured one off-screen, blitted by hand: its opaque runs are
    // copied row by row, as SDL's copy writes past the cache and the
    // pictures drawn over it then read the frame back from memory.
    std::shared_ptr<const RunCodedPicture> plain = nullptr;
  };
  // Texture id and version, rect, drawn size, flip, form, tint. A copy is kept for three
  // seconds (and up to a sweep more) after it was last drawn, as a breathing or bobbing sprite comes
  // back to the same few sizes once a loop; within a budget of pixels.
  static constexpr int64_t kScaledCopyFrames = 135, kScaledCopySweepFrames = 16;
  static constexpr int64_t kMaxScaledPixels = 16 << 20;
  template <class Pred>
  void DropScaledCopies(Pred drop);
  int64_t scaledPixels_ = 0;
  struct ScaledKey {
    uint64_t id, version;
    int x, y, w, h, width, height, flip;
    bool byHand;
    uint64_t tint;
    friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
  };
  // Looked up several times for each picture drawn: hashed, not ordered.
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  // The sizes pictures were drawn at in this frame and in the one before,
  // with the number of frames in a row each was drawn at (and tint).
  static constexpr int kSteadyFrames = 3;
  std::unordered_map<ScaledKey, int, ScaledKeyHash> sizesNow_, sizesBefore_;
  bool SteadyAtThisSize(const Texture& texture, const SDL_Rect& rect, int width, int height, int flip,
                        uint64_t tint = kUntinted);
  // The nearest of a few sizes a picture whose size keeps changing is kept at.
  static int SizeStep(int size);
};

}  // namespace engine
