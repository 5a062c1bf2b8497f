#pragma once
// The Bullet side of Physics: one record per registered collider, the dynamics world, the
// transform mirror and the contact pairs of the last fixed step.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace mb {

struct ColliderEntry {
  enum class Kind { Sphere, Box, Capsule };
  enum class Motion { Static, Kinematic, Dynamic };

  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, kept at hand for the sync scan
  Rigidbody* body = nullptr;             // set when this entry is the one its Rigidbody simulates
  size_t index = 0;                      // in PhysicsWorld::entries
  Kind kind = Kind::Sphere;
  Motion motion = Motion::Static;
  // Trigger or simulated body: the only kinds whose overlaps become pairs (see the pair filter).
  // Set with the Bullet object; trigger and body changes rebuild it.
  bool makesPairs = false;
  const GameObject* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;

  // World-space mirror of the shape for the exact overlap tests (scale applied).
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
  float radius = 0.f;          // sphere, capsule
  float halfSegment = 0.f;     // capsule: half the length of its axis between the caps
  glm::vec3 halfExtents{0.f};  // box

  // True when the sphere touches this shape (from the mirror, no Bullet call).
  bool touchesSphere(const glm::vec3& center, float r) const;
};

struct ContactPair {
  Collider* a = nullptr;  // lower instance id first
  Collider* b = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};  // from b towards a
  bool operator<(const ContactPair& o) const;
  bool sameAs(const ContactPair& o) const { return a == o.a && b == o.b; }
};

struct PhysicsWorld {
  PhysicsWorld();
  ~PhysicsWorld();

  void add(Collider& c);
  void remove(Collider& c);
  // Builds the collider's Bullet object again (shape, trigger or body settings changed).
  void rebuild(Collider& c);
  // The first registered collider on the object takes the body.
  void attachBody(Rigidbody& rb);
  void sync();
  void step(float dt);

  static ColliderEntry* entryOf(const btCollisionObject* o) {
    return static_cast<ColliderEntry*>(o->getUserPointer());
  }
  bool passes(const ColliderEntry& e, uint32_t mask, bool triggers) const;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<ColliderEntry>> entries;
  uint64_t syncedEpoch = 0;           // transform changes up to this stamp are in Bullet
  std::vector<ContactPair> contacts;  // sorted; pairs touching after the last step

 private:
  void attach(ColliderEntry& e);  // shape, object, into the world
  void detach(ColliderEntry& e);  // out of the world; the record stays
  void updatePose(ColliderEntry& e);
  void makeShape(ColliderEntry& e);
  void forgetContacts(const Collider& c);
  void writeBack(ColliderEntry& e);
  void deliverContacts(std::vector<ContactPair> now);
};

}  // namespace mb
