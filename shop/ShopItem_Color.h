#pragma once
// A body colour: its swatch in the grid and the tint every wearer's uniform takes.
#include <glm/glm.hpp>

#include "shop/ShopItem.h"

namespace mb {
class UiImage;
}  // namespace mb

class ShopItem_Color : public ShopItem {
 public:
  mb::Ref<mb::UiImage> _shopPreviewImage;
  glm::vec4 _color{1.f};

  void Action() override;

 protected:
  void Start() override;
};
