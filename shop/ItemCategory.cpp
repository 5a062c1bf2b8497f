#include "shop/ItemCategory.h"

#include <cctype>
#include <optional>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopSelectionFile.h"

void ItemCategory::Awake() {
  exitListener_ = ShopManager::OnShopExitEvent.add([this] { SelectAlreadyEquippedItem(); });
}

void ItemCategory::OnDestroy() { ShopManager::OnShopExitEvent.remove(exitListener_); }

void ItemCategory::Init() {
  for (const mb::Ref<ShopItem>& item : _items)
    if (ShopItem* i = item.get()) i->_parentCategory = this;
  SelectAlreadyEquippedItem();
  if (ShopItem* selected = _currentlySelectedItem.get()) selected->Select();
  OnCategoryInitializedEvent.invoke();
  gameObject().setActive(false);
}

namespace {
ShopItem* DefaultItem(const std::vector<mb::Ref<ShopItem>>& items) {
  for (const mb::Ref<ShopItem>& item : items)
    if (ShopItem* i = item.get(); i && i->_isUnlockByDefault) return i;
  return nullptr;
}
}  // namespace

void ItemCategory::SelectAlreadyEquippedItem() {
  _pathSavedItem = std::string(ShopCategoryName(_itemCategory));
  mb::DataFiles& files = engine().files();
  const std::optional<std::string> text =
      files.exists(_pathSavedItem) ? files.read(_pathSavedItem) : std::nullopt;
  ShopItem* chosen = nullptr;
  if (text) {
    const std::optional<std::string> saved = shop_selection_file::SavedItemID(*text, _itemCategory);
    if (saved) {
      for (const mb::Ref<ShopItem>& item : _items)
        if (ShopItem* i = item.get(); i && i->UniqueID() == *saved) {
          chosen = i;
          break;
        }
    }
    // A file that names nothing owned here (damaged, or from another catalogue) must not
    // leave the category bare: its default applies until the player equips something.
    if (!chosen || !chosen->IsUnlocked()) {
      mb::log::errorf(
          "The shop selection file {} holds no owned item of its category ({}) : the default item applies",
          _pathSavedItem, saved ? "'" + *saved + "'" : std::string("unreadable"));
      chosen = nullptr;
    }
  }
  if (!chosen) {
    chosen = DefaultItem(_items);
    if (!chosen)
      mb::log::error("YOU DID NOT SET WHICH ITEM SHOULD BE SELECTED BY DEFAULT IN THE ITEMS OF CATERGORY " +
                     std::string(ShopCategoryName(_itemCategory)));
  }
  _currentlySelectedItem = chosen;
  ShopManager::Instance()->UpdateShop();
}

void ItemCategory::Select(ShopItem* item) {
  for (const mb::Ref<ShopItem>& other : _items)
    if (ShopItem* o = other.get(); o && o != item) o->Deselect();
  _currentlySelectedItem = item;
  ShopManager* shop = ShopManager::Instance();
  if (item && item->IsUnlocked()) {
    for (auto& [category, id] : shop->_saveDic)
      if (category == _itemCategory) id = item->UniqueID();
    _pathSavedItem = std::string(ShopCategoryName(_itemCategory));
    // Only the file's own entry is ever read back: when it already names this item (every start
    // restores the saved choice this way) there is nothing to write. Otherwise written by atomic
    // replace, so a crash leaves the old selection or the new one, never none.
    mb::DataFiles& files = engine().files();
    const std::optional<std::string> text = files.exists(_pathSavedItem) ? files.read(_pathSavedItem) : std::nullopt;
    const std::optional<std::string> saved =
        text ? shop_selection_file::SavedItemID(*text, _itemCategory) : std::nullopt;
    if (saved != item->UniqueID()) files.write(_pathSavedItem, shop_selection_file::Serialize(shop->_saveDic));
  }
  shop->UpdateShop();
}
