// Colliders, rigid bodies and the Physics component that owns the world.
#include <cmath>
#include <utility>

#include "platform/bullet/physics_world.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace mb {

namespace {

// Keeps the settings of the components and the Bullet world in step. Most setters check a value,
// store it in the component and have the collider's entry rebuilt if there is one, while
// velocities, forces and gravity go straight to the Bullet objects. A collider joins the world
// when enabled, which creates the engine's Physics on first use, and leaves when disabled or
// destroyed. A rigid body is attached through a collider on the same game object. The engine's
// fixed-step phase then advances the world.
btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Worlds by engine; an engine has at most one, removed when it dies.
std::vector<std::pair<Engine*, Physics*>>& registry() {
  static std::vector<std::pair<Engine*, Physics*>> worlds;
  return worlds;
}

}  // namespace

uint32_t LayerMask::of(int layer) {
  if (layer < 0 || layer > 31) {
    log::warnf("Layer {} is outside 0..31; the mask is empty", layer);
    return 0u;
  }
  // Layer 3 gives 8. The range check has to come first, since shifting by a negative count or by
  // 32 and more is undefined; the unsigned 1 lets layer 31 use the top bit.
  return 1u << layer;
}

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

void Collider::OnEnable() { Physics::of(engine()).world_->add(*this); }

void Collider::OnDisable() {
  if (world_) world_->remove(*this);
}

void Collider::shapeChanged() {
  // Outside a world there is no entry to rebuild, and the new value simply stays in its field.
  if (world_) world_->rebuild(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
  if (!finite(center)) {
    log::warnf("Collider on '{}': the center must be finite; kept as it was", name());
    return;
  }
  center_ = center;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Callers get null in two cases: the collider has no entry, or its entry has no rigid body.
  if (!entry_) return nullptr;
  return static_cast<ColliderEntry*>(entry_)->body;
}

void SphereCollider::setRadius(float radius) {
  // Written as a negated >= so that NaN, which fails every comparison, is refused too; infinity
  // needs the second test. Zero is accepted.
  if (!(radius >= 0.f) || !std::isfinite(radius)) {
    log::warnf("SphereCollider on '{}': radius {} is not a size; kept {}", name(), radius, radius_);
    return;
  }
  radius_ = radius;
  shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
  // The finite test is needed besides the signs, because NaN is not below zero and would pass
  // them.
  if (!finite(size) || size.x < 0.f || size.y < 0.f || size.z < 0.f) {
    log::warnf("BoxCollider on '{}': the size must be finite and not negative; kept as it was", name());
    return;
  }
  size_ = size;
  shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
  if (!(radius >= 0.f) || !std::isfinite(radius)) {
    log::warnf("CapsuleCollider on '{}': radius {} is not a size; kept {}", name(), radius, radius_);
    return;
  }
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!(height >= 0.f) || !std::isfinite(height)) {
    log::warnf("CapsuleCollider on '{}': height {} is not a size; kept {}", name(), height, height_);
    return;
  }
  height_ = height;
  shapeChanged();
}

// ---------------------------------------------------------------- Rigidbody

namespace {
btRigidBody* bodyOf(void* entry) {
  return entry ? static_cast<ColliderEntry*>(entry)->object.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // The flag goes down before the rebuild, so the rebuild already finds this body no longer live.
  live_ = false;
  if (entry_) changed();
}

void Rigidbody::OnEnable() {
  live_ = true;
  // Only the first collider that is already in a world passes the body on. If none is, nothing is
  // attached here.
  for (Collider* c : gameObject().getComponents<Collider>())
    if (c->world_) {
      c->world_->attachBody(*this);
      break;
    }
}

void Rigidbody::OnDisable() {
  live_ = false;
  if (entry_) changed();
}

void Rigidbody::changed() {
  if (!entry_) return;
  auto* e = static_cast<ColliderEntry*>(entry_);
  // A body has no rebuild of its own; its settings reach Bullet by rebuilding the collider that
  // its entry belongs to.
  e->world->rebuild(*e->collider);
}

void Rigidbody::setMass(float kg) {
  if (!(kg > 0.f) || !std::isfinite(kg)) {
    log::warnf("Rigidbody on '{}': mass {} must be above 0; kept {}", name(), kg, mass_);
    return;
  }
  mass_ = kg;
  changed();
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  changed();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // A kinematic body has no velocity of its own, so one let go starts from rest.
  changed();
}

void Rigidbody::setDrag(float drag) {
  // Unlike the mass, a bad drag is replaced rather than refused: -2, NaN and infinity all become
  // 0.
  drag_ = std::isfinite(drag) ? std::max(drag, 0.f) : 0.f;
  changed();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.f) : 0.f;
  changed();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  changed();
}

glm::vec3 Rigidbody::velocity() const {
  // A Bullet body gives its live velocity. Without one, the value is whatever setVelocity stored
  // last, and a kinematic body reads as zero either way.
  if (btRigidBody* b = bodyOf(entry_); b && !kinematic_) return gl(b->getLinearVelocity());
  return kinematic_ ? glm::vec3(0.f) : pendingVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) {
    log::warnf("Rigidbody on '{}': a velocity must be finite; ignored", name());
    return;
  }
  if (kinematic_) return;
  if (btRigidBody* b = bodyOf(entry_)) {
    b->setLinearVelocity(bt(v));
    // Bullet does not move a sleeping body, so the new velocity would show no motion until
    // something else woke it.
    b->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = bodyOf(entry_); b && !kinematic_) return gl(b->getAngularVelocity());
  return kinematic_ ? glm::vec3(0.f) : pendingAngular_;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!finite(force)) {
    log::warnf("Rigidbody on '{}': a force must be finite; ignored", name());
    return;
  }
  if (kinematic_) return;
  btRigidBody* b = bodyOf(entry_);
  switch (mode) {
    case ForceMode::Force:
      // Forces act over a step; with no body in the world there is nothing to push.
      if (b) {
        b->applyCentralForce(bt(force));
        b->activate(true);
      }
      break;
    case ForceMode::Impulse:
      // An impulse of 10 on a mass of 2 adds 5 to the velocity. Going through setVelocity wakes
      // the body, and also works before there is one, by way of the pending velocity.
      setVelocity(velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      setVelocity(velocity() + force);
      break;
  }
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = bodyOf(entry_);
  return b && !kinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = bodyOf(entry_)) b->activate(true);
}

// ---------------------------------------------------------------- Physics

Physics::Physics() : world_(std::make_unique<PhysicsWorld>()) {}

Physics::~Physics() {
  auto& worlds = registry();
  // A later engine could be allocated at the same address, and find would then hand it this dead
  // component.
  std::erase_if(worlds, [this](const auto& w) { return w.second == this; });
}

Physics* Physics::find(Engine& engine) {
  for (auto& [e, p] : registry())
    if (e == &engine) return p;
  return nullptr;
}

Physics& Physics::of(Engine& engine) {
  if (Physics* p = find(engine)) return *p;
  GameObject* go = engine.scenes().createHidden("Physics");
  // The world serves the whole engine, so its hidden object must outlive a change of scene.
  engine.scenes().dontDestroyOnLoad(*go);
  Physics* p = go->addComponent<Physics>();
  registry().emplace_back(&engine, p);
  // The phase callback can outlast the component. It therefore holds the lifeline and checks it
  // before touching the raw pointer.
  engine.addPhase(FramePhase::FixedStep, [p, life = p->lifeline()] {
    if (life->alive) p->step(Time::fixedDeltaTime);
  });
  return *p;
}

Physics& Physics::get() { return of(Engine::get()); }

glm::vec3 Physics::gravity() const { return gl(world_->world->getGravity()); }

void Physics::setGravity(const glm::vec3& g) {
  if (!finite(g)) {
    log::warn("Physics: gravity must be finite; kept as it was");
    return;
  }
  world_->world->setGravity(bt(g));
  // Bodies take the world's gravity when they join; tell those already in.
  for (auto& e : world_->entries)
    if (e->motion == ColliderEntry::Motion::Dynamic && e->body->useGravity()) {
      e->object->setGravity(bt(g));
      // A body asleep under the old gravity would stay where it is, so it is woken to feel the new
      // one.
      e->object->activate(true);
    }
}

void Physics::syncTransforms() { world_->sync(); }

void Physics::step(float dt) {
  // A zero, negative, NaN or infinite step is dropped without a log line, and the world stays as
  // it was.
  if (!(dt > 0.f) || !std::isfinite(dt)) return;
  world_->step(dt);
}

int Physics::colliderCount() const { return static_cast<int>(world_->entries.size()); }

}  // namespace mb
