/*
 * Builds a small stage with a soldier on a turntable and a camera whose render target becomes the
 * sprite of a UI picture. Build wires it together and leaves the stage inactive; from then on the
 * component on the picture's object switches the stage with its own enabling and disabling, and
 * Update turns the table. The clip and the controller are created once and shared by later
 * previews.
 */
#include "hero/HeroPreview.h"

#include "combat/SoldierModel.h"
#include "combat/SoldierRig.h"
#include "platform/engine.h"
#include "platform/material.h"

namespace {

// Used for both the render target and the sprite, whose sizes have to agree.
constexpr int kPixels = 512;
// CreateHero passes the same 5 and the same uniform colour; change them together or the preview
// stops matching the hero.
constexpr int kHeroLevel = 5;  // the hero's build in the fight
constexpr glm::vec4 kHeroUniform{0.2f, 0.32f, 0.62f, 1.f};
constexpr glm::vec4 kRifleFinish{0.36f, 0.24f, 0.14f, 1.f};
constexpr glm::vec4 kBackdrop{0.17f, 0.22f, 0.32f, 1.f};  // the window's plate, a shade lighter

// Rifle lowered, the left hand down to the magazine and back, a slap, and up again.
std::shared_ptr<const mb::AnimationClip> ReloadingClip() {
  static const auto clip = [] {
    // Each track below starts at zero rotation and returns to it at 1.2, the clip's length, so the
    // pose joins the idle one without a jump. A new length means moving those last keys too.
    auto c = std::make_shared<mb::AnimationClip>("Reloading", 1.2f, false);
    c->rotations("chest", {{0, {0, 0, 0}}, {0.2f, {10, -12, 0}}, {0.9f, {10, -12, 0}}, {1.2f, {0, 0, 0}}});
    c->rotations("head", {{0, {0, 0, 0}}, {0.25f, {22, -10, 0}}, {0.9f, {18, -10, 0}}, {1.2f, {0, 0, 0}}});
    c->rotations("weapon", {{0, {0, 0, 0}}, {0.2f, {28, 0, -20}}, {0.9f, {28, 0, -20}}, {1.05f, {-6, 0, 0}},
                            {1.2f, {0, 0, 0}}});
    c->rotations("armL", {{0, {0, 0, 0}}, {0.3f, {35, 0, 10}}, {0.5f, {-20, 0, -6}}, {0.7f, {35, 0, 10}},
                          {0.85f, {-30, 0, -8}}, {1.2f, {0, 0, 0}}});
    c->rotations("armR", {{0, {0, 0, 0}}, {0.2f, {-10, 0, 0}}, {0.9f, {-10, 0, 0}}, {1.2f, {0, 0, 0}}});
    return std::shared_ptr<const mb::AnimationClip>(std::move(c));
  }();
  return clip;
}

}  // namespace

std::shared_ptr<const mb::AnimatorController> HeroPreview::controller() {
  static const std::shared_ptr<const mb::AnimatorController> shared = [] {
    auto c = std::make_shared<mb::AnimatorController>();
    c->name = "hero-preview";
    c->defaultState = "Idle";
    c->addState("Idle", SoldierRig::clip("idle"));
    c->addState("Reloading", ReloadingClip());
    // Leaving Reloading needs no trigger. No transition leads into it, so it has to be played by
    // name.
    c->addTransition("Reloading", "Idle", 0.2f).hasExitTime = true;
    return std::shared_ptr<const mb::AnimatorController>(std::move(c));
  }();
  return shared;
}

HeroPreview* HeroPreview::Build(mb::SceneManager& scenes, mb::UiImage& picture, glm::vec3 at) {
  mb::GameObject* stage = scenes.create("HeroPreviewStage");
  stage->transform().setPosition(at);
  mb::GameObject* table = scenes.create("Turntable", &stage->transform());
  table->transform().setLocalEulerAngles({0.f, 160.f, 0.f});
  auto materials = SoldierModel::materials(kHeroUniform, kHeroLevel);
  // The weapon entry is replaced before the rig is built from these materials.
  materials[SoldierModel::Weapon] = mb::Material::shared(kRifleFinish, "hero-weapon-RifleModel");
  mb::GameObject* soldier = mb::buildAnimatedRig(scenes, *SoldierRig::rig(SoldierWeapon::Rifle, kHeroLevel),
                                                 materials, controller(), &table->transform());
  soldier->transform().setLocalScale(glm::vec3(1.3f));

  mb::GameObject* eye = scenes.create("PreviewCamera", &stage->transform());
  eye->transform().setLocalPosition({0.f, 1.05f, -3.4f});
  // The target is given in world space, hence the added at, while the position above is local to
  // the stage. The stage must already stand at its place.
  eye->transform().lookAt(at + glm::vec3(0.f, 0.8f, 0.f));
  mb::Camera* camera = eye->addComponent<mb::Camera>();
  camera->fieldOfView = 36.f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 40.f;
  camera->backgroundColor = kBackdrop;
  camera->depth = -10.f;
  camera->targetTexture = mb::Texture::renderTarget(kPixels, kPixels);

  HeroPreview* preview = picture.gameObject().addComponent<HeroPreview>();
  preview->stage = stage;
  preview->camera = camera;
  preview->turntable = &table->transform();
  preview->animator = soldier->getComponentInChildren<mb::Animator>();
  // The component owns the sprite and the picture gets a bare pointer to it, so the sprite must
  // live as long as the picture shows it.
  preview->sprite_ = std::make_unique<mb::Sprite>();
  preview->sprite_->name = "hero_preview";
  preview->sprite_->texture = camera->targetTexture.get();
  preview->sprite_->size = {kPixels, kPixels};
  picture.setSprite(preview->sprite_.get());
  stage->setActive(false);  // until the picture shows
  return preview;
}

void HeroPreview::OnEnable() {
  if (mb::GameObject* s = stage.get()) s->setActive(true);
}

void HeroPreview::OnDisable() {
  if (mb::GameObject* s = stage.get()) s->setActive(false);
}

void HeroPreview::Update() {
  // Unscaled time keeps the hero turning while the game's time is slowed or stopped. At 30 degrees
  // per second a full turn takes 12 s.
  if (mb::Transform* t = turntable.get())
    t->rotate({0.f, kTurnDegreesPerSecond * engine().time().unscaledDeltaTime(), 0.f});
}
