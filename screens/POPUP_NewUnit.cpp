/*
 * Fills the pop-up for one unit type and switches its model preview on and off. Init and Display
 * may come in either order: each turns the camera on only if a model exists and the pop-up is
 * open, so whichever runs second gets it right. Update then turns the model held in model_.
 */
#include "screens/POPUP_NewUnit.h"

#include "economy/Extender.h"
#include "platform/engine.h"
#include "platform/texture.h"
#include "settings/SoundManager.h"

namespace {
constexpr int kPreviewPixels = 512;
constexpr float kTurnDegreesPerSecond = 40.f;

// Lights the first count stars: with 5 stars and a count of 3, indices 0 to 2 are on. Zero or less
// turns them all off.
void ShowStars(const std::vector<mb::Ref<mb::GameObject>>& stars, int count) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (mb::GameObject* star = stars[i].get()) star->setActive(static_cast<int>(i) < count);
}
}  // namespace

void POPUP_NewUnit::EnsurePreviewTarget() {
  mb::Camera* camera = previewCamera.get();
  mb::UiImage* image = previewImage.get();
  // The sprite doubles as the done flag, so the render target is made once. previewSprite_ also
  // keeps the sprite alive for the image, which is given only its address.
  if (!camera || !image || previewSprite_) return;
  camera->targetTexture = mb::Texture::renderTarget(kPreviewPixels, kPreviewPixels);
  previewSprite_ = std::make_unique<mb::Sprite>();
  previewSprite_->name = "unit_preview";
  previewSprite_->texture = camera->targetTexture.get();
  previewSprite_->size = {kPreviewPixels, kPreviewPixels};
  image->setSprite(previewSprite_.get());
}

void POPUP_NewUnit::Display(bool display) {
  if (differentSound && display) SoundManager::Play("OpenPOPUPNewUnit");
  PopUP::Display(display);
  // The preview camera draws only while the pop-up is open.
  if (mb::Camera* camera = previewCamera.get()) camera->setEnabled(display && model_);
}

void POPUP_NewUnit::Init(const UnitData& unit) {
  InitPopUP();
  EnsurePreviewTarget();
  if (mb::Text* name = nameUnit.get()) name->setText(unit.nameUnit);
  if (mb::Text* info = infoPlus.get()) info->setText(unit.comment);
  ShowStars(starsPower, unit.power);
  ShowStars(starsRange, unit.range);
  ShowStars(starsSpeed, unit.speed);

  mb::Transform* spawn = spawnUnit.get();
  // Cleared first, so a missing spawn point or a failed build falls back to the icon.
  model_ = nullptr;
  if (spawn) {
    mb::SceneManager& scenes = engine().scenes();
    // A copy, because setParent(nullptr) takes entries out of the live child list during the loop.
    const std::vector<mb::Transform*> previous = spawn->children();
    for (mb::Transform* child : previous) {
      child->setParent(nullptr);  // gone from the stage now, destroyed at the end of the frame
      scenes.destroy(&child->gameObject());
    }
    if (mb::GameObject* model = BuildUnitModel(scenes, unit, spawn)) {
      model->transform().setParent(spawn, false);
      model->transform().setRotation(spawn->rotation());
      model->transform().setLocalPosition(glm::vec3(0.f));
      Extender::ChangeLayersRecursively(model->transform(), "UI");
      model_ = model;
    }
  }
  ShowPreview(static_cast<bool>(model_));
}

void POPUP_NewUnit::ShowPreview(bool hasModel) {
  if (mb::UiImage* image = previewImage.get()) image->gameObject().setActive(hasModel);
  if (mb::GameObject* icon = previewIcon.get()) icon->setActive(!hasModel);
  if (mb::Camera* camera = previewCamera.get())
    camera->setEnabled(hasModel && gameObject().activeInHierarchy());
}

void POPUP_NewUnit::Update() {
  // The model turns slowly on its stand while the pop-up is open.
  if (mb::GameObject* model = model_.get())
    model->transform().rotate({0.f, kTurnDegreesPerSecond * engine().time().unscaledDeltaTime(), 0.f});
}
