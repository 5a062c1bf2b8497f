/*
 * Builds the turret's object tree, fires its shots and plays its unfolding. BuildTurrel() copies
 * the authored figures into the component, then hangs a scaled model under the root: fixed legs, a
 * gun head that turns, and a muzzle on that head. Shoot() deals with whatever target the character
 * currently holds. UnfoldTurrel() animates the finished tree and finds the head by its name.
 */
#include "combat/Turrel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "combat/CombatEffects.h"
#include "combat/ObjUnitScript.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/skin.h"
#include "settings/SoundManager.h"

void Turrel::Init() {
  // The base runs first, so the authored values have the last word on range, fire rate and damage.
  CharacterBehaviour::Init();
  InitData();
}

void Turrel::InitData() {
  currentRange = rangeInit;
  currentFireRate = fireRateInit;
  currentDamage = damageInit;
}

void Turrel::Shoot() {
  CharacterBehaviour::Shoot();
  SoundManager::Play("ShotTurret_Spy", 1.f);
  EnemyBehaviour* target = current_Target.get();
  // The base shot and the sound have already happened by now; without a target only the hit flash
  // and the damage are skipped.
  if (!target) return;
  const glm::vec3 at =
      current_Transform_Target ? current_Transform_Target->position() : target->transform().position();
  BuildParticles(engine().scenes(), CombatEffects::HitFlash())
      ->transform()
      .setPosition(at + glm::vec3(0.f, 0.6f, 0.f));
  // Uses damageInit, not currentDamage, so a change to the current value doesn't alter the hit.
  target->GetHit(damageInit);
}

void Turrel::DestroyTurrel() { engine().scenes().destroy(&gameObject()); }

namespace {

namespace prim = mb::primitives;

enum Slot { Body = 0, Dark = 1, Lamp = 2 };

glm::mat4 at(glm::vec3 p, glm::vec3 scale, glm::vec3 eulerDeg = glm::vec3(0.f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (eulerDeg.y != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.y), {0, 1, 0});
  if (eulerDeg.x != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
  if (eulerDeg.z != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(m, scale);
}

// Three splayed legs under a post, about 0.5 units tall.
const std::shared_ptr<mb::Mesh>& tripod() {
  static const std::shared_ptr<mb::Mesh> mesh = [] {
    const auto box = prim::box();
    std::vector<mb::MeshPart> parts;
    for (float yaw : {0.f, 120.f, 240.f})
      parts.push_back({box,
                       at({0, 0.18f, 0}, {0.07f, 0.5f, 0.07f}, {0.f, yaw, 0.f}) *
                           glm::rotate(glm::mat4(1.f), glm::radians(35.f), {1, 0, 0}) *
                           glm::translate(glm::mat4(1.f), {0, -0.1f, 0}),
                       Dark});
    parts.push_back({prim::cylinder(0.12f, 0.3f, 8), at({0, 0.38f, 0}, glm::vec3(1.f)), Body});
    auto m = prim::combine(parts, "turret-tripod");
    mb::drawSlotsTogether(m);
    return m;
  }();
  return mesh;
}

// The gun head, facing +z: a casing, a long barrel with a muzzle ring, a sight lamp on top.
const std::shared_ptr<mb::Mesh>& head() {
  static const std::shared_ptr<mb::Mesh> mesh = [] {
    const auto box = prim::box();
    const auto tube = prim::cylinder(0.5f, 1.f, 8);
    auto m = prim::combine(
        {
            {box, at({0, 0, -0.02f}, {0.42f, 0.26f, 0.46f}), Body},
            {box, at({0, 0.15f, -0.08f}, {0.3f, 0.06f, 0.26f}), Dark},
            {tube, at({0, 0.02f, 0.42f}, {0.1f, 0.5f, 0.1f}, {90.f, 0.f, 0.f}), Dark},
            {tube, at({0, 0.02f, 0.66f}, {0.15f, 0.06f, 0.15f}, {90.f, 0.f, 0.f}), Dark},
            {box, at({0.12f, 0.2f, 0.05f}, glm::vec3(0.07f)), Lamp},
        },
        "turret-head");
    mb::drawSlotsTogether(m);
    return m;
  }();
  return mesh;
}

std::vector<std::shared_ptr<mb::Material>> materials(glm::vec4 body) {
  static auto dark = mb::Material::create({0.2f, 0.21f, 0.23f, 1.f}, "turret-dark");
  static auto lamp = [] {
    auto m = mb::Material::create({1.f, 0.3f, 0.15f, 1.f}, "turret-lamp");
    m->unlit = true;  // a lamp: bright whatever the light
    return m;
  }();
  // In Slot order. The tripod has no Lamp part but takes the same three entries, so one vector
  // serves both renderers.
  return {mb::Material::shared(body, "turret-body"), dark, lamp};
}

}  // namespace

mb::GameObject* BuildTurrel(mb::SceneManager& scenes, const TurrelData& data) {
  mb::GameObject* root = scenes.create("Turrel");
  auto* turrel = root->addComponent<Turrel>();
  turrel->rangeInit = data.range;
  turrel->fireRateInit = data.fireRate;
  turrel->damageInit = data.damage;
  // Needs the three authored fields set above, since it copies them; this way the current values
  // are right even before Init() runs.
  turrel->InitData();
  const auto mats = materials(data.color);

  mb::GameObject* model = scenes.create("Model", &root->transform());
  model->transform().setLocalScale(glm::vec3(1.5f));  // about a soldier's chest high
  turrel->ModelParent = model;
  auto* legs = model->addComponent<mb::MeshRenderer>();
  legs->setMesh(tripod());
  legs->setMaterials(mats);

  // UnfoldTurrel() looks this object up as "Head"; under another name the rise of the gun would be
  // skipped.
  mb::GameObject* gun = scenes.create("Head", &model->transform());
  // In model units, before the 1.5 scale: the casing is 0.26 high, so its underside lies at 0.62 -
  // 0.13 = 0.49, sunk a little into the top of the post.
  gun->transform().setLocalPosition({0.f, 0.62f, 0.f});
  auto* headRenderer = gun->addComponent<mb::MeshRenderer>();
  headRenderer->setMesh(head());
  headRenderer->setMaterials(mats);
  auto* look = gun->addComponent<ObjUnitScript>();
  look->scriptCharacter = turrel;
  turrel->ObjectLookAt.emplace_back(look);

  mb::GameObject* muzzle = scenes.create("PivotShoot", &gun->transform());
  // On the barrel's axis at y = 0.02 and just past the muzzle ring, whose front is at 0.66 + 0.03
  // = 0.69. As a child of the head it turns with the aim.
  muzzle->transform().setLocalPosition({0.f, 0.02f, 0.72f});
  turrel->pivotShoot.emplace_back(&muzzle->transform());
  turrel->gunFireEffect.emplace_back(CombatEffects::AddMuzzleFlash(scenes, muzzle->transform()));
  return root;
}

TurrelTemplate MakeTurrelTemplate(const TurrelData& data) {
  return TurrelTemplate(data, [](mb::SceneManager& s, const TurrelData& d) { return BuildTurrel(s, d); });
}

void UnfoldTurrel(Turrel& turrel) {
  mb::TweenManager& tweens = turrel.engine().tweens();
  mb::Transform& t = turrel.transform();
  t.setLocalScale(glm::vec3(0.2f, 0.05f, 0.2f));
  tweens.scale(t, 1.f, 0.35f).setEase(mb::Ease::OutBack);
  if (turrel.ModelParent)
    if (mb::Transform* gun = turrel.ModelParent->transform().find("Head")) {
      // The resting place is read before the head is lowered, so call this only while the head is
      // at rest; during a rise it would take a half-way height as its goal.
      const glm::vec3 up = gun->localPosition();
      gun->setLocalPosition(up - glm::vec3(0.f, 0.3f, 0.f));
      // Starts at 0.2 s and ends at 0.45 s, after the 0.35 s scale tween is done.
      tweens.localMove(*gun, up, 0.25f).setDelay(0.2f).setEase(mb::Ease::OutBack);
    }
}
