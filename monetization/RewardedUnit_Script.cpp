/*
 * Fills a reward card with a unit and shows its model turning in a small picture. InitUnit
 * replaces the old model with a new one under the spawn point, and a camera draws it into a
 * texture that the card's image displays. Whether `trans` holds a model decides between picture
 * and icon, and also whether the camera runs.
 */
#include "monetization/RewardedUnit_Script.h"

#include "economy/Extender.h"
#include "platform/engine.h"
#include "platform/texture.h"

namespace {
constexpr int kPreviewPixels = 256;
constexpr float kTurnDegreesPerSecond = 40.f;
}  // namespace

void RewardedUnit_Script::EnsurePreviewTarget() {
  mb::Camera* camera = previewCamera.get();
  mb::UiImage* image = previewImage.get();
  // previewSprite_ doubles as the mark that the target is already made, so refilling the card
  // reuses the same texture.
  if (!camera || !image || previewSprite_) return;
  camera->targetTexture = mb::Texture::renderTarget(kPreviewPixels, kPreviewPixels);
  previewSprite_ = std::make_unique<mb::Sprite>();
  previewSprite_->name = "reward_unit_preview";
  // The sprite gets a plain pointer to the camera's texture, so anyone replacing targetTexture
  // must update the sprite too.
  previewSprite_->texture = camera->targetTexture.get();
  previewSprite_->size = {kPreviewPixels, kPreviewPixels};
  image->setSprite(previewSprite_.get());
}

void RewardedUnit_Script::InitUnit(const UnitTemplate& unit) {
  gameObject().setActive(true);
  unitToSpawn = unit;
  if (mb::Text* name = nameText.get()) name->setText(unit.record.nameUnit);
  // With three icons and lvlStars 2, icons 0 and 1 are shown and icon 2 is hidden.
  for (size_t i = 0; i < starts.size(); ++i)
    if (mb::GameObject* star = starts[i].get()) star->setActive(static_cast<int>(i) < unit.record.lvlStars);

  mb::SceneManager& scenes = engine().scenes();
  if (mb::GameObject* old = trans.get()) {
    old->transform().setParent(nullptr);  // off the stage now, destroyed at the end of the frame
    scenes.destroy(old);
  }
  // Cleared before the build, so a unit without a model, or a card without a spawn point, falls
  // through to the icon.
  trans = nullptr;
  if (mb::Transform* spawn = posSpawnUnit.get()) {
    EnsurePreviewTarget();
    if (mb::GameObject* model = BuildUnitModel(scenes, unit.record, spawn)) {
      model->transform().setParent(spawn, false);
      // Update turns the model and not the spawn point, so each new model starts out facing the
      // way the spawn point does.
      model->transform().setRotation(spawn->rotation());
      model->transform().setLocalPosition(glm::vec3(0.f));
      Extender::ChangeLayersRecursively(model->transform(), "UI");
      trans = model;
    }
  }
  const bool hasModel = static_cast<bool>(trans);
  if (mb::UiImage* image = previewImage.get()) image->gameObject().setActive(hasModel);
  if (mb::GameObject* icon = previewIcon.get()) icon->setActive(!hasModel);
  // Needed although OnEnable does the same: the card may have been active already, and `trans` has
  // only now been settled.
  UpdateCamera();
}

// The preview camera draws only while its card is on screen with a model.
void RewardedUnit_Script::UpdateCamera() {
  if (mb::Camera* camera = previewCamera.get()) camera->setEnabled(trans && gameObject().activeInHierarchy());
}

void RewardedUnit_Script::OnEnable() { UpdateCamera(); }
void RewardedUnit_Script::OnDisable() {
  if (mb::Camera* camera = previewCamera.get()) camera->setEnabled(false);
}

void RewardedUnit_Script::Update() {
  // At 40 degrees per second a full turn takes 9 seconds, and unscaled time keeps it turning while
  // the game is paused.
  if (mb::GameObject* model = trans.get())
    model->transform().rotate({0.f, kTurnDegreesPerSecond * engine().time().unscaledDeltaTime(), 0.f});
}
