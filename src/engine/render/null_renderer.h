#pragma once

#include "engine/render/renderer.h"

namespace engine {

// Draws nothing, at a given size: for headless runs that need no pixels.
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int width = 720, int height = 1280) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void BeginFrame(Color) override {}
  void SetClip(const std::optional<PixelRect>&) override {}
  void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
  void EndFrame() override {}
  bool SaveSnapshot(const std::string&) override { return false; }
  int UploadCount() const override { return 0; }

 private:
  int width_, height_;
};

}  // namespace engine
