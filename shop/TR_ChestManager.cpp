/*
 * Deals out the contents of the chest room. Start calls SetUpChests, which draws one chest index
 * for the hat, asks the shop for a hat not yet unlocked and gives the other chests a random amount
 * from the money list. The chosen model id goes into bestRewardGO, from which ShowBestReward
 * builds a turning copy. The two queries read the chests' own flags, so no separate count has to
 * be kept in step.
 */
#include "shop/TR_ChestManager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "shop/HatModels.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/TR_Spin.h"

namespace {
constexpr float kBestRewardSpin = 50.f;  // degrees a second
constexpr float kBestRewardScale = 1.5f;
}  // namespace

void TR_ChestManager::Start() { SetUpChests(); }

bool TR_ChestManager::AllChestsAreUnlocked() const {
  for (const auto& chest : _allChests)
    if (chest && !chest->HasBeenRecolted()) return false;
  // An empty list also ends up here and counts as all unlocked.
  return true;
}

int TR_ChestManager::ClosedChestsOpening() const {
  int n = 0;
  for (const auto& chest : _allChests)
    if (chest && chest->opening() && !chest->HasBeenRecolted()) ++n;
  return n;
}

void TR_ChestManager::SetUpChests() {
  if (_allChests.empty()) {
    mb::log::error("TR_ChestManager : no chest in the room");
    return;
  }
  bestRewardGO.clear();
  mb::Random& random = engine().random();
  // The upper bound is exclusive: 9 chests give an index from 0 to 8.
  const int skinIndex = random.range(0, static_cast<int>(_allChests.size()));

  // The hat first: with none left to win, that chest pays coins like the others.
  ShopItem_Spawnable* hat = nullptr;
  if (_bestRewardCategory != ShopCategoryItem::HAT)
    mb::log::error("TR_ChestManager : the best reward must be a hat, every chest holds coins");
  else
    hat = dynamic_cast<ShopItem_Spawnable*>(
        ShopManager::Instance()->GetRandomItemNotUnlocked(_bestRewardCategory));

  for (int i = 0; i < static_cast<int>(_allChests.size()); ++i) {
    TR_ChestTween* chest = _allChests[static_cast<size_t>(i)].get();
    if (!chest) continue;
    if (i == skinIndex && hat) {
      // Set only when a chest takes the hat: with a null entry at skinIndex it stays empty and
      // nothing goes on show.
      bestRewardGO = std::string(hat->ObjectToSpawn());
      chest->SetSkinChest(hat);
      continue;
    }
    if (_possibleMoneyAmoutInChests.empty()) {
      mb::log::error("TR_ChestManager : no money amount for the chests");
      // A chest worth 0 still opens and still takes a key.
      chest->SetMoneyChest(0);
      continue;
    }
    const int pick = random.range(0, static_cast<int>(_possibleMoneyAmoutInChests.size()));
    chest->SetMoneyChest(_possibleMoneyAmoutInChests[static_cast<size_t>(pick)]);
  }
  ShowBestReward();
}

void TR_ChestManager::ShowBestReward() {
  // The copy from an earlier setup goes first, or calling SetUpChests again would leave two hats
  // on the spawn point.
  if (bestRewardShown_) engine().scenes().destroy(bestRewardShown_.get());
  mb::Transform* spawn = _bestRewardSpawn.get();
  if (mb::GameObject* label = bestRewardLabel.get()) label->setActive(spawn && !bestRewardGO.empty());
  if (!spawn || bestRewardGO.empty()) return;
  mb::GameObject* shown = hat_models::Build(engine().scenes(), bestRewardGO, spawn);
  if (!shown) return;
  shown->setActive(true);
  shown->transform().setLocalPosition(glm::vec3(0.f));
  shown->transform().setLocalEulerAngles({-18.f, 0.f, 0.f});
  shown->transform().setLocalScale(glm::vec3(kBestRewardScale));
  shown->addComponent<TR_Spin>()->degreesPerSecond = kBestRewardSpin;
  bestRewardShown_ = shown;
}
