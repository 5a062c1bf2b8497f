#pragma once
// The treasure room's chests: which one holds the hat and what the others pay, drawn anew
// every time the room is entered, and the hat on show as the room's best reward.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "settings/SceneSingleton.h"
#include "shop/ItemCategory.h"
#include "shop/TR_ChestTween.h"

class TR_ChestManager : public SceneSingleton<TR_ChestManager> {
 public:
  ShopCategoryItem _bestRewardCategory = ShopCategoryItem::HAT;
  std::vector<mb::Ref<TR_ChestTween>> _allChests;
  std::vector<int> _possibleMoneyAmoutInChests;
  mb::Ref<mb::Transform> _bestRewardSpawn;
  // The hat on show (its model id); empty when no hat is left to win.
  std::string bestRewardGO;
  // Its caption, shown only while a hat is on show.
  mb::Ref<mb::GameObject> bestRewardLabel;

  bool AllChestsAreUnlocked() const;
  // Closed chests between a click and their reward: each will use a key.
  int ClosedChestsOpening() const;
  // Fills the chests: one skin chest (while a hat is left to win), coins in the others.
  void SetUpChests();

 protected:
  void Start() override;

 private:
  void ShowBestReward();
  mb::Ref<mb::GameObject> bestRewardShown_;
};
