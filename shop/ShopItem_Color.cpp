/*
 * Shows the item's colour on its swatch and logs each click after selecting.
 */
#include "shop/ShopItem_Color.h"

#include "platform/log.h"
#include "platform/ui.h"

void ShopItem_Color::Start() {
  if (mb::UiImage* swatch = _shopPreviewImage.get()) swatch->color = _color;
}

void ShopItem_Color::Action() {
  Select();
  mb::log::info("CLICKED ON COLOR");
}
