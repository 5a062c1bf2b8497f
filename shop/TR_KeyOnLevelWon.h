#pragma once
// A key for every won level (an endless run gives none): picked up as the success screen
// opens, kept at once, and shown there on the key counter with the new key popping in.
#include "platform/scene.h"

class TR_GameplayKeyDisplayer;
class TR_Key;

class TR_KeyOnLevelWon : public mb::Component {
 public:
  mb::Ref<TR_Key> key;
  mb::Ref<TR_GameplayKeyDisplayer> counter;

  // What the end of a fight does: a key when the level was won.
  void OnGameEnded();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int endedListener_ = 0;
};
