/*
 * Turns the shop's current selection into what one model wears. Shop and category events lead to
 * UpdatePlayerSkin, which reads the selection afresh, tints the uniform, stores the animation's
 * name and has the hat anchors refresh themselves. That stored name is the link to PlayVictory,
 * which fires it as an animator trigger when a level is won. DressSoldier wires these fields for a
 * soldier rig.
 */
#include "shop/EquipedItemsDisplayer.h"

#include <set>

#include "combat/SoldierModel.h"
#include "flow/GameManager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "shop/HatModels.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopItem_Animation.h"
#include "shop/ShopItem_Color.h"
#include "shop/ShopManager.h"
#include "shop/SpawnableDisplayer.h"

namespace {
// The shop when the scene has one (none is made for a model built outside the game scene).
ShopManager* SceneShop(mb::SceneManager& scenes) { return scenes.findObjectOfType<ShopManager>(true); }
}  // namespace

void EquipedItemsDisplayer::Awake() {
  updateListener_ = ShopManager::OnShopUpdateEvent.add([this] { UpdatePlayerSkin(); });
  categoryListener_ = ItemCategory::OnCategoryInitializedEvent.add([this] { UpdatePlayerSkin(); });
  // The end of a game is announced whatever its outcome, so the state is checked here and only a
  // success plays the animation.
  endListener_ = GameManager::OnGameEnded.add([this] {
    const GameManager* game = GameManager::Instance.get();
    if (game && game->CurrentGameState == GameState::LEVEL_SUCCESS) PlayVictory();
  });
}

// The events are static and their callbacks hold `this`, so each must be removed before the
// component goes, or the next event would call into a destroyed object.
void EquipedItemsDisplayer::OnDestroy() {
  ShopManager::OnShopUpdateEvent.remove(updateListener_);
  ItemCategory::OnCategoryInitializedEvent.remove(categoryListener_);
  GameManager::OnGameEnded.remove(endListener_);
}

void EquipedItemsDisplayer::Start() {
  // A model made after the shop opened its catalogue (a soldier bought, a pop-up's preview)
  // dresses at once instead of waiting for the next change.
  const ShopManager* shop = SceneShop(engine().scenes());
  if (shop && !shop->AvailableItems().empty()) UpdatePlayerSkin();
}

void EquipedItemsDisplayer::UpdatePlayerSkin() {
  ShopManager* shop = SceneShop(engine().scenes());
  if (!shop) return;
  // The cast yields null when nothing is selected or the item is of another type, and the uniform
  // then keeps its previous tint.
  if (const auto* color =
          dynamic_cast<const ShopItem_Color*>(shop->GetCurrentlySelectedItem(ShopCategoryItem::COLOR))) {
    std::vector<mb::MeshRenderer*> parts;
    if (mb::MeshRenderer* first = _meshRenderer.get()) parts.push_back(first);
    // DressSoldier lists the first renderer among the body parts too, so it is skipped here to be
    // tinted once.
    for (const mb::Ref<mb::MeshRenderer>& part : _bodyParts)
      if (part && part.get() != _meshRenderer.get()) parts.push_back(part.get());
    for (mb::MeshRenderer* part : parts) {
      const std::shared_ptr<mb::Material>& material = part->material(_uniformSlot);
      if (color->_keepOwnUniform || !material) {
        // White multiplies by one, which also clears the tint left by an earlier colour.
        part->setTint(_uniformSlot, glm::vec4(1.f));
        continue;
      }
      // tint × the shared uniform = the chosen colour.
      const glm::vec4 base = glm::max(material->color, glm::vec4(0.02f));
      // With a base channel of 0.4 and a chosen 0.8 the tint is 2, and 0.4 × 2 gives 0.8. The 0.02
      // floor prevents a division by zero on black channels.
      part->setTint(_uniformSlot, glm::vec4(glm::vec3(color->_color) / glm::vec3(base), 1.f));
    }
  }
  if (const auto* dance = dynamic_cast<const ShopItem_Animation*>(
          shop->GetCurrentlySelectedItem(ShopCategoryItem::ANIMATION))) {
    // The stand shows a newly chosen animation; its first dressing is no choice.
    const bool changed = !_animationWinTrigger.empty() && _animationWinTrigger != dance->_animationName;
    // Stored after the comparison above, which needs the old name, and before PlayVictory, which
    // reads the new one.
    _animationWinTrigger = dance->_animationName;
    if (_playOnSelection && changed) PlayVictory();
  }
  for (const mb::Ref<SpawnableDisplayer>& anchor : _spawnableDisplayers)
    if (SpawnableDisplayer* a = anchor.get()) a->UpdateDisplay();
}

void EquipedItemsDisplayer::PlayVictory() {
  mb::Animator* animator = _animator.get();
  if (!animator || _animationWinTrigger.empty()) return;
  const mb::AnimatorController* controller = animator->controller().get();
  if (!controller || controller->parameterIndex(_animationWinTrigger) < 0) {
    // Said once a run per animation, not once per soldier of the army.
    static std::set<std::string> reported;
    // The second member of insert's result is true only when the name was new to the set.
    if (reported.insert(_animationWinTrigger).second)
      mb::log::info("Victory animation " + _animationWinTrigger +
                    " is not in the wearers' animator; they stand still");
    return;
  }
  animator->setTrigger(_animationWinTrigger);
}

EquipedItemsDisplayer* DressSoldier(mb::SceneManager& scenes, mb::GameObject& rigRoot) {
  EquipedItemsDisplayer* wearer = rigRoot.addComponent<EquipedItemsDisplayer>();
  wearer->_uniformSlot = SoldierModel::Uniform;
  for (mb::MeshRenderer* part : rigRoot.getComponentsInChildren<mb::MeshRenderer>(true)) {
    if (!wearer->_meshRenderer) wearer->_meshRenderer = part;
    wearer->_bodyParts.emplace_back(part);
  }
  mb::Animator* animator = rigRoot.getComponent<mb::Animator>();
  wearer->_animator = animator;
  mb::Transform* head = animator ? animator->bone("head") : rigRoot.transform().find("head");
  // A rig without a head gets no hat anchor, but still takes the colour and the animation.
  if (head) {
    mb::GameObject* anchor = scenes.create("HatAnchor", head);
    anchor->transform().setLocalPosition(hat_models::kOnHelmet);
    // hat_models::Build copies its parent's layer once, when the hat is made, so the anchor needs
    // the rig's layer before then.
    anchor->setLayer(rigRoot.layer());
    wearer->_spawnableDisplayers.emplace_back(anchor->addComponent<SpawnableDisplayer>());
  }
  return wearer;
}
