/*
 * Mirrors registered colliders into Bullet and carries the results back to transforms and
 * listeners. Each collider has an entry whose Bullet object can be torn down and built again while
 * the entry stays. A step pushes changed transforms in, simulates, writes active dynamic bodies
 * back, then compares the touching pairs with those of the step before to report enters and exits.
 * The shared epoch stamp keeps Bullet's own write-backs from being pushed in again. At most one
 * entry of an object carries its Rigidbody; the others are static.
 */
#include "platform/bullet/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace mb {

namespace {

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two libraries order quaternion components differently: glm's constructor takes w first,
// Bullet's takes it last. Both conversions reorder by name, so don't turn them into plain copies.
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Which pairs Bullet tracks: those with a trigger, or with a simulated body; never two
// colliders of one object. Static shapes that only move with their transforms skip each other.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* e0 = PhysicsWorld::entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const auto* e1 = PhysicsWorld::entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // Most candidates in a crowd are two enemies' hit shapes: decided from the entries alone.
    return e0 && e1 && (e0->makesPairs || e1->makesPairs) && e0->owner != e1->owner;
  }
};

float maxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Each listener is paired with a Ref to its component, because a raw listener pointer cannot show
// that an earlier call destroyed it.
void collectListeners(GameObject& go, std::vector<std::pair<Ref<Component>, CollisionListener*>>& out) {
  out.clear();
  for (auto& c : go.components())
    if (auto* l = dynamic_cast<CollisionListener*>(c.get()); l && c->isActiveAndEnabled())
      out.emplace_back(Ref<Component>(c.get()), l);
}

}  // namespace

// Compares squared distances from the sphere's center to the nearest point of the shape's core, so
// no root is needed and exact touching counts.
bool ColliderEntry::touchesSphere(const glm::vec3& c, float r) const {
  switch (kind) {
    case Kind::Sphere: {
      const glm::vec3 d = c - position;
      return glm::dot(d, d) <= (radius + r) * (radius + r);
    }
    case Kind::Box: {
      // Turns the center into the box's own frame, where clamping gives the nearest point of the
      // box. Half extents (1, 1, 1) and a local center (3, 0, 0) clamp to (1, 0, 0), so a radius
      // of 2 or more touches. A center inside the box clamps to itself and touches even with
      // radius 0.
      const glm::vec3 local = glm::conjugate(rotation) * (c - position);
      const glm::vec3 d = local - glm::clamp(local, -halfExtents, halfExtents);
      return glm::dot(d, d) <= r * r;
    }
    case Kind::Capsule: {
      const glm::vec3 axis = rotation * glm::vec3(0.f, 1.f, 0.f);
      // Nearest point on the capsule's axis. With halfSegment 1 and a center 3 up the axis, t is 1
      // and the remaining distance 2, so a capsule of radius 0.5 needs r of at least 1.5.
      const float t = std::clamp(glm::dot(c - position, axis), -halfSegment, halfSegment);
      const glm::vec3 d = c - (position + axis * t);
      return glm::dot(d, d) <= (radius + r) * (radius + r);
    }
  }
  return false;
}

// Orders by instance id, so events don't depend on memory addresses. It reads both colliders, so a
// stored pair must not outlive either of them; forgetContacts sees to that.
bool ContactPair::operator<(const ContactPair& o) const {
  if (a->instanceId() != o.a->instanceId()) return a->instanceId() < o.a->instanceId();
  return b->instanceId() < o.b->instanceId();
}

PhysicsWorld::PhysicsWorld() : filter(std::make_unique<PairFilter>()) {
  world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  world->setGravity(btVector3(0.f, -9.81f, 0.f));
  // This callback takes the place of Bullet's group and mask test, which would drop pairs of two
  // static objects, triggers included.
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Pairs are searched once per step, tree against tree, instead of a search through the whole
  // tree for every shape that moves out of its margin: a walking crowd moves most of its shapes
  // every frame, and the per-move searches grew as n log n. The tree itself (and so the order of
  // query results) is the same either way; only when new pairs are found changes, and nothing
  // reads pairs between the sync and the step.
  broadphase.m_deferedcollide = true;
  // Earlier transform changes need no sync, since attach reads the current pose of each collider
  // it adds.
  syncedEpoch = Transform::changeEpoch();
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders that outlive the world (engine teardown order) must not call back into it.
  for (auto& e : entries) {
    detach(*e);
    e->collider->entry_ = nullptr;
    e->collider->world_ = nullptr;
  }
  entries.clear();
}

bool PhysicsWorld::passes(const ColliderEntry& e, uint32_t mask, bool triggers) const {
  // An object destroyed this frame is gone for queries already, not only at the frame's end.
  const GameObject& go = e.collider->gameObject();
  return LayerMask::contains(mask, go.layer()) && !go.destroyPending() &&
         (triggers || !e.collider->isTrigger());
}

void PhysicsWorld::add(Collider& c) {
  if (c.entry_) return;
  // Allocated on its own so that the raw pointers held by the collider, the Rigidbody and the
  // Bullet object stay valid when the vector grows or reorders.
  auto e = std::make_unique<ColliderEntry>();
  e->world = this;
  e->collider = &c;
  e->transform = &c.transform();
  e->index = entries.size();
  // Whatever is neither sphere nor box is taken for a capsule, and makeShape casts by this kind,
  // so a new collider type needs its own branch here and there.
  if (dynamic_cast<SphereCollider*>(&c))
    e->kind = ColliderEntry::Kind::Sphere;
  else if (dynamic_cast<BoxCollider*>(&c))
    e->kind = ColliderEntry::Kind::Box;
  else
    e->kind = ColliderEntry::Kind::Capsule;
  c.entry_ = e.get();
  c.world_ = this;
  attach(*e);
  entries.push_back(std::move(e));
}

void PhysicsWorld::remove(Collider& c) {
  auto* e = static_cast<ColliderEntry*>(c.entry_);
  if (!e) return;
  // Read before detach, which clears the entry's body.
  Rigidbody* rb = e->body;
  detach(*e);
  // The collider's pairs vanish from the stored list, so the next step reports no exit for them.
  forgetContacts(c);
  c.entry_ = nullptr;
  c.world_ = nullptr;
  // Fills the gap with the last entry instead of shifting the rest: removing index 1 of 4 moves
  // entry 3 to slot 1 and updates its index. Entry order therefore changes.
  const size_t i = e->index;
  std::swap(entries[i], entries.back());
  entries[i]->index = i;
  entries.pop_back();
  if (rb) attachBody(*rb);  // another collider of the object may carry the body now
}

void PhysicsWorld::rebuild(Collider& c) {
  auto* e = static_cast<ColliderEntry*>(c.entry_);
  if (!e) return;
  // detach saves the body's velocities and attach restores them, so motion survives. The stored
  // contacts are left alone, so a pair that still touches gets no second enter.
  detach(*e);
  attach(*e);
}

void PhysicsWorld::attachBody(Rigidbody& rb) {
  if (rb.entry_ || !rb.live_) return;
  for (Collider* c : rb.gameObject().getComponents<Collider>())
    if (c->entry_ && c->world_ == this) {
      // The body has no entry at this point, so attach inside rebuild lets this collider claim it.
      rebuild(*c);
      return;
    }
}

void PhysicsWorld::makeShape(ColliderEntry& e) {
  const Transform& t = e.collider->transform();
  e.scale = t.lossyScale();
  e.position = t.transformPoint(e.collider->center());
  e.rotation = t.rotation();
  switch (e.kind) {
    case ColliderEntry::Kind::Sphere: {
      // A sphere cannot become an ellipsoid, so the largest scale axis decides: scale (1, -3, 2)
      // triples the radius. The floor of 1e-4 keeps the shape from having no size.
      e.radius = std::max(static_cast<SphereCollider*>(e.collider)->radius() * maxAbs(e.scale), 1e-4f);
      e.shape = std::make_unique<btSphereShape>(e.radius);
      break;
    }
    case ColliderEntry::Kind::Box: {
      e.halfExtents = glm::max(0.5f * static_cast<BoxCollider*>(e.collider)->size() * glm::abs(e.scale),
                               glm::vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(bt(e.halfExtents));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      const float minHalf = std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z});
      // A smallest half extent of 0.02 gives a margin of 0.01; from 0.08 upward the margin is
      // 0.04.
      box->setMargin(std::min(0.04f, minHalf * 0.5f));
      e.shape = std::move(box);
      break;
    }
    case ColliderEntry::Kind::Capsule: {
      auto* cap = static_cast<CapsuleCollider*>(e.collider);
      e.radius = std::max(cap->radius() * std::max(std::abs(e.scale.x), std::abs(e.scale.z)), 1e-4f);
      // The collider's height includes both caps, while Bullet wants only the distance between
      // their centers. Radius 0.5 and height 2 give halfSegment 0.5 and a Bullet height of 1. A
      // height below the diameter is raised to it, which leaves a sphere.
      const float height = std::max(cap->height() * std::abs(e.scale.y), 2.f * e.radius);
      e.halfSegment = 0.5f * height - e.radius;
      e.shape = std::make_unique<btCapsuleShape>(e.radius, 2.f * e.halfSegment);
      break;
    }
  }
}

void PhysicsWorld::attach(ColliderEntry& e) {
  makeShape(e);
  GameObject& go = e.collider->gameObject();
  Rigidbody* rb = go.getComponent<Rigidbody>();
  // A live Rigidbody goes to this entry only if no other collider holds it; further colliders on
  // the object become static.
  if (rb && rb->live_ && (!rb->entry_ || rb->entry_ == &e)) {
    e.body = rb;
    rb->entry_ = &e;
    e.motion = rb->kinematic_ ? ColliderEntry::Motion::Kinematic : ColliderEntry::Motion::Dynamic;
  } else {
    e.body = nullptr;
    e.motion = ColliderEntry::Motion::Static;
  }

  const bool dynamic = e.motion == ColliderEntry::Motion::Dynamic;
  e.makesPairs = dynamic || e.collider->isTrigger();
  e.owner = &go;
  // Mass 0 means immovable to Bullet, so a dynamic body gets at least 1e-3 and the other motions
  // get exactly 0.
  const float mass = dynamic ? std::max(rb->mass_, 1e-3f) : 0.f;
  btVector3 inertia(0.f, 0.f, 0.f);
  if (dynamic) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  info.m_startWorldTransform = btTransform(bt(e.rotation), bt(e.position));
  e.object = std::make_unique<btRigidBody>(info);
  btRigidBody& o = *e.object;
  // Set before the object enters the world, because the pair filter and the queries find the entry
  // through it.
  o.setUserPointer(&e);
  int flags = o.getCollisionFlags();
  if (e.motion == ColliderEntry::Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (e.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  if (dynamic) {
    o.setDamping(std::clamp(rb->drag_, 0.f, 1.f), std::clamp(rb->angularDrag_, 0.f, 1.f));
    if (rb->freezeRotation_) o.setAngularFactor(0.f);
    // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
    if (!rb->useGravity_) o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setLinearVelocity(bt(rb->pendingVelocity_));
    o.setAngularVelocity(bt(rb->pendingAngular_));
  }
  world->addRigidBody(&o);
  if (dynamic) {
    if (!rb->useGravity_) o.setGravity(btVector3(0.f, 0.f, 0.f));
    o.activate(true);
  } else {
    // Shapes that move with their transforms stay awake so that their trigger pairs run.
    o.forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWorld::detach(ColliderEntry& e) {
  if (!e.object) return;
  if (e.body) {
    // The body's motion outlives its Bullet object (settings rebuilt, collider swapped).
    e.body->pendingVelocity_ = gl(e.object->getLinearVelocity());
    e.body->pendingAngular_ = gl(e.object->getAngularVelocity());
    e.body->entry_ = nullptr;
    e.body = nullptr;
  }
  // The object leaves the world before it is freed, and is freed before the shape it points to.
  world->removeRigidBody(e.object.get());
  e.object.reset();
  e.shape.reset();
}

void PhysicsWorld::forgetContacts(const Collider& c) {
  std::erase_if(contacts, [&](const ContactPair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::updatePose(ColliderEntry& e) {
  const Transform& t = e.collider->transform();
  const glm::vec3 scale = t.lossyScale();
  // A Bullet shape is built for one scale, so a new scale needs a rebuild, which also takes the
  // new pose.
  if (scale != e.scale) {
    rebuild(*e.collider);
    return;
  }
  e.position = t.transformPoint(e.collider->center());
  e.rotation = t.rotation();
  const btTransform pose(bt(e.rotation), bt(e.position));
  e.object->setWorldTransform(pose);
  // Both poses are set alike, so Bullet sees a jump and not a movement from the old place to the
  // new.
  e.object->setInterpolationWorldTransform(pose);
  if (e.motion == ColliderEntry::Motion::Dynamic) e.object->activate(true);
  // Refreshes the bounding box now, so queries made before the next step find the collider at its
  // new place.
  world->updateSingleAabb(e.object.get());
}

void PhysicsWorld::sync() {
  const uint64_t epoch = Transform::changeEpoch();
  // One comparison skips the scan when no transform changed. With syncedEpoch 40 and an epoch of
  // 43, only entries stamped after 40 are updated.
  if (epoch == syncedEpoch) return;
  const uint64_t since = syncedEpoch;
  syncedEpoch = epoch;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->transform->changeStamp() > since) updatePose(*entries[i]);
}

void PhysicsWorld::writeBack(ColliderEntry& e) {
  const btTransform& pose = e.object->getWorldTransform();
  e.position = gl(pose.getOrigin());
  e.rotation = gl(pose.getRotation());
  Transform& t = e.collider->transform();
  t.setRotation(e.rotation);
  // Undoes the center offset that updatePose applies. With center (0, 1, 0), scale 2 and no
  // rotation, a body at (0, 5, 0) puts the transform at (0, 3, 0).
  t.setPosition(e.position - e.rotation * (e.collider->center() * e.scale));
}

void PhysicsWorld::step(float dt) {
  sync();
  // With 0 substeps Bullet advances once by exactly dt, keeping no remainder of its own.
  world->stepSimulation(dt, 0);
  for (auto& e : entries)
    if (e->motion == ColliderEntry::Motion::Dynamic && e->object->isActive()) writeBack(*e);
  // What was just written back already matches Bullet.
  syncedEpoch = Transform::changeEpoch();

  std::vector<ContactPair> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const ColliderEntry* e0 = entryOf(m->getBody0());
    const ColliderEntry* e1 = entryOf(m->getBody1());
    if (!e0 || !e1) continue;
    const bool trigger = e0->collider->isTrigger() || e1->collider->isTrigger();
    // Triggers report overlap; bodies report touching within a hair of Bullet's margin.
    const float touch = trigger ? 0.f : 0.01f;
    // Picks the deepest point within reach. For two bodies, distances 0.02, -0.01 and 0.005 give
    // -0.01, as 0.02 is beyond the limit.
    int best = -1;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() <= touch &&
          (best < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()))
        best = k;
    if (best < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(best);
    ContactPair pair{e0->collider, e1->collider, gl(p.getPositionWorldOnB()), gl(p.m_normalWorldOnB)};
    // The lower id goes first, so a pair looks the same in every step; the normal flips with the
    // swap to keep pointing from b towards a.
    if (pair.b->instanceId() < pair.a->instanceId()) {
      std::swap(pair.a, pair.b);
      pair.normal = -pair.normal;
    }
    now.push_back(pair);
  }
  // Sorting puts repeats of a pair side by side, which unique needs, and the merge in
  // deliverContacts relies on the same order.
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.sameAs(y); }), now.end());
  deliverContacts(std::move(now));
}

void PhysicsWorld::deliverContacts(std::vector<ContactPair> now) {
  struct Event {
    Ref<Collider> a, b;
    glm::vec3 point, normal;
    bool enter;
  };
  std::vector<Event> events;
  auto emit = [&](const ContactPair& p, bool enter) {
    events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), p.point, p.normal, enter});
  };
  size_t i = 0, j = 0;
  // Walks two sorted lists at once. If now holds AB and CD and the last step held AB and EF, AB is
  // passed over, CD enters and EF exits.
  while (i < now.size() || j < contacts.size()) {
    if (j == contacts.size() || (i < now.size() && now[i] < contacts[j]))
      emit(now[i++], true);
    else if (i == now.size() || contacts[j] < now[i])
      emit(contacts[j++], false);
    else
      ++i, ++j;
  }
  // Replaced before any listener runs, so a collider removed during a call is also dropped from
  // the new list.
  contacts = std::move(now);

  std::vector<std::pair<Ref<Component>, CollisionListener*>> listeners;
  auto velocityOf = [](Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : glm::vec3(0.f);
  };
  // Calls may disable or destroy colliders; each side is checked before every call.
  auto tell = [&](Ref<Collider>& self, Ref<Collider>& other, const Event& ev, float sign) {
    if (!self || !other || !self->inWorld() || !other->inWorld()) return;
    collectListeners(self->gameObject(), listeners);
    const bool trigger = self->isTrigger() || other->isTrigger();
    for (auto& [life, l] : listeners) {
      // Checked again for each listener, since the one before may have destroyed this component or
      // either collider.
      if (!life || !self || !other || !other->inWorld()) return;
      if (trigger) {
        if (ev.enter)
          l->OnTriggerEnter(*other);
        else
          l->OnTriggerExit(*other);
        continue;
      }
      Collision c;
      c.collider = other.get();
      c.rigidbody = other->attachedRigidbody();
      // An exit has no current contact, so its point is zero; its normal is the one stored while
      // the pair still touched.
      c.point = ev.enter ? ev.point : glm::vec3(0.f);
      // The stored normal points towards a, and the sign flips it for b, so each side gets a
      // normal pointing from the other collider to itself.
      c.normal = ev.normal * sign;
      c.relativeVelocity = velocityOf(*other) - velocityOf(*self);
      if (ev.enter)
        l->OnCollisionEnter(c);
      else
        l->OnCollisionExit(c);
    }
  };
  for (Event& ev : events) {
    tell(ev.a, ev.b, ev, 1.f);
    tell(ev.b, ev.a, ev, -1.f);
  }
}

}  // namespace mb
