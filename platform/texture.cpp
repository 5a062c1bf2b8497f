/*
 * Builds textures from ready pixels, from a painter that runs on first read, or as bare render
 * targets, each with a fresh id. Unusable sizes are logged and become 1x1, so callers never get
 * null. Only painted textures start stale, which sends the first pixel read through paintNow.
 */
#include "platform/texture.h"

#include <atomic>

#include "platform/log.h"

namespace mb {

namespace {
uint64_t nextTextureId() {
  static std::atomic<uint64_t> counter{0};
  // Ids start at 1, so none equals the 0 of an unset id_.
  return ++counter;
}
}  // namespace

std::shared_ptr<Texture> Texture::fromImage(Image image, Filter filter) {
  auto t = std::shared_ptr<Texture>(new Texture());
  // Negative sides count as 0 here, since the cast would wrap them to huge values; 2x3 needs 24
  // bytes.
  const size_t expected = static_cast<size_t>(std::max(0, image.width)) *
                          static_cast<size_t>(std::max(0, image.height)) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    log::errorf("Texture of {}x{} with {} bytes refused: a 1x1 white texture stands in", image.width,
                image.height, image.rgba.size());
    image = Image{1, 1, {255, 255, 255, 255}};
  }
  t->image_ = std::move(image);
  t->filter_ = filter;
  t->id_ = nextTextureId();
  return t;
}

std::shared_ptr<Texture> Texture::painted(int width, int height, Painter paint) {
  auto t = std::shared_ptr<Texture>(new Texture());
  if (width <= 0 || height <= 0) {
    log::errorf("Texture of {}x{} refused: 1x1 instead", width, height);
    width = height = 1;
  }
  t->image_.width = width;
  t->image_.height = height;
  t->painter_ = std::move(paint);
  t->stale_ = true;
  t->id_ = nextTextureId();
  return t;
}

void Texture::paintNow() const {
  // Cleared before painting, so a painter that reads this texture's image() does not recurse.
  stale_ = false;
  // Zeroed only the first time: after repaint() the painter gets its earlier pixels to build on.
  if (image_.rgba.empty()) image_.rgba.assign(static_cast<size_t>(image_.width) * image_.height * 4, 0);
  if (painter_) painter_(image_);
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height) {
  auto t = std::shared_ptr<Texture>(new Texture());
  if (width <= 0 || height <= 0) {
    log::errorf("Render target of {}x{} refused: 1x1 instead", width, height);
    width = height = 1;
  }
  t->image_.width = width;
  t->image_.height = height;
  t->renderTarget_ = true;
  t->id_ = nextTextureId();
  return t;
}

}  // namespace mb
