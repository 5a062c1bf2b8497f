#pragma once
// The text of a category's selection file: one compact JSON record per category, in the
// save map's order, with no separator:
//   {"ShopCategoryItem":2,"SavedItemID":"Victory_Cheer"}{"ShopCategoryItem":1,...}...
// Only the record carrying the file's own category is read back.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shop/ShopCategoryItem.h"

namespace shop_selection_file {

std::string Serialize(const std::vector<std::pair<ShopCategoryItem, std::string>>& saveDic);

// The saved item ID of `category`, or nullopt when no record carries it.
std::optional<std::string> SavedItemID(std::string_view text, ShopCategoryItem category);

}  // namespace shop_selection_file
