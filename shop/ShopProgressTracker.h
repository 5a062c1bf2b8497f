#pragma once
// The shop's "owned / total" counter ("07/24"), refreshed at every unlock.
#include "platform/scene.h"

namespace mb {
class Text;
}  // namespace mb

class ShopItem;

class ShopProgressTracker : public mb::Component {
 public:
  mb::Ref<mb::Text> m_Text;

  void Refresh();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
  bool subscribed_ = false;
};
