#pragma once
// The shop's buttons: the menu's way in (with its icon animation), the way out, and the
// paid random unlock with its price.
#include <vector>

#include "platform/scene.h"

namespace mb {
class Button;
class Text;
class UiImage;
struct Sprite;
}  // namespace mb

class BUTTON_ShowShop : public mb::Component {
 public:
  bool _animateIcon = false;
  std::vector<const mb::Sprite*> _shopIcons;
  mb::Ref<mb::UiImage> _buttonImage;
  float _moveMult = 8.f;                  // canvas units
  float _moveTime = 0.15f;                // seconds
  float _delayBeforeSpriteChange = 2.5f;  // seconds
  float timer = 0.f;
  int currentSpriteIndex = 0;

  void Action();

 protected:
  void Update() override;
};

class BUTTON_CloseShop : public mb::Component {
 public:
  void Action();
};

class BUTTON_TryUnlockRandom : public mb::Component {
 public:
  mb::Ref<mb::Button> m_Button;
  mb::Ref<mb::Text> m_PriceDisplayer;

  void Action();
  void UpdateButtonState();

 protected:
  void Start() override;
};
