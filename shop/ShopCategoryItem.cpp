/*
 * Turns a category into fixed text; the switch has no default, so unlisted values reach the final
 * return.
 */
#include "shop/ShopCategoryItem.h"

std::string_view ShopCategoryName(ShopCategoryItem category) {
  switch (category) {
    case ShopCategoryItem::HAT:
      return "HAT";
    case ShopCategoryItem::ANIMATION:
      return "ANIMATION";
    case ShopCategoryItem::COLOR:
      return "COLOR";
    case ShopCategoryItem::UNDEFINED:
      break;
  }
  return "UNDEFINED";
}
