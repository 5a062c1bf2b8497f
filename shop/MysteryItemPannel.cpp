/*
 * Runs the gift panel's visuals: the buttons, the gauge, the opening animation and the camera that
 * films the won hat. ResetButtonScale() puts everything back to the closed state, after which
 * DisplayUnlockButtons() or DisplayContinueButton() brings buttons in. The opening is a chain of
 * tween callbacks, from PlayMysteryGiftUnlockSequence() through Squash() to Reveal(), which asks
 * MysteryManager to hand over the hat. Scene references are checked before use, so a missing piece
 * skips its own effect and a missing gift image goes straight to Reveal().
 */
#include "shop/MysteryItemPannel.h"

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/tween.h"
#include "settings/VibrationManager.h"
#include "shop/MysteryManager.h"

namespace {
constexpr int kPreviewPixels = 512;

mb::Button* ButtonOn(mb::GameObject* go) { return go ? go->getComponent<mb::Button>() : nullptr; }
}  // namespace

// Runs on every show but creates the texture and sprite once. If the camera or the image is
// missing it leaves previewSprite_ empty, so the next show tries again.
void MysteryItemPannel::EnsurePreviewTarget() {
  mb::Camera* camera = previewCamera.get();
  mb::GameObject* preview = _previewImage.get();
  mb::UiImage* image = preview ? preview->getComponent<mb::UiImage>() : nullptr;
  if (!camera || !image || previewSprite_) return;
  camera->targetTexture = mb::Texture::renderTarget(kPreviewPixels, kPreviewPixels);
  previewSprite_ = std::make_unique<mb::Sprite>();
  previewSprite_->name = "mystery_preview";
  // The sprite and the image receive plain pointers: the camera's targetTexture keeps the texture
  // alive and previewSprite_ keeps the sprite.
  previewSprite_->texture = camera->targetTexture.get();
  previewSprite_->size = {kPreviewPixels, kPreviewPixels};
  image->setSprite(previewSprite_.get());
}

void MysteryItemPannel::DrawPreview(bool on) {
  // The target comes before the camera is switched on, so that its first frame already goes to the
  // texture.
  if (on) EnsurePreviewTarget();
  if (mb::GameObject* stand = standObject.get()) stand->setActive(on);
  if (mb::Camera* camera = previewCamera.get()) camera->setEnabled(on);
}

void MysteryItemPannel::ShowInstantly() {
  UIPanel::ShowInstantly();
  DrawPreview(true);
}
void MysteryItemPannel::Show(float animDuration) {
  UIPanel::Show(animDuration);
  DrawPreview(true);
}
void MysteryItemPannel::HideInstantly() {
  UIPanel::HideInstantly();
  DrawPreview(false);
}
void MysteryItemPannel::Hide(float animDuration) {
  UIPanel::Hide(animDuration);
  DrawPreview(false);
}

// Unlike Hide(float), this bypasses UIPanel and switches the object off at once.
void MysteryItemPannel::Hide() {
  DrawPreview(false);
  gameObject().setActive(false);
}

// The button stays active at scale zero. Its running tween is killed first, or a growth still
// under way would overwrite the zero scale; a later GrowButton() starts from there.
void MysteryItemPannel::ShrinkButton(mb::GameObject* button) {
  if (!button) return;
  engine().tweens().kill(&button->transform());
  button->transform().setLocalScale(glm::vec3(0.f));
  if (mb::Button* b = ButtonOn(button)) b->setInteractable(false);
}

void MysteryItemPannel::GrowButton(mb::GameObject* button, float seconds) {
  if (!button) return;
  mb::TweenManager& tweens = engine().tweens();
  tweens.kill(&button->transform());
  button->setActive(true);
  // Clickable from the first frame of the growth, not from its end.
  if (mb::Button* b = ButtonOn(button)) b->setInteractable(true);
  tweens.scale(button->transform(), 1.f, seconds).setEase(mb::Ease::OutBack);
}

// Also clears up after an opening cut short: the gift's tweens are killed before its scale and
// position are restored, so they cannot move it again.
void MysteryItemPannel::ResetButtonScale() {
  for (mb::GameObject* button : {ContinueButton(), UnlockMysteryUnlockableButton(), NoThanksButton()})
    ShrinkButton(button);
  opening_ = false;
  if (mb::GameObject* gift = MysteryImage()) {
    engine().tweens().kill(&gift->transform());
    gift->setActive(true);
    gift->transform().setLocalScale(glm::vec3(1.f));
    gift->transform().setLocalPosition(glm::vec3(0.f));
  }
  if (mb::GameObject* preview = PreviewImage()) preview->setActive(false);
  if (mb::Text* percentage = MysteryItemPercentage()) percentage->gameObject().setActive(true);
  if (mb::ParticleSystem* confetti = ConfettiParticles()) confetti->Stop(true);
}

void MysteryItemPannel::SetPercentageText(const std::string& text) {
  if (mb::Text* percentage = MysteryItemPercentage()) percentage->setText(text);
}

// `amount` runs from 0 to 1, whereas the label shows a percentage: 40% is 0.4 here.
void MysteryItemPannel::SetGiftFillAmount(float amount) {
  if (mb::UiImage* fill = MysteryFillingImage()) fill->fillAmount = amount;
}

void MysteryItemPannel::DisplayUnlockButtons() {
  GrowButton(UnlockMysteryUnlockableButton(), kButtonGrowSeconds);
  GrowButton(NoThanksButton(), kButtonGrowSeconds);
  // Hidden until ResetButtonScale() shows it again.
  if (mb::Text* percentage = MysteryItemPercentage()) percentage->gameObject().setActive(false);
}

void MysteryItemPannel::DisplayContinueButton() {
  GrowButton(ContinueButton(), kButtonGrowSeconds);
  GrowButton(NoThanksButton(), kNoThanksGrowSeconds);
}

void MysteryItemPannel::PlayMysteryGiftUnlockSequence() {
  // One gift per video: the offer goes away as the opening starts, and nothing leaves the
  // panel until the hat is handed over.
  ShrinkButton(UnlockMysteryUnlockableButton());
  ShrinkButton(NoThanksButton());
  opening_ = true;
  mb::GameObject* gift = MysteryImage();
  if (!gift) {
    Reveal();
    return;
  }
  mb::TweenManager& tweens = engine().tweens();
  tweens.kill(&gift->transform());
  // Read before the shake starts, since Squash() returns the gift to this spot.
  giftRest_ = gift->transform().localPosition();
  mb::Transform& t = gift->transform();
  tweens.localMoveY(t, giftRest_.y + kShakeOffset, kShakeSwingSeconds)
      .setLoops(kShakeLoops, mb::LoopType::Yoyo);
  mb::Ref<MysteryItemPannel> self(this);
  // Both axes shake for 10 swings of 0.02 s, 0.2 s in all, the same as the haptics. Only this
  // tween carries the callback, so Squash() runs once, and the Ref covers a panel destroyed in the
  // meantime.
  tweens.localMoveX(t, giftRest_.x - kShakeOffset, kShakeSwingSeconds)
      .setLoops(kShakeLoops, mb::LoopType::Yoyo)
      .onComplete([self] {
        if (MysteryItemPannel* p = self.get()) p->Squash();
      });
  if (MysteryManager* manager = MysteryManager::Instance())
    manager->LaunchLoopingVibrations(kShakeHapticSeconds, kShakeHapticPeriod);
}

void MysteryItemPannel::Squash() {
  mb::GameObject* gift = MysteryImage();
  if (!gift) {
    Reveal();
    return;
  }
  // Ends the shake exactly at rest, whatever offset the last swing left. The gift then narrows to
  // half its width and stretches to 1.25 times its height before Reveal().
  gift->transform().setLocalPosition(giftRest_);
  mb::Ref<MysteryItemPannel> self(this);
  engine()
      .tweens()
      .scale(gift->transform(), kSquash, kSquashSeconds)
      .setEase(mb::Ease::OutSine)
      .onComplete([self] {
        if (MysteryItemPannel* p = self.get()) p->Reveal();
      });
}

// The spring back runs alongside the rest, which happens at once. opening_ drops only after the
// manager's hand-over, so opening() still reads true while the hat is being unlocked.
void MysteryItemPannel::Reveal() {
  if (mb::GameObject* gift = MysteryImage())
    engine().tweens().scale(gift->transform(), 1.f, kSpringBackSeconds);
  if (mb::GameObject* preview = PreviewImage()) preview->setActive(true);
  if (mb::ParticleSystem* confetti = ConfettiParticles()) confetti->Play();
  if (MysteryManager* manager = MysteryManager::Instance()) manager->OnGiftOpenedSequenceEnded();
  VibrationManager::VibrateSuccess();
  opening_ = false;
  DisplayContinueButton();
}
