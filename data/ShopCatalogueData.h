#pragma once
// The shop's authored catalogue (assets/shop.json): the hats, victory animations and body
// colours in grid order, which are owned from the start, and the paid random unlock's price
// table and animation.
#include <string>
#include <vector>

#include "platform/json.h"

struct ShopEntryData {
  std::string name;   // the item's ID and the "SHOP_" + name ownership key; unique in the shop
  std::string label;  // shown under the item in the grid
  bool isUnlockByDefault = false;
  bool isMystery = false;    // hats only: hidden from the grid until won
  std::string hat;           // hats: the hat model id; empty for the item that means no hat
  std::string animation;     // animations: the animator trigger
  std::vector<float> color;  // colours: red, green, blue (0..1)
};
MB_JSON_RECORD(ShopEntryData, name, label, isUnlockByDefault, isMystery, hat, animation, color)

struct ShopCatalogueData {
  bool unlockRandomPerCategories = true;
  // Coins of a draw by owned count (the entry for one owned item first); the last entry
  // goes on applying once the count passes the table's end.
  std::vector<int> unlockPrice{250, 400, 600};
  int randomMovesBeforeUnlocking = 10;
  float randomAnimationDuration = 3.f;  // seconds
  std::string randomAnimationEase = "OutCubic";
  std::vector<ShopEntryData> hats;
  std::vector<ShopEntryData> animations;
  std::vector<ShopEntryData> colors;
};
MB_JSON_RECORD(ShopCatalogueData, unlockRandomPerCategories, unlockPrice, randomMovesBeforeUnlocking,
               randomAnimationDuration, randomAnimationEase, hats, animations, colors)

// The catalogue from `relative` under the assets folder; a missing or malformed file is one
// log line and an empty catalogue with the default tuning. Bad numbers are one line each and
// their default.
ShopCatalogueData LoadShopCatalogue(const char* relative = "shop.json");
