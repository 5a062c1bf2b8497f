/*
 * Replaces whatever is on the preview stand with the given look. An invalid prefab leaves the
 * stand empty, whereas PlayerEquipables::SetEquipable then keeps the old visual.
 */
#include "shop/ShopPreviewDisplayer.h"

#include "platform/engine.h"

void ShopPreviewDisplayer::DisplayEquipableItem(const mb::Prefab<EquipableLook>& EquipableGO,
                                                bool isEquipableUnlocked) {
  (void)isEquipableUnlocked;  // the stand shows locked and owned alike
  // Copied because detaching children changes the list being walked.
  const std::vector<mb::Transform*> previous = transform().children();
  for (mb::Transform* child : previous) {
    child->setParent(nullptr);
    engine().scenes().destroy(&child->gameObject());
  }
  if (!EquipableGO.valid()) return;
  mb::GameObject* shown = EquipableGO.instantiate(engine().scenes(), &transform());
  if (!shown) return;
  shown->setActive(true);
  shown->transform().setLocalPosition(glm::vec3(0.f));
}
