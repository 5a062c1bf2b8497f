// What every renderer shares, and the one that draws nothing.
#include "platform/png.h"
#include "platform/render.h"

namespace mb {

// A failed read returns before writePng() runs, so no image is written and `error` holds what
// readFrame() put there.
bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  Image frame;
  if (!readFrame(frame, error)) return false;
  return writePng(frame, file, error);
}

namespace {

// Reading a frame fails with the text given at construction, so a screenshot asked of it returns
// false with that same text as its error.
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(std::string why) : why_(std::move(why)) {}
  void render(SceneManager&, glm::ivec2, const UiDrawList*) override {}
  FrameStats lastFrameStats() const override { return {}; }
  bool readFrame(Image&, std::string& error) override {
    error = why_;
    return false;
  }

 private:
  std::string why_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(std::string why) {
  return std::make_unique<NullRenderer>(std::move(why));
}

}  // namespace mb
