#pragma once
// The plain ways in and out of the treasure room: a button's click calls Action.
#include "platform/scene.h"

// Leaves the room for the game scene, once every chest is open.
class TR_HomeButton : public mb::Component {
 public:
  void Action();

 protected:
  void Awake() override;
};

// Leaves the room for the game scene when the keys ran out and more are declined.
class TR_NoThanksButton : public mb::Component {
 public:
  void Action();

 protected:
  void Awake() override;
};

// Enters the room from the game scene, with a full road of keys.
class TR_GoToChestRoomButton : public mb::Component {
 public:
  void Action();

 protected:
  void Awake() override;
};
