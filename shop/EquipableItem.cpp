/*
 * Shows an equipable shop item as a live preview under its own parent transform, and on the shared
 * display stand when selected. The preview's look is fixed when it is spawned, so unlocking throws
 * it away and spawns another.
 */
#include "shop/EquipableItem.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "shop/ShopPreviewDisplayer.h"

void EquipableItem::Init() {
  ShopItem::Init();
  SpawnPreview();
}

void EquipableItem::SpawnPreview() {
  mb::Transform* parent = EquipableItemPreviewParent.get();
  if (!parent || !EquipableItemGO.valid()) return;
  mb::GameObject* preview = EquipableItemGO.instantiate(engine().scenes(), parent);
  if (!preview) return;
  preview->setActive(true);
  // The local pose is reset so the preview sits exactly where its parent places it, whatever pose
  // it was authored with.
  preview->transform().setLocalPosition(glm::vec3(0.f));
  preview->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  preview->transform().setLocalScale(glm::vec3(1.f));
  // A locked equipable shows as a blank silhouette: no material in any slot.
  if (!IsUnlocked()) {
    for (mb::MeshRenderer* renderer : preview->getComponentsInChildren<mb::MeshRenderer>(true))
      renderer->setMaterials({});
  }
}

void EquipableItem::Select() {
  ShopItem::Select();
  if (ShopPreviewDisplayer* stand = ShopPreviewDisplayer::Instance.get())
    stand->DisplayEquipableItem(EquipableItemGO, IsUnlocked());
}

void EquipableItem::Unlock() {
  // Comes first because SpawnPreview() asks IsUnlocked() to decide whether to blank the materials.
  ShopItem::Unlock();
  if (mb::Transform* parent = EquipableItemPreviewParent.get()) {
    // A copy, since detaching a child changes the parent's own list during the loop.
    const std::vector<mb::Transform*> previous = parent->children();
    for (mb::Transform* child : previous) {
      child->setParent(nullptr);
      engine().scenes().destroy(&child->gameObject());
    }
  }
  SpawnPreview();
}
