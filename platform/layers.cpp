/*
 * Looks up and assigns layer names in one table of 32 strings, where the index is the layer
 * number.
 */
#include "platform/layers.h"

#include <array>
#include <string>

#include "platform/log.h"

namespace mb {

namespace {
// Built on first call, so it is ready even during static initialisation elsewhere. Slots left out
// stay empty.
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t{};
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed slot, layer 3.
  if (name.empty()) return -1;
  const auto& t = names();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == name) return static_cast<int>(i);
  return -1;
}

bool Layers::define(std::string_view name, int layer) {
  if (layer < 0 || layer >= 32 || name.empty()) {
    log::errorf("Layer '{}' cannot be layer {}: layers are 0 to 31 and need a name", name, layer);
    return false;
  }
  names()[static_cast<size_t>(layer)] = name;
  return true;
}

}  // namespace mb
