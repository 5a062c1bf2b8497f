#pragma once
// An entry point for scene controls: replaces the player's visual with an equipable.
#include "platform/scene.h"
#include "shop/EquipableItem.h"

class PlayerEquipables : public mb::Component {
 public:
  static inline mb::Ref<PlayerEquipables> Instance;
  mb::Ref<mb::Transform> _playerVisualParent;
  mb::Transform* PlayerVisualParent() const { return _playerVisualParent.get(); }

  void SetEquipable(const mb::Prefab<EquipableLook>& equipableObject);

 protected:
  void Awake() override { Instance = this; }
};
