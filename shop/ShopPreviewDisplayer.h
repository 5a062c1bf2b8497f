#pragma once
// The shop's preview stand: shows the equipable last selected in the grid.
#include "platform/object.h"
#include "platform/scene.h"
#include "shop/EquipableItem.h"

class ShopPreviewDisplayer : public mb::Component {
 public:
  static inline mb::Ref<ShopPreviewDisplayer> Instance;

  void DisplayEquipableItem(const mb::Prefab<EquipableLook>& EquipableGO, bool isEquipableUnlocked);

 protected:
  void Awake() override { Instance = this; }
};
