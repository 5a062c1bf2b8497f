#pragma once
// The treasure-room keys: how many the player holds, up to a maximum, and the room's opening
// and closing. The count lives in memory; only a used key and SaveKeyCount write it.
#include "platform/ui_event.h"
#include "settings/SceneSingleton.h"

class TR_KeyManager : public SceneSingleton<TR_KeyManager> {
 public:
  using OnKeyUsed = mb::UiEvent<>;
  using OnChestRoomOpened = mb::UiEvent<>;
  // The key count changed (a key used or keys added).
  static inline OnKeyUsed OnKeyUsedEvent;
  static inline OnChestRoomOpened OnChestRoomOpenedEvent;

  static constexpr const char* CURRENT_TREASURE_KEY_NUMBER_KEY = "CurrentTreasureKeyNumber";
  // Keys the room hands out as it opens (topped up to the maximum).
  static constexpr int kKeysOnRoomOpening = 3;
  // The scenes the room is entered from and left to.
  static constexpr const char* kChestRoomScene = "TreasureRoom";
  static constexpr const char* kGameScene = "Game";

  static constexpr int kDefaultMaxKeyNumber = 3;
  int _maxKeyNumber = kDefaultMaxKeyNumber;
  int _currentKeyNumber = 0;

  int MaxKeyNumber() const { return _maxKeyNumber; }
  int CurrentKeyNumber() const { return _currentKeyNumber; }
  bool HasKeyLeft() const { return _currentKeyNumber > 0; }
  bool canOpenChestRoom() const { return _currentKeyNumber >= _maxKeyNumber; }

  void AddKey(int keysToAdd);
  void UseKey();
  void SaveKeyCount();
  // Shows the room's panel over everything else and hands out its keys.
  void OpenChestRoom();
  // Back to the game scene; unopened chests are lost with the room.
  void CloseChestRoom();

  // The stored count, as the room and the game scene read it when they start.
  static int StoredKeyCount(int maxKeyNumber);

 protected:
  void Awake() override;
};
