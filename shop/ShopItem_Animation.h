#pragma once
// A victory animation: the name of the animator trigger the wearers fire at a won fight.
#include <string>

#include "shop/ShopItem.h"

class ShopItem_Animation : public ShopItem {
 public:
  std::string _animationName;
};
