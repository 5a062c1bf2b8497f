/*
 * Prepares the fight display's icon on a copy of the template, so the original keeps its own
 * record.
 */
#include "economy/BonusScript.h"

mb::Prefab<BonusScript::IconRecord> BonusScript::GetIcone_GamePlay() const {
  mb::Prefab<IconRecord> inGame = icone;
  inGame.record.ID = ID;
  inGame.record.hiddenParts = iconeElementDesactivate_InGame;
  return inGame;
}

void BonusScript::DisplayPreview(bool display) {
  if (mb::GameObject* shown = parentBonus.get()) shown->setActive(display);
}
