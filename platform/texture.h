#pragma once
// Pixels the renderer can draw from. The CPU copy is the truth; a renderer uploads it
// again whenever `version()` changes. Render targets have no CPU pixels: the renderer
// draws into them and materials show them.
#include <cstdint>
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

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  Filter filter() const { return filter_; }
  bool isRenderTarget() const { return renderTarget_; }
  const Image& image() const { return image_; }
  // Changes pixels; the next frame uploads them.
  Image& editImage() { ++version_; return image_; }
  uint64_t version() const { return version_; }
  uint64_t id() const { return id_; }

 private:
  Texture() = default;
  Image image_;
  Filter filter_ = Filter::Linear;
  bool renderTarget_ = false;
  uint64_t version_ = 1;
  uint64_t id_ = 0;
};

}  // namespace mb
