/*
 * Writes category and item ID pairs as back-to-back records and finds one category's ID again
 * without a JSON parser. Serialize keeps the order it is given. SavedItemID cuts the text at
 * braces, compares the first number of each piece with the wanted category and returns the ID of
 * the first match.
 */
#include "shop/ShopSelectionFile.h"

#include <cctype>
#include <charconv>

namespace shop_selection_file {

std::string Serialize(const std::vector<std::pair<ShopCategoryItem, std::string>>& saveDic) {
  std::string out;
  for (const auto& [category, id] : saveDic) {
    out += "{\"ShopCategoryItem\":" + std::to_string(static_cast<int>(category)) + ",\"SavedItemID\":\"";
    for (char c : id) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += "\"}";
  }
  return out;
}

namespace {
// The first run of decimal digits as a number; nullopt when there is none (or it overflows).
std::optional<int> FirstNumber(std::string_view part) {
  size_t begin = 0;
  while (begin < part.size() && !std::isdigit(static_cast<unsigned char>(part[begin]))) ++begin;
  size_t end = begin;
  while (end < part.size() && std::isdigit(static_cast<unsigned char>(part[end]))) ++end;
  if (begin == end) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(part.data() + begin, part.data() + end, value);
  // A run of digits too large for an int counts as no number, so its record is skipped.
  if (ec != std::errc()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<std::string> SavedItemID(std::string_view text, ShopCategoryItem category) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t cut = text.find_first_of("{}", pos);
    const std::string_view fragment =
        text.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos);
    pos = cut == std::string_view::npos ? text.size() : cut + 1;
    // The "}{" between two records leaves an empty piece.
    if (fragment.empty()) continue;
    const size_t comma = fragment.find(',');
    if (comma == std::string_view::npos) continue;
    const std::optional<int> number = FirstNumber(fragment.substr(0, comma));
    if (!number || *number != static_cast<int>(category)) continue;
    std::string second;
    // With no second comma, find gives npos and substr clamps the long count to the end of the
    // piece.
    for (char c : fragment.substr(comma + 1, fragment.find(',', comma + 1) - (comma + 1)))
      if (c != '"') second += c;
    const size_t colon = second.find(':');
    // SavedItemID:Victory_Cheer, its quotes already dropped, gives Victory_Cheer.
    return colon == std::string::npos ? second : second.substr(colon + 1);
  }
  return std::nullopt;
}

}  // namespace shop_selection_file
