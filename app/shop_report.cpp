/*
 * Turns the live shop into one JSON value, read straight from the scene's ShopManager at the
 * moment of the call, with null standing for no shop or one whose item list is empty.
 */
#include "app/shop_report.h"

#include "platform/engine.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"

namespace mb::app {

nlohmann::json shopReport() {
  // Looked up, not through Instance(), which would make a shop where the scene has none.
  const ShopManager* shop = mb::Engine::get().scenes().findObjectOfType<ShopManager>(true);
  if (!shop || shop->AvailableItems().empty()) return nullptr;
  // An entry of the right category with nothing selected does not end the search: a later entry of
  // that category may still answer, and null comes only after the whole list.
  auto selected = [shop](ShopCategoryItem category) -> nlohmann::json {
    for (const mb::Ref<ItemCategory>& c : shop->_itemCategories)
      if (c && c->_itemCategory == category)
        if (const ShopItem* item = c->CurrentlySelectedItem()) return item->UniqueID();
    return nullptr;
  };
  // With no tab selected this is null, and so is the "tab" field.
  const ShopTab* tab = shop->_currentlySelectedTab.get();
  return {{"owned", shop->UnlockedItems()},
          {"total", shop->AvailableItems().size()},
          {"hat", selected(ShopCategoryItem::HAT)},
          {"animation", selected(ShopCategoryItem::ANIMATION)},
          {"color", selected(ShopCategoryItem::COLOR)},
          {"drawing", shop->DrawRunning()},
          {"price", shop->CurrentUnlockPrice()},
          {"tab",
           tab ? nlohmann::json(std::string(ShopCategoryName(tab->_tabCategory))) : nlohmann::json(nullptr)}};
}

}  // namespace mb::app
