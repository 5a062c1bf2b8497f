#include "app/gift_report.h"

#include "flow/GameManager.h"
#include "platform/engine.h"
#include "shop/MysteryManager.h"
#include "shop/ShopManager.h"

namespace mb::app {

void addGiftState(nlohmann::json& s) {
  const SceneManager& scenes = Engine::get().scenes();
  const MysteryManager* gifts = scenes.findObjectOfType<MysteryManager>(true);
  if (!gifts) return;
  // The gauge of the last level won: on a gift's level it reads full until the next win. On
  // the success screen the level won is the one the gauge goes by; elsewhere the one before.
  const GameManager* game = GameManager::Instance.get();
  const bool onSuccess = game && game->CurrentGameState == GameState::LEVEL_SUCCESS;
  const int won = MysteryManager::GaugeLevel() - (onSuccess ? 0 : 1);
  const int perGift = gifts->totalStepsToGetGift;
  // Looked up, not made: a report must not add a shop to the scene.
  const ShopManager* shop = scenes.findObjectOfType<ShopManager>(true);
  s["gift"] = {{"steps", won > 0 ? MysteryManager::GaugeSteps(won, perGift) : 0},
               {"perGift", perGift},
               {"left", shop ? static_cast<int>(shop->NotUnlockedMysteryItem().size()) : 0},
               {"open", gifts->PanelOpen()}};
}

}  // namespace mb::app
