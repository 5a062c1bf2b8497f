#pragma once
// The kinds of cosmetic item. The value names double as texts: the names of the selection
// files and words in log lines.
#include <cstdint>
#include <string_view>

enum class ShopCategoryItem : int32_t { UNDEFINED = 0, HAT = 1, ANIMATION = 2, COLOR = 3 };

// "UNDEFINED", "HAT", "ANIMATION", "COLOR"; an out-of-range value reads as its number's
// category "UNDEFINED".
std::string_view ShopCategoryName(ShopCategoryItem category);
