#pragma once
// One button of a category's item grid: an owned-or-locked cosmetic that can be selected
// (equipped when owned, previewed when locked) and unlocked. Ownership lives in the
// preference store under "SHOP_" + the item's object name.
#include <string>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "shop/ShopCategoryItem.h"

namespace mb {
class UiImage;
}  // namespace mb

class ItemCategory;

class ShopItem : public mb::Component {
 public:
  mb::Ref<mb::UiImage> ButtonBackground;
  glm::vec4 SelectedColor{1.f, 0.82f, 0.3f, 1.f};
  glm::vec4 DeselectedColor{1.f, 1.f, 1.f, 1.f};
  mb::Ref<mb::GameObject> _lockedImage;   // the lock overlay, active while the item is locked
  bool _isUnlockByDefault = false;        // owned from the start; the category's default
  mb::Ref<ItemCategory> _parentCategory;  // set by the category when it initialises

  // The item's object name: unique within its category, without ",", ":", "{" or "}".
  std::string UniqueID() const;
  std::string Key_Unlocked() const;  // "SHOP_" + the object name
  bool IsUnlocked() const;

  // In slot order.
  virtual void Init();      // shows the lock overlay exactly when locked
  virtual void Action();    // the button's click: Select
  virtual void TryEquip();  // makes an owned item the category's saved selection
  virtual void Deselect();  // background in DeselectedColor
  virtual void Select();    // shake when locked, haptic, background, category selection
  virtual void Unlock();    // stores ownership, hides the lock overlay

 protected:
  void Awake() override;
};

// A hat: the template is a hat model id of hat_models (empty: the item that means no hat).
class ShopItem_Spawnable : public ShopItem {
 public:
  bool _isMystery = false;     // hidden from the grid until won as a gift
  std::string _objectToSpawn;  // hat_models id; empty for no hat
  mb::Ref<mb::Transform> _previewParent;
  mb::Ref<mb::GameObject> _noItemImage;

  const std::string& ObjectToSpawn() const { return _objectToSpawn; }
  bool IsMystery() const { return _isMystery; }

  void Init() override;
  void Unlock() override;  // a won mystery hat joins the grid
};
