#pragma once
// An item shown by a model of its own: a preview under the grid button (blanked while
// locked) and, on select, in the shop's preview stand.
#include <string>

#include "platform/scene.h"
#include "shop/ShopItem.h"

// What an equipable looks like: a hat_models id built under the given parent.
struct EquipableLook {
  std::string hatId;
};

class EquipableItem : public ShopItem {
 public:
  mb::Ref<mb::Transform> EquipableItemPreviewParent;
  mb::Prefab<EquipableLook> EquipableItemGO;

  void Init() override;
  void Select() override;
  void Unlock() override;

 private:
  void SpawnPreview();
};
