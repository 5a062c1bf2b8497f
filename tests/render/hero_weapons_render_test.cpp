// The hero's three weapons drawn for real: each mode shows its own figure, and only one.
#include <array>

#include "gl_fixture.h"
#include "hero/HeroSwap.h"
#include "hero/HeroSwapSetup.h"

namespace mb::test {
namespace {

class HeroWeaponsRender : public GlTest {
 protected:
  static constexpr glm::ivec2 kShot{240, 320};

  Image frame() {
    renderer->render(scenes(), kShot, nullptr);
    Image image;
    std::string error;
    EXPECT_TRUE(renderer->readFrame(image, error)) << error;
    return image;
  }
  static int differing(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const glm::ivec4 d = glm::abs(pixel(a, x, y) - pixel(b, x, y));
        if (d.r + d.g + d.b > 60) ++n;
      }
    return n;
  }
};

TEST_F(HeroWeaponsRender, EachModeShowsItsOwnWeaponInTheHerosHands) {
  engine.screen().setSize(kShot);
  // In front of the hero and a little to its right, where its weapon arm shows.
  camera({0.9f, 1.6f, 2.1f}, {0.f, 0.95f, 0.f});
  light({-0.4f, -1.f, -0.6f});
  HeroSwap* hero = CreateHeroSwap(scenes(), nullptr, HeroRecord{});
  frames(2);
  hero->ReadyToFight();
  std::array<Image, 3> shots;
  for (HeroSwap::Mode mode : {HeroSwap::Mode::Rifle, HeroSwap::Mode::Gun, HeroSwap::Mode::Bazooka}) {
    hero->CurrentMode(mode);
    frames(30);  // the aim pose has settled
    shots[static_cast<size_t>(mode)] = frame();
  }
  // The figures differ only by their weapons and arms, a few per cent of the frame; two
  // figures drawn together (a model left on) would differ by much more from either.
  const int pixels = kShot.x * kShot.y;
  for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
    SCOPED_TRACE(std::string(HeroSwap::ModeName(static_cast<HeroSwap::Mode>(a))) + " / " +
                 HeroSwap::ModeName(static_cast<HeroSwap::Mode>(b)));
    const int d = differing(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)]);
    EXPECT_GT(d, pixels / 200);
    EXPECT_LT(d, pixels / 8);
  }
}

}  // namespace
}  // namespace mb::test
