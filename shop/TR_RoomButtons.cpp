/*
 * Wires each button's click to its component's Action, which either closes the chest room through
 * the key manager or loads its scene.
 */
#include "shop/TR_RoomButtons.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/TR_KeyManager.h"

namespace {
template <class T>
void clickCallsAction(T& owner) {
  if (mb::Button* button = owner.gameObject().template getComponent<mb::Button>()) {
    // The handler keeps a Ref and looks the component up at every click, calling Action only if it
    // is still found.
    mb::Ref<T> self(&owner);
    button->onClick.add([self] {
      if (T* t = self.get()) t->Action();
    });
  }
}
}  // namespace

void TR_HomeButton::Awake() { clickCallsAction(*this); }
void TR_HomeButton::Action() { TR_KeyManager::Instance()->CloseChestRoom(); }

void TR_NoThanksButton::Awake() { clickCallsAction(*this); }
void TR_NoThanksButton::Action() { TR_KeyManager::Instance()->CloseChestRoom(); }

void TR_GoToChestRoomButton::Awake() { clickCallsAction(*this); }
void TR_GoToChestRoomButton::Action() {
  TR_KeyManager* keys = TR_KeyManager::Instance();
  // Without enough keys the click is logged and the current scene stays.
  if (!keys->canOpenChestRoom()) {
    mb::log::infof("The chest room needs {} keys, {} held", keys->MaxKeyNumber(), keys->CurrentKeyNumber());
    return;
  }
  engine().scenes().loadScene(TR_KeyManager::kChestRoomScene);
}
