/*
 * Gathers the categories' items into one flat list and runs the tabs and the paid random draw on
 * top of it. A draw passes from TryUnlockRandom (checks and payment) to UnlockRandomItem
 * (candidates, shuffle, highlights) and ends in FinishDraw (unlock, equip, event). _canInteract is
 * false in between, which keeps a second paid draw from starting. InitializeShop has to run first,
 * since owned counts and prices are read from the list it fills.
 */
#include "shop/ShopManager.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyManager.h"
#include "economy/Extender.h"
#include "monetization/NativeAdManger.h"
#include "monetization/SDKEventManager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/UIController.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopTab.h"

void ShopManager::Awake() {
  // The listener captures this and the event is static, so OnDestroy has to remove it by the id
  // kept here.
  tabListener_ = ShopTab::OnTabSelectedEvent.add([this](ShopTab* tab) { OnTabSelected(tab); });
}

void ShopManager::OnDestroy() { ShopTab::OnTabSelectedEvent.remove(tabListener_); }

void ShopManager::Start() { InitializeShop(); }

void ShopManager::OnEnable() {
  if (mb::GameObject* world = SHOP_WORLD_GO.get()) world->setActive(true);
}

void ShopManager::OnDisable() {
  if (mb::GameObject* world = SHOP_WORLD_GO.get()) world->setActive(false);
}

void ShopManager::InitializeShop() {
  // Emptied first so that a repeated call does not list the items twice.
  _availableItems.clear();
  for (const mb::Ref<ItemCategory>& ref : _itemCategories) {
    ItemCategory* category = ref.get();
    if (!category) continue;
    category->Init();
    for (const mb::Ref<ShopItem>& item : category->_items) _availableItems.push_back(item);
  }
  // The first tab is opened only after the categories are initialised, and a tab that is already
  // selected is kept.
  if (!_currentlySelectedTab && !_shopTabs.empty()) OnTabSelected(_shopTabs.front().get());
  if (UIController* ui = UIController::Instance.get()) ui->HidePanelInstantly(UIPanelName::SHOP);
}

ShopItem* ShopManager::GetCurrentlySelectedItem(ShopCategoryItem categoryType) const {
  ShopItem* found = nullptr;
  bool any = false;
  for (const mb::Ref<ItemCategory>& ref : _itemCategories)
    if (ItemCategory* category = ref.get(); category && category->_itemCategory == categoryType) {
      any = true;
      found = category->CurrentlySelectedItem();
    }
  if (!any)
    mb::log::error("THERE IS NO SHOP CATEGORY OF TYPE " + std::string(ShopCategoryName(categoryType)));
  return found;
}

int32_t ShopManager::UnlockedItems() const {
  int32_t count = 0;
  for (const mb::Ref<ShopItem>& item : _availableItems)
    if (item && item->IsUnlocked()) ++count;
  return count;
}

int32_t ShopManager::CurrentUnlockPrice() const {
  // An empty table means a price of 0, and has to be caught here because clamp needs an upper
  // bound of at least 0.
  if (_unlockPrice.empty()) return 0;
  const int last = static_cast<int>(_unlockPrice.size()) - 1;
  // With prices {100, 200, 300}, one owned item gives index 0 and costs 100; none owned gives -1,
  // clamped to 0, also 100; five owned gives 4, clamped to 2, so 300.
  return _unlockPrice[static_cast<size_t>(std::clamp(UnlockedItems() - 1, 0, last))];
}

std::vector<ShopItem_Spawnable*> ShopManager::NotUnlockedMysteryItem() const {
  std::vector<ShopItem_Spawnable*> out;
  for (const mb::Ref<ShopItem>& item : _availableItems)
    if (auto* hat = dynamic_cast<ShopItem_Spawnable*>(item.get());
        hat && hat->_isMystery && !hat->IsUnlocked())
      out.push_back(hat);
  return out;
}

ShopItem* ShopManager::GetRandomItemNotUnlocked(ShopCategoryItem itemCategory) {
  // This is the same list a running draw indexes from its tween, so call this only while no draw
  // is running.
  _unlockableItems.clear();
  for (const mb::Ref<ItemCategory>& ref : _itemCategories) {
    ItemCategory* category = ref.get();
    if (!category || category->_itemCategory != itemCategory) continue;
    for (const mb::Ref<ShopItem>& item : category->_items)
      if (item && !item->IsUnlocked()) _unlockableItems.push_back(item);
    break;
  }
  Extender::Shuffle(_unlockableItems);
  if (_unlockableItems.empty()) {
    mb::log::info("NO MORE SKINS TO UNLOCK IN CATEGORY " + std::string(ShopCategoryName(itemCategory)));
    return nullptr;
  }
  ShopItem* best = _unlockableItems.front().get();
  mb::log::info("BEST REWARD IN CHEST ROOM : " + best->UniqueID());
  return best;
}

// In per-category mode the result is empty when no category is on screen, which also makes
// NothingLeftToDraw true.
std::vector<ShopItem*> ShopManager::DrawCandidates() const {
  std::vector<ShopItem*> out;
  if (_unlockRandomPerCategories) {
    if (ItemCategory* category = _currentCategorySelected.get())
      for (const mb::Ref<ShopItem>& item : category->_items)
        if (item && !item->IsUnlocked()) out.push_back(item.get());
    return out;
  }
  for (const mb::Ref<ShopItem>& item : _availableItems)
    if (item && !item->IsUnlocked()) out.push_back(item.get());
  return out;
}

bool ShopManager::NothingLeftToDraw() const { return DrawCandidates().empty(); }

void ShopManager::TryUnlockRandom() {
  if (!_canInteract) return;
  // Coins are only taken for a draw that can unlock something.
  if (NothingLeftToDraw()) {
    mb::log::info("No more items to unlock ! Aborting.");
    return;
  }
  CurrencyManager* coins = CurrencyManager::Instance.get();
  // Payment is the last gate before the draw. The price is read before the unlock, which raises
  // the owned count and may move the price on.
  if (!coins || !coins->RemoveCurrency(static_cast<float>(CurrentUnlockPrice()))) return;
  UnlockRandomItem();
}

void ShopManager::UnlockRandomItem() {
  if (UnlockedItems() >= static_cast<int32_t>(_availableItems.size())) {
    mb::log::info("No more items to unlock ! Aborting.");
    if (_unlockRandomPerCategories) {
      const ItemCategory* category = _currentCategorySelected.get();
      SDKEventManager::CustomEvent(
          "ALL ITEMS OF CATEGORY " +
          std::string(ShopCategoryName(category ? category->_itemCategory : ShopCategoryItem::UNDEFINED)) +
          " UNLOCKED");
    } else {
      SDKEventManager::CustomEvent("ALL ITEMS ARE UNLOCKED");
    }
    return;
  }
  // Each way out from here has to set this back to true, here or through FinishDraw, or the draw
  // button stays refused.
  _canInteract = false;
  _unlockableItems.clear();
  for (ShopItem* item : DrawCandidates()) _unlockableItems.push_back(item);
  if (_unlockableItems.empty()) {
    mb::log::info("NO MORE ITEMS TO UNLOCK IN THIS SECTION");
    _canInteract = true;
    return;
  }
  // A single candidate wins at once, without the highlight animation.
  if (_unlockableItems.size() == 1) {
    FinishDraw(_unlockableItems.front().get());
    return;
  }
  Extender::Shuffle(_unlockableItems);
  const int32_t count = static_cast<int32_t>(_unlockableItems.size());
  // At most two rounds of the list: 3 candidates give min(10, 6) = 6 moves, 8 give min(10, 16) =
  // 10.
  randomMoves = std::min(_randomMovesBeforeUnlocking, 2 * count);
  // No step has the number -1, so the first highlight is never taken for a repeat.
  lastT = -1;
  // One highlight per whole step the value crosses, from randomMoves down to 0; the start
  // value is shown at once so the first candidate lights up as the draw begins.
  auto step = [this](float value) {
    const int32_t k = static_cast<int32_t>(value);
    if (k == lastT || _unlockableItems.empty()) return;
    lastT = k;
    // With 3 candidates and 6 moves, steps 6, 5, 4, 3, 2, 1, 0 light indexes 0, 2, 1, 0, 2, 1, 0.
    // A long frame may skip some of them.
    const size_t index = static_cast<size_t>(k % static_cast<int32_t>(_unlockableItems.size()));
    // Candidates are still locked, so each highlight also shakes the item and gives a light pulse.
    if (ShopItem* candidate = _unlockableItems[index].get()) candidate->Select();
  };
  step(static_cast<float>(randomMoves));
  engine()
      .tweens()
      .value(this, static_cast<float>(randomMoves), 0.f, _randomAnimationDuration, step)
      .setEase(_randomAnimationEase)
      .onComplete([this, step] {
        // Makes sure the count ends on step 0. The winner is therefore the first entry of the
        // shuffled list: the shuffle decides the draw, and the animation only leads up to it.
        step(0.f);
        const size_t index =
            static_cast<size_t>(std::max(lastT, 0) % static_cast<int32_t>(_unlockableItems.size()));
        FinishDraw(_unlockableItems[index].get());
      });
}

void ShopManager::FinishDraw(ShopItem* winner) {
  if (winner) {
    // Unlock comes first: Select would shake a locked item, and TryEquip would ignore it.
    winner->Unlock();
    winner->Select();
    winner->TryEquip();
  }
  // Released before the event, so listeners already see the draw as over; a null winner releases
  // it too, but sends no event.
  _canInteract = true;
  if (winner) OnItemUnlocked.invoke(winner);
}

void ShopManager::OpenShop() {
  // Listeners run before the panel is shown.
  OnShopOpenedEvent.invoke();
  // The home screen's push ad stays off the shop; the menu asks for it again when it shows.
  if (NativeAdManger* ads = NativeAdManger::Instance()) ads->ClosePushView();
  if (UIController* ui = UIController::Instance.get()) ui->ShowPanelInstantly(UIPanelName::SHOP);
}

void ShopManager::UpdateShop() {
  mb::log::info("UPDATE SHOP");
  OnShopUpdateEvent.invoke();
}

void ShopManager::OnShopExitButton() { OnShopExitEvent.invoke(); }

void ShopManager::OnTabSelected(ShopTab* selectedTab) {
  if (!selectedTab) return;
  // The old tab is recoloured before the new one, so choosing the same tab again leaves it in the
  // selected colour.
  if (ShopTab* previous = _currentlySelectedTab.get())
    if (mb::UiImage* image = previous->_tabImage.get()) image->color = _tabUnselectedColor;
  if (mb::UiImage* image = selectedTab->_tabImage.get()) image->color = _tabSelectedColor;
  _currentlySelectedTab = selectedTab;
  if (ItemCategory* shown = _currentCategorySelected.get()) shown->gameObject().setActive(false);
  // If no category matches the tab, nothing stays on screen and a per-category draw finds no
  // candidates.
  _currentCategorySelected = nullptr;
  for (const mb::Ref<ItemCategory>& ref : _itemCategories)
    if (ItemCategory* category = ref.get();
        category && category->_itemCategory == selectedTab->_tabCategory) {
      _currentCategorySelected = category;
      category->gameObject().setActive(true);
      return;
    }
  mb::log::error("THERE IS NO SHOP CATEGORY MATCHING THE SELECTED TAB");
}

void ShopManager::ResetShopPrefs() {
  const size_t count = engine().scenes().findObjectsOfType<ItemCategory>(true).size();
  for (size_t i = 0; i < count && i < _itemCategories.size(); ++i) {
    ItemCategory* category = _itemCategories[i].get();
    if (!category) continue;
    // The category's name is also its file name. Only this file is removed; ownership stays in the
    // preference store under the items' own keys.
    const std::string name(ShopCategoryName(category->_itemCategory));
    if (engine().files().remove(name))
      mb::log::info("Prefs of the shop category " + name + " deleted successfully");
    else
      mb::log::info("There was no prefs saved for shop category : " + name);
  }
}
