// The hats on soldiers and the victory dances, drawn by the real renderer: every hat shows on
// its wearer, close up and from the fight camera, and every dance moves the figure. With
// MB_GALLERY_DIR set, the pictures are written there as PNG files for a person to look at.
#include <cstdlib>
#include <filesystem>

#include "combat/SoldierRig.h"
#include "combat/VictoryDances.h"
#include "gl_fixture.h"
#include "platform/animation.h"
#include "platform/png.h"
#include "shop/HatModels.h"

namespace mb::test {
namespace {

constexpr glm::vec4 kUniform{0.32f, 0.5f, 0.26f, 1.f};
constexpr float kSoldierScale = 1.3f;  // as the field's soldiers stand

class HatGallery : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    RenderSettings::current().ambientLight = {0.48f, 0.5f, 0.55f};
    GameObject* sun = scenes().create("Sun");
    sun->addComponent<Light>()->intensity = 1.05f;
    sun->transform().setEulerAngles({50.f, 30.f, 0.f});
    auto ground = Material::create({0.55f, 0.62f, 0.42f, 1.f});
    model(primitives::plane(60.f), ground, {0, 0, 0});
  }

  Image shot(glm::ivec2 size) {
    engine.screen().setSize(size);
    renderer->render(scenes(), size, nullptr);
    Image image;
    std::string error;
    EXPECT_TRUE(renderer->readFrame(image, error)) << error;
    return image;
  }
  static void keep(const Image& image, const char* name) {
    const char* dir = std::getenv("MB_GALLERY_DIR");
    if (!dir || !*dir) return;
    std::string error;
    EXPECT_TRUE(writePng(image, std::filesystem::path(dir) / name, error)) << error;
  }

  Animator* soldier(SoldierWeapon weapon, glm::vec3 at, float yawDeg, int level = 1) {
    GameObject* place = scenes().create("Place");
    place->transform().setPosition(at);
    place->transform().setEulerAngles({0.f, yawDeg, 0.f});
    GameObject* figure = SoldierRig::build(scenes(), weapon, level, kUniform, &place->transform());
    figure->transform().setLocalScale(glm::vec3(kSoldierScale));
    return figure->getComponent<Animator>();
  }
  GameObject* wear(Animator& wearer, std::string_view hat) {
    Transform* head = wearer.bone("head");
    EXPECT_TRUE(head);
    if (!head) return nullptr;
    GameObject* h = hat_models::Build(scenes(), hat, head);
    EXPECT_TRUE(h) << hat;
    if (h) h->transform().setLocalPosition(hat_models::kOnHelmet);
    return h;
  }

  // Pixels that differ clearly between two pictures within `radius` of `centre`.
  static int changed(const Image& a, const Image& b, glm::vec2 centre, int radius) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(centre.y) - radius);
         y < std::min(a.height, static_cast<int>(centre.y) + radius); ++y)
      for (int x = std::max(0, static_cast<int>(centre.x) - radius);
           x < std::min(a.width, static_cast<int>(centre.x) + radius); ++x) {
        const glm::ivec4 p = pixel(a, x, y), q = pixel(b, x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
      }
    return n;
  }

  // Draws `wearers` with and without their hats and expects each hat to change at least
  // `minPixels` pixels around its wearer's head.
  void expectEveryHatShows(const std::vector<Animator*>& wearers, const std::vector<GameObject*>& hats,
                           Camera& cam, glm::ivec2 size, int radius, int minPixels, const char* file,
                           size_t firstId = 0) {
    for (GameObject* h : hats) h->setActive(false);
    frames(1);
    const Image bare = shot(size);
    for (GameObject* h : hats) h->setActive(true);
    frames(1);
    const Image dressed = shot(size);
    keep(dressed, file);
    const auto ids = hat_models::Ids();
    for (size_t i = 0; i < wearers.size(); ++i) {
      const glm::vec3 top = wearers[i]->bone("head")->position() + glm::vec3(0.f, 0.3f, 0.f);
      const glm::vec3 p = cam.worldToScreenPoint(top);
      EXPECT_GE(changed(bare, dressed, {p.x, p.y}, radius), minPixels)
          << ids[firstId + i] << " does not show on its wearer";
    }
  }
};

TEST_F(HatGallery, EveryHatShowsOnItsWearerCloseUpAndFromTheFightCamera) {
  const auto ids = hat_models::Ids();
  ASSERT_EQ(ids.size(), 15u);
  for (size_t group = 0; group < 3; ++group) {
    // Close up, five at a time (levels 1 to 9, crests and all) facing a camera a little above them;
    // then from behind, as the player sees the army.
    std::vector<Animator*> wearers;
    std::vector<GameObject*> hats;
    for (size_t i = 0; i < 5; ++i) {
      wearers.push_back(soldier(SoldierWeapon::Rifle, {(static_cast<float>(i) - 2.f) * 1.1f, 0.f, 0.f}, 200.f,
                                1 + 2 * static_cast<int>(i)));
      hats.push_back(wear(*wearers.back(), ids[group * 5 + i]));
    }
    GameObject* camObject = scenes().create("Camera");
    Camera* cam = camObject->addComponent<Camera>();
    cam->fieldOfView = 40.f;
    for (float side : {-1.f, 1.f}) {
      camObject->transform().setPosition({0.f, 2.7f, 4.6f * side});
      camObject->transform().lookAt({0.f, 1.25f, 0.f});
      const std::string file =
          std::string(side < 0 ? "hats_front_" : "hats_back_") + std::to_string(group + 1) + ".png";
      expectEveryHatShows(wearers, hats, *cam, {1500, 640}, 70, 900, file.c_str(), group * 5);
    }
    for (Animator* w : wearers) scenes().destroy(&w->transform().parent()->gameObject());
    scenes().destroy(camObject);
    frames(1);
  }
  {
    // The fight: the field's five rows of three, seen from the fight camera on a phone.
    std::vector<Animator*> wearers;
    std::vector<GameObject*> hats;
    for (size_t i = 0; i < ids.size(); ++i) {
      const float x = (static_cast<float>(i % 3) - 1.f) * 1.85f,
                  z = -2.6f + 1.85f * static_cast<float>(i / 3);
      wearers.push_back(soldier(SoldierWeapon::Rifle, {x, 0.f, z}, 0.f, 1 + static_cast<int>(i % 4)));
      hats.push_back(wear(*wearers.back(), ids[i]));
    }
    Camera& cam = camera({0.f, 8.5f, -13.f}, {0.f, 0.f, 13.f});
    cam.fieldOfView = 52.f;
    expectEveryHatShows(wearers, hats, cam, {540, 960}, 30, 60, "hats_fight.png");
  }
}

TEST_F(HatGallery, EveryDanceMovesSoldierAndHeroAwayFromTheirStance) {
  const auto dances = victory_dances::Triggers();
  ASSERT_EQ(dances.size(), 4u);
  // The weapons the dances must carry: the army's rifle and grenade, the hero's pistol and bazooka.
  const SoldierWeapon weapons[] = {SoldierWeapon::Rifle, SoldierWeapon::Grenade, SoldierWeapon::Pistol,
                                   SoldierWeapon::Bazooka};
  // Each held at a moment where its move shows (seconds into the dance): the cheer's arms up,
  // the dance's sway, the jump's top and the spin's quarter turn.
  const float moments[] = {0.25f, 0.3f, 0.45f, 0.45f};
  Camera& cam = camera({1.2f, 2.6f, -4.8f}, {0.f, 1.1f, 0.f});
  cam.fieldOfView = 42.f;
  const glm::ivec2 size{1400, 700};
  for (size_t d = 0; d < dances.size(); ++d) {
    std::vector<Animator*> figures;
    for (int i = 0; i < 4; ++i)
      figures.push_back(
          soldier(weapons[i], {(static_cast<float>(i) - 1.5f) * 1.5f, 0.f, 0.f}, 200.f, i < 2 ? 3 : 5));
    frames(5);
    const Image still = shot(size);
    for (Animator* f : figures) f->setTrigger(dances[d]);
    const float length = victory_dances::Clip(dances[d])->length;
    for (int step = 0; step < 90; ++step) {
      frames(1);
      for (Animator* f : figures)
        if (f->speed() > 0.f && f->currentState() == dances[d] && !f->isInTransition() &&
            f->normalizedTime() * length >= moments[d])
          f->setSpeed(0.f);
    }
    frames(1);
    const Image dancing = shot(size);
    keep(dancing, (std::string("dance_") + std::string(dances[d]) + ".png").c_str());
    for (size_t i = 0; i < figures.size(); ++i) {
      EXPECT_EQ(figures[i]->currentState(), dances[d]);
      const glm::vec3 p =
          cam.worldToScreenPoint(figures[i]->transform().position() + glm::vec3(0.f, 0.9f, 0.f));
      EXPECT_GE(changed(still, dancing, {p.x, p.y}, 90), 1500)
          << dances[d] << " leaves figure " << i << " still";
    }
    for (Animator* f : figures) scenes().destroy(&f->transform().parent()->gameObject());
    frames(1);
  }
}

}  // namespace
}  // namespace mb::test
