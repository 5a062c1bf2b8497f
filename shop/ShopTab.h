#pragma once
// A tab of the shop screen: clicking it shows its category's grid.
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"
#include "shop/ShopCategoryItem.h"

namespace mb {
class UiImage;
}  // namespace mb

class ShopTab : public mb::Component {
 public:
  using OnTabSelected = mb::UiEvent<ShopTab*>;
  static inline OnTabSelected OnTabSelectedEvent;

  ShopCategoryItem _tabCategory = ShopCategoryItem::UNDEFINED;
  mb::Ref<mb::UiImage> _tabImage;  // its own image, taken at creation

  // The tab's click.
  void Click();

 protected:
  void Awake() override;
};
