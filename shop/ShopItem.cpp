/*
 * Keeps an item's ownership in the preference store and runs what a click on it does. Init brings
 * the lock overlay in line with ownership, Select highlights the item and hands it to its parent
 * category, and Unlock stores ownership. The spawnable kind adds a hat preview and hides mystery
 * hats that are not yet owned.
 */
#include "shop/ShopItem.h"

#include "economy/Extender.h"
#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "settings/VibrationManager.h"
#include "shop/HatModels.h"
#include "shop/ItemCategory.h"

namespace {
// The refused-selection shake of a locked item (canvas units, swings per second).
constexpr float kLockedShakeSeconds = 0.3f;
constexpr float kLockedShakeStrength = 10.f;
constexpr int kLockedShakeVibrato = 30;
constexpr float kLockedShakeRandomness = 90.f;
}  // namespace

std::string ShopItem::UniqueID() const { return gameObject().name(); }

// The key follows the object name: renaming the object loses the saved ownership, and equal names
// in two categories would share it.
std::string ShopItem::Key_Unlocked() const { return "SHOP_" + gameObject().name(); }

// A default item is owned without a stored entry.
bool ShopItem::IsUnlocked() const {
  return mb::PlayerPrefs::GetInt(Key_Unlocked(), 0) == 1 || _isUnlockByDefault;
}

void ShopItem::Awake() { Init(); }

void ShopItem::Init() {
  if (mb::GameObject* lock = _lockedImage.get()) lock->setActive(!IsUnlocked());
}

void ShopItem::Action() { Select(); }

void ShopItem::TryEquip() {
  ItemCategory* category = _parentCategory.get();
  // Stops an item that is already current from being selected again.
  if (!category || !IsUnlocked() || category->CurrentlySelectedItem() == this) return;
  category->Select(this);
}

void ShopItem::Deselect() {
  if (mb::UiImage* background = ButtonBackground.get()) background->color = DeselectedColor;
}

void ShopItem::Select() {
  if (!IsUnlocked()) {
    // The grid must not scroll away under the shake; it scrolls again once the shake is over.
    mb::ScrollView* scroll = gameObject().getComponentInParent<mb::ScrollView>();
    if (scroll) scroll->setEnabled(false);
    // The callback runs later, when the scroll view may be gone, so it holds a Ref and checks it.
    mb::Ref<mb::ScrollView> scrollRef(scroll);
    mb::TweenManager& tweens = engine().tweens();
    tweens.complete(&transform());
    tweens
        .shakePosition(transform(), kLockedShakeSeconds,
                       glm::vec3(kLockedShakeStrength, kLockedShakeStrength, 0.f), kLockedShakeVibrato,
                       kLockedShakeRandomness)
        .onComplete([scrollRef] {
          if (mb::ScrollView* s = scrollRef.get()) s->setEnabled(true);
        });
  }
  // Locked items get here too, after starting their shake: they are highlighted and passed to the
  // category like owned ones.
  VibrationManager::VibrateLight();
  if (mb::UiImage* background = ButtonBackground.get()) background->color = SelectedColor;
  if (ItemCategory* category = _parentCategory.get()) category->Select(this);
}

void ShopItem::Unlock() {
  mb::PlayerPrefs::SetInt(Key_Unlocked(), 1);
  if (mb::GameObject* lock = _lockedImage.get()) lock->setActive(false);
}

void ShopItem_Spawnable::Init() {
  ShopItem::Init();
  // A mystery hat stays out of the grid until it is won.
  if (_isMystery && !IsUnlocked()) gameObject().setActive(false);
  if (_objectToSpawn.empty()) {
    if (mb::GameObject* none = _noItemImage.get()) none->setActive(true);
    mb::log::info("Object to spawn is not set, it's ok if it's the no skin item");
    return;
  }
  // A hidden mystery hat gets its preview here as well, because Unlock only activates the object
  // and builds nothing.
  mb::Transform* parent = _previewParent.get();
  if (!parent) return;
  mb::GameObject* hat = hat_models::Build(engine().scenes(), _objectToSpawn, parent);
  if (!hat) return;
  hat->transform().setPosition(parent->position());
  // glm takes w first, so this is the identity rotation.
  hat->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  hat->transform().setLocalScale(glm::vec3(1.f));
  hat->setLayer(mb::Layers::nameToLayer("UI"));
  Extender::ChangeLayersRecursively(hat->transform(), "UI");
}

void ShopItem_Spawnable::Unlock() {
  ShopItem::Unlock();
  if (_isMystery) gameObject().setActive(true);
}
