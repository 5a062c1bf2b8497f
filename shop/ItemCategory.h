#pragma once
// One category's grid: its items in display order, its one selection and the selection
// file that keeps the equipped item across runs.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"
#include "shop/ShopCategoryItem.h"

class ShopItem;

class ItemCategory : public mb::Component {
 public:
  using OnCategoryInitialized = mb::UiEvent<>;
  static inline OnCategoryInitialized OnCategoryInitializedEvent;

  ShopCategoryItem _itemCategory = ShopCategoryItem::UNDEFINED;
  std::vector<mb::Ref<ShopItem>> _items;  // display order
  mb::Ref<ShopItem> _currentlySelectedItem;
  std::string _pathSavedItem;  // the category's value name, relative to the data folder

  ShopItem* CurrentlySelectedItem() const { return _currentlySelectedItem.get(); }

  // Parents the items, restores the saved selection, selects it, announces itself and
  // hides its grid.
  void Init();
  // Restores the saved selection (also run whenever the shop is left).
  void SelectAlreadyEquippedItem();
  // The selection becomes `item`; saved when `item` is owned.
  void Select(ShopItem* item);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int exitListener_ = 0;
};
