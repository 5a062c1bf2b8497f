/*
 * Rebuilds a column of icon holders from the bonus manager's list, skipping bonuses that are not
 * active. It keeps no state between calls.
 */
#include "screens/FightBonusIcons.h"

#include "economy/BonusManager.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "screens/Gameplay_PANEL.h"

namespace {
constexpr float kHolderGap = 12.f;  // canvas units between two holders
}  // namespace

void ShowActiveBonusIcons(Gameplay_PANEL& panel) {
  mb::Transform* column = panel.parentListBonus.get();
  if (!column) return;
  mb::SceneManager& scenes = panel.gameObject().scenes();
  for (mb::Transform* child : column->children()) scenes.destroy(&child->gameObject());
  const BonusManager* manager = BonusManager::instance.get();
  // Checked after the clearing, so without a manager or a holder prefab the column ends up empty.
  if (!manager || !panel.bonusScript.valid()) return;
  float y = 0.f;
  for (const BonusManager::Bonus& bonus : manager->listBonus) {
    const BonusScript* script = bonus.script.get();
    if (!script || !script->bonus_Activate) continue;
    mb::GameObject* holder =
        panel.bonusScript.instantiate(scenes, column->position(), column->rotation(), column);
    if (!holder) continue;
    if (auto* rect = holder->getComponent<mb::RectTransform>()) rect->setPosition({0.f, y});
    // Reached just for a holder that was made, so skipped bonuses leave no gap: with a height of
    // 100, y runs 0, -112, -224.
    y -= panel.bonusScript.record.size.y + kHolderGap;
    if (auto* ui = holder->getComponent<Bonus_UI_GamePLay>()) ui->SpawnIcone(script->GetIcone_GamePlay());
  }
}
