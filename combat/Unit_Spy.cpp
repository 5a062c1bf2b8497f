/*
 * Gives the spy its thrown turret. Equip builds the bag, the puff and the turret template once the
 * model exists; ReadyToFight then starts the throw, through the animation or directly. ThrowBox
 * picks the landing spot once and flies the bag there, and the landing spawns the turret, plays
 * the puff and destroys the bag. The turrets are kept in currentTurrel so that Die and OnDestroy
 * can take them down with the spy.
 */
#include "combat/Unit_Spy.h"

#include "combat/Unit_1.h"

#include <glm/gtc/matrix_transform.hpp>

#include "combat/AnimThrow_Spy.h"
#include "combat/Bezier.h"
#include "combat/CombatEffects.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/skin.h"

namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

// A small canvas kit bag with a strap and a buckle.
const std::shared_ptr<mb::Mesh>& bagMesh() {
  // Built on first use and shared by each spy's bag. The last number of each part is its material
  // slot: 0 for the canvas, 1 for the strap and buckle, in the order Equip passes the materials.
  static const std::shared_ptr<mb::Mesh> mesh = [] {
    const auto box = mb::primitives::box();
    auto at = [](glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.f), p), s); };
    auto m = mb::primitives::combine(
        {
            {box, at({0, 0, 0}, {0.3f, 0.2f, 0.2f}), 0},
            {box, at({0, 0.11f, 0}, {0.06f, 0.04f, 0.22f}), 1},
            {box, at({0, 0.02f, 0.105f}, {0.08f, 0.06f, 0.02f}), 1},
        },
        "spy-bag");
    mb::drawSlotsTogether(m);
    return m;
  }();
  return mesh;
}

ParticleLook PoffLook() {
  ParticleLook l = CombatEffects::Puff();
  l.burst = 18;
  l.speed = {1.f, 2.2f};
  l.size = {0.3f, 0.55f};
  l.lifetime = {0.35f, 0.6f};
  l.radius = 0.3f;
  l.destroyAfter = 0.f;  // the spy keeps it for its next turret
  return l;
}

}  // namespace

void Unit_Spy::Awake() {
  Unit_Premium::Awake();
  Equip();
}

void Unit_Spy::Start() {
  // Tried again because the model may not have existed yet in Awake; equipped_ makes the second
  // call harmless if the first succeeded.
  Equip();
  Unit_Premium::Start();
}

void Unit_Spy::Equip() {
  // The flag is set only past this check, so a call made before the model exists leaves a later
  // one free to do the work.
  if (equipped_ || model3D.empty() || !model3D.front()) return;
  equipped_ = true;
  mb::SceneManager& scenes = engine().scenes();
  TurrelData turret;
  turret.range = premium.turretRange;
  turret.fireRate = premium.turretFireRate;
  turret.damage = premium.turretDamage;
  turret.color = uniformColor;
  TurrelToSpawn = MakeTurrelTemplate(turret);

  mb::Animator* animator = model3D.front()->getComponentInChildren<mb::Animator>();
  // Without an animator or an "armR" bone the bag hangs from the model itself, with an offset of
  // its own.
  mb::Transform* hand = animator ? animator->bone("armR") : nullptr;
  if (animator) animator->gameObject().addComponent<AnimThrow_Spy>()->spyScript = this;
  mb::GameObject* bag = scenes.create("BagTurrel", hand ? hand : &model3D.front()->transform());
  // Hanging from the right hand, beside the hip.
  bag->transform().setLocalPosition(hand ? glm::vec3(0.07f, -0.55f, 0.02f) : glm::vec3(0.35f, 0.5f, 0.f));
  auto* r = bag->addComponent<mb::MeshRenderer>();
  r->setMesh(bagMesh());
  r->setMaterials({mb::Material::shared({0.45f, 0.4f, 0.26f, 1.f}, "spy-bag"),
                   mb::Material::shared({0.22f, 0.18f, 0.12f, 1.f}, "spy-bag-strap")});
  bagTurrel = bag;

  mb::GameObject* poff = BuildParticles(scenes, PoffLook());
  poff->setName("PoffCreationTurret");
  poff->transform().setParent(&transform(), false);
  auto* ps = poff->getComponent<mb::ParticleSystem>();
  // Silent until the bag lands, when ThrowBox calls Play.
  ps->playOnAwake = false;
  ps->Stop(true);
  poffCreationTurret = ps;
}

void Unit_Spy::Shoot() {
  Unit::Shoot();
  Unit_1::HitTarget(*this);
}

void Unit_Spy::ReadyToFight() {
  bool animated = false;
  for (auto& a : anim)
    if (a) {
      a->setTrigger("Throw");
      animated = true;
    }
  // No animation to release the bag: the throw cannot wait for it.
  if (!animated) ThrowBox();
}

glm::vec3 Unit_Spy::TurretSpot() {
  mb::Random& random = engine().random();
  const float ahead = random.range(2.f, 2.5f);
  const float aside = random.range(-1.f, 1.f);
  const mb::Transform& t = transform();
  // With a range grown from 5 to 7 and a draw of 2.2, the turret lands 2.2 + 7 - 5 = 4.2 ahead.
  return t.position() + t.forward() * (ahead + currentRange - rangeInit) + t.right() * aside;
}

void Unit_Spy::ThrowBox() {
  const glm::vec3 spot = TurretSpot();
  mb::GameObject* bag = bagTurrel.get();
  // While a bag is in flight neither branch runs, so a repeated call cannot spawn a second turret
  // for the same bag.
  if (bag && !bagFlight_) {
    // Detached with its world position kept, so the flight starts from the hand and the spy's
    // movements no longer drag the bag along.
    bag->transform().setParent(nullptr, true);
    const glm::vec3 from = bag->transform().position();
    glm::vec3 toSpot = spot - transform().position();
    const float length = glm::length(toSpot);
    // A spot practically on top of the spy gives no direction to normalize, so its facing stands
    // in.
    const glm::vec3 d = length > 1e-5f ? toSpot / length : transform().forward();
    // For a spy at the origin and a spot at (0, 0, 2), the third point is (0, 1, 1.5): the bag
    // comes down onto the spot from above.
    const Bezier curve(from, from + 0.5f * d + 0.3f * kUp, spot - 0.5f * d + kUp, spot, 50);
    mb::Transform* bagTransform = &bag->transform();
    mb::Ref<Unit_Spy> self(this);
    bagFlight_ =
        engine()
            .tweens()
            .value(bagTransform, 0.f, 1.f, 0.4f,
                   [bagTransform, curve](float t) { bagTransform->setPosition(curve.BezierPosition(t)); })
            .onComplete([self, bag, spot] {
              // The spy may be gone by the time the bag lands, hence the reference instead of a
              // captured this.
              if (Unit_Spy* spy = self.get()) {
                spy->SpawnTurrel(spot);
                if (mb::ParticleSystem* poff = spy->poffCreationTurret.get()) {
                  poff->transform().setParent(nullptr, true);
                  poff->transform().setPosition(spot + glm::vec3(0.f, 0.3f, 0.f));
                  poff->Play();
                }
              }
              bag->scenes().destroy(bag);
            });
  } else if (!bag) {
    SpawnTurrel(spot);
  }
  // Runs at once, without waiting for the 0.4 s flight to end.
  Unit::ReadyToFight();
}

void Unit_Spy::SpawnTurrel(glm::vec3 spot) {
  if (!TurrelToSpawn.valid()) return;
  mb::GameObject* go = TurrelToSpawn.instantiate(engine().scenes(), spot, glm::quat(1.f, 0.f, 0.f, 0.f));
  Turrel* turrel = go ? go->getComponent<Turrel>() : nullptr;
  if (!turrel) return;
  turrel->ReadyToFight();
  currentTurrel.emplace_back(turrel);
  UnfoldTurrel(*turrel);
}

void Unit_Spy::Die() {
  if (Dead) return;
  for (auto& turrel : currentTurrel)
    if (turrel) turrel->DestroyTurrel();
  // Emptied so that OnDestroy does not destroy the same turrets again.
  currentTurrel.clear();
  Unit_Premium::Die();
}

void Unit_Spy::OnDestroy() {
  // Removed from the field some other way (the bin, a new spy in its place): what it threw
  // goes with it, and so does what it detached.
  for (auto& turrel : currentTurrel)
    if (turrel) turrel->DestroyTurrel();
  currentTurrel.clear();
  // A bag still in the hand is a child of the spy; one in flight has no parent and must be
  // destroyed by hand. The puff below is likewise detached once it has played at a landing.
  if (mb::GameObject* bag = bagTurrel.get(); bag && bagFlight_) bag->scenes().destroy(bag);
  if (mb::ParticleSystem* poff = poffCreationTurret.get(); poff && !poff->transform().isChildOf(transform()))
    poff->gameObject().scenes().destroy(&poff->gameObject());
}
