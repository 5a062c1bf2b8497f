// Light, RenderSettings and MeshRenderer: the plain parts of render.h.
#include "platform/engine.h"
#include "platform/render.h"

namespace mb {

// Searches the scenes on each call, and the first enabled light in the order found wins.
Light* Light::main() {
  if (!Engine::exists()) return nullptr;
  for (Light* l : Engine::get().scenes().findObjectsOfType<Light>())
    if (l->enabled()) return l;
  return nullptr;
}

// One object for the whole run: reset() assigns into it, so references held by callers stay valid.
RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::reset() { current() = RenderSettings{}; }

// Setting slot 2 on an empty list leaves slots 0 and 1 null, which material() answers with the
// default material.
void MeshRenderer::setMaterial(int slot, std::shared_ptr<Material> material) {
  if (slot < 0) return;
  if (materials_.size() <= static_cast<size_t>(slot)) materials_.resize(static_cast<size_t>(slot) + 1);
  materials_[static_cast<size_t>(slot)] = std::move(material);
}

// With two materials, slot 5 gives the second and a negative slot the first.
const std::shared_ptr<Material>& MeshRenderer::material(int slot) const {
  if (materials_.empty()) return Material::defaultMaterial();
  const size_t i = std::min(static_cast<size_t>(std::max(slot, 0)), materials_.size() - 1);
  return materials_[i] ? materials_[i] : Material::defaultMaterial();
}

void MeshRenderer::setTint(int slot, glm::vec4 tint) {
  if (slot < 0) return;
  // Slots skipped over take the current overall tint, so their look does not change.
  if (tints_.size() <= static_cast<size_t>(slot)) tints_.resize(static_cast<size_t>(slot) + 1, allTint_);
  tints_[static_cast<size_t>(slot)] = tint;
}

void MeshRenderer::setTint(glm::vec4 tint) {
  tints_.clear();
  allTint_ = tint;
}

glm::vec4 MeshRenderer::tint(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < tints_.size() ? tints_[static_cast<size_t>(slot)]
                                                                : allTint_;
}

}  // namespace mb
