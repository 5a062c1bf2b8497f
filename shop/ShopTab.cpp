/*
 * Caches the tab's image and reports clicks through one event shared by the tabs.
 */
#include "shop/ShopTab.h"

#include "platform/ui.h"

void ShopTab::Awake() { _tabImage = gameObject().getComponent<mb::UiImage>(); }

void ShopTab::Click() { OnTabSelectedEvent.invoke(this); }
