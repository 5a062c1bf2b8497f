#pragma once
// The shop: every category's items with ownership and selection, the paid random unlock
// with its highlight animation, the tabs, and the events the wearers and other screens
// listen to.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ease.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"
#include "settings/SceneSingleton.h"
#include "shop/ShopCategoryItem.h"

class ItemCategory;
class ShopItem;
class ShopItem_Spawnable;
class ShopTab;

class ShopManager : public SceneSingleton<ShopManager> {
 public:
  using StoreItemUnlocked = mb::UiEvent<ShopItem*>;
  using OnShopUpdate = mb::UiEvent<>;
  using OnShopExit = mb::UiEvent<>;
  using OnShopOpened = mb::UiEvent<>;
  static inline StoreItemUnlocked OnItemUnlocked;  // the end of a paid random unlock
  static inline OnShopUpdate OnShopUpdateEvent;    // every selection change
  static inline OnShopExit OnShopExitEvent;        // the shop is left
  static inline OnShopOpened OnShopOpenedEvent;

  bool _unlockRandomPerCategories = false;  // draw only from the category on screen
  std::vector<mb::Ref<ItemCategory>> _itemCategories;
  std::vector<int32_t> _unlockPrice;  // coins per draw, by owned count
  mb::Ref<mb::GameObject> SHOP_WORLD_GO;
  glm::vec4 _tabSelectedColor{1.f, 0.8f, 0.25f, 1.f};
  glm::vec4 _tabUnselectedColor{0.55f, 0.6f, 0.7f, 1.f};
  std::vector<mb::Ref<ShopTab>> _shopTabs;
  int32_t _randomMovesBeforeUnlocking = 10;  // highlight steps of a draw, at most
  float _randomAnimationDuration = 3.f;      // seconds of game time
  mb::Ease _randomAnimationEase = mb::Ease::OutCubic;
  mb::Ref<ShopTab> _currentlySelectedTab;
  mb::Ref<ItemCategory> _currentCategorySelected;   // the category on screen
  bool _canInteract = true;                         // false while a draw runs
  std::vector<mb::Ref<ShopItem>> _availableItems;   // category order, then item order
  std::vector<mb::Ref<ShopItem>> _unlockableItems;  // draw candidates
  int32_t randomMoves = 0;
  // Saved item ID per category, in this order; the strings are placeholders until set.
  std::vector<std::pair<ShopCategoryItem, std::string>> _saveDic = {
      {ShopCategoryItem::ANIMATION, "AnimationKey"},
      {ShopCategoryItem::HAT, "HatKey"},
      {ShopCategoryItem::COLOR, "ColorKey"}};
  int32_t lastT = -1;

  // The selection of the last category of that type; null (one log line) when there is none.
  ShopItem* GetCurrentlySelectedItem(ShopCategoryItem categoryType) const;
  // Owned items, defaults included.
  int32_t UnlockedItems() const;
  // The price table's entry for UnlockedItems() - 1, clamped to the table.
  int32_t CurrentUnlockPrice() const;
  const std::vector<mb::Ref<ShopItem>>& AvailableItems() const { return _availableItems; }
  bool CanInteract() const { return _canInteract; }
  ItemCategory* CurrentCategorySelected() const { return _currentCategorySelected.get(); }
  bool UnlockRandomPerCategories() const { return _unlockRandomPerCategories; }
  const std::vector<std::pair<ShopCategoryItem, std::string>>& SaveDictionnary() const { return _saveDic; }
  // Locked mystery hats, in catalogue order.
  std::vector<ShopItem_Spawnable*> NotUnlockedMysteryItem() const;
  // A random locked item of the first category of that type (nothing is unlocked); null
  // (one log line) when all are owned.
  ShopItem* GetRandomItemNotUnlocked(ShopCategoryItem itemCategory);
  // True when a paid draw would find nothing to unlock (the draw button is then refused).
  bool NothingLeftToDraw() const;
  // A draw is animating.
  bool DrawRunning() const { return !_canInteract; }

  void TryUnlockRandom();
  void UnlockRandomItem();
  void OpenShop();
  void UpdateShop();
  void OnShopExitButton();
  void OnTabSelected(ShopTab* selectedTab);
  void InitializeShop();
  void ResetShopPrefs();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<ShopItem*> DrawCandidates() const;
  void FinishDraw(ShopItem* winner);
  int tabListener_ = 0;
};
