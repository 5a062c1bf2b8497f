#pragma once
// A shop holding one hat category as the shipped catalogue lists it: no hat (owned, the
// default), a few shop hats and the mystery hats, each item an object named by its id. For
// tests of what other screens do with the shop, on a scene that has no catalogue of its own.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace mb::test {

struct HatCatalogue {
  ShopManager* shop = nullptr;
  ItemCategory* hats = nullptr;
  std::vector<ShopItem_Spawnable*> items;  // catalogue order

  ShopItem_Spawnable* item(const std::string& id) const {
    for (ShopItem_Spawnable* i : items)
      if (i->UniqueID() == id) return i;
    return nullptr;
  }
};

inline const std::vector<std::string>& MysteryHatIds() {
  static const std::vector<std::string> ids{"halo", "traffic_cone", "samurai_kabuto"};
  return ids;
}

// Built in one go; the shop initialises (restores the selection, hides the mystery hats) when
// the scene next starts its new objects, i.e. after one frame.
inline HatCatalogue BuildHatCatalogue(SceneManager& scenes,
                                      const std::vector<std::string>& shopHats = {"beret", "top_hat"},
                                      const std::vector<std::string>& mysteryHats = MysteryHatIds()) {
  SceneManager::BuildScope scope(scenes);
  HatCatalogue c;
  c.shop = scenes.create("ShopManager")->addComponent<ShopManager>();
  GameObject* grid = scenes.create("HatCategory");
  c.hats = grid->addComponent<ItemCategory>();
  c.hats->_itemCategory = ShopCategoryItem::HAT;
  auto add = [&](const std::string& id, const std::string& model, bool mystery, bool owned) {
    ShopItem_Spawnable* item = scenes.create(id, &grid->transform())->addComponent<ShopItem_Spawnable>();
    item->_objectToSpawn = model;
    item->_isMystery = mystery;
    item->_isUnlockByDefault = owned;
    c.hats->_items.emplace_back(item);
    c.items.push_back(item);
  };
  add("no_hat", "", false, true);
  for (const std::string& id : shopHats) add(id, id, false, false);
  for (const std::string& id : mysteryHats) add(id, id, true, false);
  c.shop->_itemCategories.emplace_back(c.hats);
  return c;
}

// The hat category of the scene's own shop (the shipped catalogue), seen the same way.
inline HatCatalogue SceneHatCatalogue() {
  HatCatalogue c;
  c.shop = ShopManager::Instance();
  for (const Ref<ItemCategory>& category : c.shop->_itemCategories)
    if (category && category->_itemCategory == ShopCategoryItem::HAT) {
      c.hats = category.get();
      break;
    }
  if (c.hats)
    for (const Ref<ShopItem>& item : c.hats->_items)
      if (auto* hat = dynamic_cast<ShopItem_Spawnable*>(item.get())) c.items.push_back(hat);
  return c;
}

}  // namespace mb::test
