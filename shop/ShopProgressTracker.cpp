/*
 * Writes the unlocked and available item counts into a text field, once at start and again on each
 * unlock event until the component is destroyed.
 */
#include "shop/ShopProgressTracker.h"

#include <fmt/format.h>

#include "platform/ui.h"
#include "shop/ShopManager.h"

void ShopProgressTracker::Start() {
  Refresh();
  listener_ = ShopManager::OnItemUnlocked.add([this](ShopItem*) { Refresh(); });
  subscribed_ = true;
}

void ShopProgressTracker::OnDestroy() {
  // The listener captures this, so it must be gone before the component is.
  if (subscribed_) ShopManager::OnItemUnlocked.remove(listener_);
}

void ShopProgressTracker::Refresh() {
  mb::Text* text = m_Text.get();
  if (!text) return;
  const ShopManager* shop = ShopManager::Instance();
  text->setText(fmt::format("{:02}/{:02}", shop->UnlockedItems(), shop->AvailableItems().size()));
}
