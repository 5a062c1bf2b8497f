#pragma once
// The mystery gift's panel: the wrapped gift over its gauge and percentage, the unlock (a
// rewarded video), no-thanks and continue buttons, and the stand where the won hat shows
// after the opening (shake, squash, confetti).
#include <memory>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"
#include "screens/UIPanel.h"

class MysteryItemPannel : public UIPanel {
 public:
  // The opening: the shake's offset (canvas units), one swing's length and the swings, then
  // the squash and its spring back (seconds).
  static constexpr float kShakeOffset = 10.f;
  static constexpr float kShakeSwingSeconds = 0.02f;
  static constexpr int kShakeLoops = 10;
  static constexpr float kShakeHapticSeconds = 0.2f;
  static constexpr float kShakeHapticPeriod = 0.04f;
  static constexpr glm::vec3 kSquash{0.5f, 1.25f, 1.f};
  static constexpr float kSquashSeconds = 0.5f;
  static constexpr float kSpringBackSeconds = 0.1f;
  // The buttons grow in with an overshoot.
  static constexpr float kButtonGrowSeconds = 0.3f;
  static constexpr float kNoThanksGrowSeconds = 0.2f;

  mb::Ref<mb::GameObject> _continueButton;
  mb::Ref<mb::GameObject> _unlockMysteryUnlockableButton;  // carries the RB_UnlockDance button
  mb::Ref<mb::GameObject> _noThanksButton;
  mb::Ref<mb::GameObject> _mysteryImage;  // the wrapped gift
  mb::Ref<mb::GameObject> _previewImage;  // the stand with the won hat, shown once opened
  mb::Ref<mb::Text> _mysteryItemPercentage;
  mb::Ref<mb::UiImage> _mysteryFillingImage;
  mb::Ref<mb::ParticleSystem> _confettiParticles;
  // Draws the stand into the preview's texture while the panel is shown.
  mb::Ref<mb::Camera> previewCamera;
  // The stand with its camera: active only while the panel shows, since nothing culls what
  // no camera sees and the fight keeps to a budget of draw calls.
  mb::Ref<mb::GameObject> standObject;

  mb::GameObject* ContinueButton() const { return _continueButton.get(); }
  mb::GameObject* UnlockMysteryUnlockableButton() const { return _unlockMysteryUnlockableButton.get(); }
  mb::GameObject* NoThanksButton() const { return _noThanksButton.get(); }
  mb::GameObject* MysteryImage() const { return _mysteryImage.get(); }
  mb::GameObject* PreviewImage() const { return _previewImage.get(); }
  mb::Text* MysteryItemPercentage() const { return _mysteryItemPercentage.get(); }
  mb::UiImage* MysteryFillingImage() const { return _mysteryFillingImage.get(); }
  mb::ParticleSystem* ConfettiParticles() const { return _confettiParticles.get(); }

  // The three buttons at scale 0, the gift closed, the stand hidden, the percentage shown.
  void ResetButtonScale();
  void SetPercentageText(const std::string& text);
  void SetGiftFillAmount(float amount);
  void DisplayUnlockButtons();
  void DisplayContinueButton();
  // Shake, squash, spring back with the stand and confetti, then the hand-over and continue.
  void PlayMysteryGiftUnlockSequence();
  void Hide();

  // Whether the opening is playing (from the shake to the hand-over).
  bool opening() const { return opening_; }

  void ShowInstantly() override;
  void Show(float animDuration) override;
  void HideInstantly() override;
  void Hide(float animDuration) override;

 private:
  void Squash();
  void Reveal();
  void GrowButton(mb::GameObject* button, float seconds);
  void ShrinkButton(mb::GameObject* button);
  void EnsurePreviewTarget();
  void DrawPreview(bool on);
  std::unique_ptr<mb::Sprite> previewSprite_;
  glm::vec3 giftRest_{0.f};
  bool opening_ = false;
};
