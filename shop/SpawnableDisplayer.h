#pragma once
// A hat anchor on a wearer's head: shows the selected hat as its only child.
#include <string>

#include "platform/scene.h"
#include "shop/ShopCategoryItem.h"

class SpawnableDisplayer : public mb::Component {
 public:
  ShopCategoryItem _displayCategory = ShopCategoryItem::HAT;

  void UpdateDisplay();
  // The hat built under the anchor now (empty: none).
  const std::string& ShownHat() const { return shown_; }

 private:
  std::string shown_;
};
