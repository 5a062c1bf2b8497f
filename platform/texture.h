#pragma once
// Pixels the renderer can draw from. The CPU copy is the truth; a renderer uploads it
// again whenever `version()` changes. Render targets have no CPU pixels: the renderer
// draws into them and materials show them. A painted texture makes its pixels only when
// something reads them, so a run that never draws never pays for them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mb {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

class Texture {
 public:
  enum class Filter { Linear, Nearest };

  static std::shared_ptr<Texture> fromImage(Image image, Filter filter = Filter::Linear);
  static std::shared_ptr<Texture> renderTarget(int width, int height);
  // width × height pixels, all zero, handed to `paint` before they are first read (by
  // `image`, `editImage` or a renderer) and again after each `repaint`.
  using Painter = std::function<void(Image&)>;
  static std::shared_ptr<Texture> painted(int width, int height, Painter paint);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  Filter filter() const { return filter_; }
  bool isRenderTarget() const { return renderTarget_; }
  const Image& image() const {
    if (stale_) paintNow();
    return image_;
  }
  // Changes pixels; the next frame uploads them.
  Image& editImage() {
    if (stale_) paintNow();
    ++version_;
    return image_;
  }
  // A painted texture's painter has more to do: it runs before the pixels are next read.
  void repaint() {
    if (!painter_) return;
    stale_ = true;
    ++version_;
  }
  // Whether the pixels exist yet (a painted texture nobody has read has none).
  bool hasPixels() const { return !image_.rgba.empty(); }
  uint64_t version() const { return version_; }
  uint64_t id() const { return id_; }

 private:
  Texture() = default;
  void paintNow() const;
  mutable Image image_;
  Painter painter_;
  mutable bool stale_ = false;
  Filter filter_ = Filter::Linear;
  bool renderTarget_ = false;
  uint64_t version_ = 1;
  uint64_t id_ = 0;
};

}  // namespace mb
