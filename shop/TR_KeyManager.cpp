/*
 * Keeps the number of keys held and moves the player in and out of the treasure room. Awake loads
 * the stored count, then AddKey and UseKey change it and fire OnKeyUsedEvent. UseKey also stores
 * the result, but AddKey doesn't: callers whose keys must outlast the scene call SaveKeyCount
 * afterwards.
 */
#include "shop/TR_KeyManager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/StoredValue.h"

int TR_KeyManager::StoredKeyCount(int maxKeyNumber) {
  return ReadStoredInt(CURRENT_TREASURE_KEY_NUMBER_KEY, 0, 0, std::max(0, maxKeyNumber));
}

// Read at creation rather than one frame later, so that whatever asks for the count as the
// scene starts (the road, the room's opening) already sees the stored one.
void TR_KeyManager::Awake() { _currentKeyNumber = StoredKeyCount(_maxKeyNumber); }

void TR_KeyManager::AddKey(int keysToAdd) {
  if (_currentKeyNumber >= _maxKeyNumber) {
    mb::log::info("Can't add more key : current key number would be higher than max key number");
    return;
  }
  if (keysToAdd <= 0) {
    mb::log::errorf("AddKey : {} keys is not a number of keys to add", keysToAdd);
    return;
  }
  // With 2 of 3 keys held, adding 3 gives 3, not 5.
  _currentKeyNumber = std::min(_maxKeyNumber, _currentKeyNumber + keysToAdd);
  OnKeyUsedEvent.invoke();
}

void TR_KeyManager::UseKey() {
  if (_currentKeyNumber <= 0) {
    mb::log::info("Can't use any key : current key number = 0");
    return;
  }
  --_currentKeyNumber;
  OnKeyUsedEvent.invoke();
  SaveKeyCount();
}

void TR_KeyManager::SaveKeyCount() {
  mb::PlayerPrefs::SetInt(CURRENT_TREASURE_KEY_NUMBER_KEY, _currentKeyNumber);
}

void TR_KeyManager::OpenChestRoom() {
  if (UIController* ui = UIController::Instance.get())
    ui->ShowPanelInstantly(UIPanelName::TREASURE_ROOM, true);
  else
    mb::log::error("OpenChestRoom : no screen controller to show the treasure room on");
  // Invoked before AddKey, so its listeners still see the count without the room's keys; AddKey
  // then fires its own event if the count grows.
  OnChestRoomOpenedEvent.invoke();
  AddKey(kKeysOnRoomOpening);
}

void TR_KeyManager::CloseChestRoom() { engine().scenes().loadScene(kGameScene); }
