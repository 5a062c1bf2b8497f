#pragma once
// One chest of the treasure room: its idle lid wobble, its opening (a spin, the lid thrown
// open) and its reward, coins or a hat from the shop.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ease.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shop/ShopItem.h"

enum class ChestType : int32_t { Money = 0, Skin = 1 };

// The burst a chest gives off as it opens.
struct TR_ChestParticle {
  glm::vec4 color{1.f, 0.85f, 0.3f, 1.f};
  int count = 40;
};

class TR_ChestTween : public mb::Component {
 public:
  mb::Ref<mb::Transform> _skinDisplayerOffset;
  mb::Ref<mb::GameObject> _spinSprite;
  mb::Prefab<TR_ChestParticle> _onChestMoneyOpenedParticle;
  mb::Prefab<TR_ChestParticle> _onChestSkinOpenedParticle;
  mb::Ref<mb::GameObject> _chestUpObject;
  float _openAnimationTime = 0.8f;  // s, idle lid wobble one way
  float _openessValue = 25.f;       // degrees, idle lid wobble
  float _onOpenAnimationTime = 0.2f;
  float _delayAfterAnimation = 0.1f;  // s of real time between the lid thrown open and the reward
  float _scaleUpTime = 0.2f;
  float _chestScaleDownTime = 0.2f;
  mb::Ease _scaleUpEase = mb::Ease::OutBack;
  mb::Ref<mb::UiImage> _moneyIcon;
  mb::Ref<mb::GameObject> _chestVisual;
  ::ChestType _chestType = ::ChestType::Money;
  mb::Ref<mb::Text> _moneyText;
  bool _hasBeenRecolted = false;
  mb::Ref<ShopItem_Spawnable> _skinToUnlock;  // the hat of a skin chest
  int _moneyAmount = 0;
  glm::vec3 _localEulerAnglesAtStart{0.f};
  glm::vec3 _localEulerAnglesTarget{0.f};

  // The chest's click.
  void Action();
  void SetMoneyChest(int moneyAmout);
  void SetSkinChest(ShopItem_Spawnable* associatedSpawnable);
  bool HasBeenRecolted() const { return _hasBeenRecolted; }
  ::ChestType ChestType() const { return _chestType; }
  // The hat a skin chest shows once open (empty for none).
  const std::string& skinId() const { return skinId_; }
  // Between an accepted click and its reward.
  bool opening() const { return opening_; }

  // Pays the chest out (once) and uses a key; nothing without a key left.
  void CollectReward();

  // The lid's turn about its hinge, degrees (0 closed).
  float lidAngle() const { return lidAngle_; }

 protected:
  void Start() override;

 private:
  void SetLidAngle(float degrees);
  void ScheduleWobble(float delay);
  void Wobble();
  void ThrowLidOpen();
  void Burst(const mb::Prefab<TR_ChestParticle>& effect);
  void ShowHat();

  glm::quat lidRest_{1.f, 0.f, 0.f, 0.f};
  float lidAngle_ = 0.f;
  bool opening_ = false;
  std::string skinId_;
  mb::TweenHandle wobble_;
};
