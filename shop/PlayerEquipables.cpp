/*
 * Swaps the player's visual for a new look at unit scale; with no holder or an invalid prefab the
 * current one stays.
 */
#include "shop/PlayerEquipables.h"

#include "platform/engine.h"

void PlayerEquipables::SetEquipable(const mb::Prefab<EquipableLook>& equipableObject) {
  mb::Transform* parent = _playerVisualParent.get();
  if (!parent || !equipableObject.valid()) return;
  // Detaching changes the parent's child list, so the loop walks a copy.
  const std::vector<mb::Transform*> previous = parent->children();
  for (mb::Transform* child : previous) {
    child->setParent(nullptr);
    engine().scenes().destroy(&child->gameObject());
  }
  mb::GameObject* shown = equipableObject.instantiate(engine().scenes(), parent);
  if (!shown) return;
  shown->setActive(true);
  shown->transform().setLocalPosition(glm::vec3(0.f));
  shown->transform().setLocalScale(glm::vec3(1.f));
}
