#pragma once
// Layer names. Objects carry a layer number (0..31); a few names are built in and the game
// may name more.
#include <string_view>

namespace mb {

class Layers {
 public:
  // -1 for a name nobody gave a layer.
  static int nameToLayer(std::string_view name);
  // Names layer 0..31 (the built-in names can be replaced); false (logged) out of range.
  static bool define(std::string_view name, int layer);
};

}  // namespace mb
