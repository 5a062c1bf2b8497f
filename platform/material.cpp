/*
 * Makes materials through a private constructor that stamps a new id on each, so the plain
 * factory, the by-look cache and copying all hand out separate identities.
 */
#include "platform/material.h"

#include <atomic>
#include <map>
#include <tuple>

namespace mb {

namespace {
uint64_t nextMaterialId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

Material::Material() : id_(nextMaterialId()) {}

std::shared_ptr<Material> Material::create(glm::vec4 color, std::string name) {
  auto m = std::shared_ptr<Material>(new Material());
  m->color = color;
  m->name = std::move(name);
  return m;
}

std::shared_ptr<Material> Material::shared(glm::vec4 color, const std::string& name) {
  static std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<Material>> byLook;
  // A new look inserts a null pointer, filled just below. Colours match by exact float value, and
  // the map keeps its materials alive.
  auto& m = byLook[{name, color.r, color.g, color.b, color.a}];
  if (!m) m = create(color, name);
  return m;
}

std::shared_ptr<Material> Material::clone() const {
  auto m = std::shared_ptr<Material>(new Material());
  // The assignment also copies the source's id, so the new one is saved first and restored.
  const uint64_t id = m->id_;
  *m = *this;
  m->id_ = id;
  return m;
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
  static const std::shared_ptr<Material> material = create(glm::vec4(1.f), "Default");
  return material;
}

}  // namespace mb
