/*
 * Keeps the hat under this anchor in step with the shop's selection. UpdateDisplay compares the
 * selected model id with shown_ and, unless that hat is already in place, clears the children and
 * builds the new one.
 */
#include "shop/SpawnableDisplayer.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "shop/HatModels.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

void SpawnableDisplayer::UpdateDisplay() {
  if (_displayCategory != ShopCategoryItem::HAT) {
    mb::log::error("Display Category is invalid on the Spawnable Displayer " + gameObject().name());
    return;
  }
  const auto* hat = dynamic_cast<const ShopItem_Spawnable*>(
      ShopManager::Instance()->GetCurrentlySelectedItem(ShopCategoryItem::HAT));
  const std::string wanted = hat ? hat->ObjectToSpawn() : std::string();
  // The same hat again (a draw's highlight passing over other categories) is left in place.
  if (wanted == shown_ && (wanted.empty() || transform().childCount() > 0)) return;
  mb::SceneManager& scenes = engine().scenes();
  // Held as a separate list, since detaching a child changes the anchor's own.
  const std::vector<mb::Transform*> previous = transform().children();
  for (mb::Transform* child : previous) {
    // Detached first, so the anchor stops counting the old hat however soon destroy takes effect.
    child->setParent(nullptr);
    scenes.destroy(&child->gameObject());
  }
  // Cleared before the build: if that fails, shown_ stays empty and the next call tries again.
  shown_.clear();
  if (wanted.empty()) {
    mb::log::info("OBJECT TO SPAWN IS NOT SET, IT IS ONLY OK IF YOU WANT TO SET THE SKIN TO NO SKIN");
    return;
  }
  mb::GameObject* built = hat_models::Build(scenes, wanted, &transform());
  if (!built) return;
  built->transform().setLocalPosition(glm::vec3(0.f));
  built->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  built->setLayer(gameObject().layer());
  shown_ = wanted;
}
