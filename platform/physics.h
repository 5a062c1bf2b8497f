#pragma once
// Colliders, rigid bodies and the queries the game asks of them (ray casts, sphere overlaps
// and sphere casts against layer masks), with trigger and collision callbacks.
//
// The world is one Physics component per engine, on a hidden object kept across scene
// loads, made on first use (Physics::of). Colliders join it while active and enabled and
// leave it in OnDisable, so a disabled or destroyed collider is never hit and never called.
// Queries first bring the world up to date with the transforms that changed since the last
// query (no simulation step); rigid bodies are simulated in the engine's fixed steps.
//
// Units are metres and seconds; +y is up; gravity is -9.81 m/s² along y.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/scene.h"

namespace mb {

class Collider;
class Rigidbody;
struct PhysicsWorld;

// Bit masks of GameObject layers (0..31).
struct LayerMask {
  static constexpr uint32_t all() { return ~0u; }
  static constexpr uint32_t none() { return 0u; }
  // 1 << layer; a layer outside 0..31 is logged and gives none.
  static uint32_t of(int layer);
  static bool contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};  // unit, pointing out of the collider
  float distance = 0.f;             // along the ray from its origin
};

// What OnCollisionEnter / OnCollisionExit report: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;   // the other side's body, if it has one
  glm::vec3 point{0.f};             // a contact point (none on exit: zero)
  glm::vec3 normal{0.f, 1.f, 0.f};  // from the other collider towards this one
  glm::vec3 relativeVelocity{0.f};  // the other's velocity minus this one's
};

// Implemented by components that want contacts of the colliders on their own object.
// Trigger calls come for any collider overlapping a trigger; collision calls only where a
// dynamic Rigidbody touches something. Calls arrive after each fixed step; a destroyed or
// disabled collider sends nothing more (and no exit is reported for it).
class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// A shape on its object, following the object's position, rotation and lossy scale.
// A trigger reports overlaps (with any collider, moving or not) and never pushes.
class Collider : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape in the object's local space (scaled with it).
  glm::vec3 center() const { return center_; }
  void setCenter(const glm::vec3& center);

  // Part of the world now (active, enabled, registered).
  bool inWorld() const { return entry_ != nullptr; }
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  // The shape changed: the world rebuilds it before the next query.
  void shapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld;
  friend class Rigidbody;
  bool trigger_ = false;
  glm::vec3 center_{0.f};
  void* entry_ = nullptr;          // the world's record of this collider while registered
  PhysicsWorld* world_ = nullptr;  // cleared by the world when it goes first
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void setSize(const glm::vec3& size);

 private:
  glm::vec3 size_{1.f};
};

// Upright along the object's y; height is the whole length, caps included (at least 2 r).
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
};

enum class ForceMode {
  Force,           // newtons, over the next fixed step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Simulates its object's first collider (other colliders on the object stay static
// shapes that follow the transform). Dynamic bodies write their pose back to the transform
// after each fixed step and fall asleep once they rest; a kinematic body follows its
// transform, pushes dynamic ones and wakes those it touches (a static collider moved by
// its transform does not wake a sleeping body). Without a collider it does nothing.
class Rigidbody final : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  // Fraction of linear / angular velocity lost per second (0..1).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addImpulse(const glm::vec3& impulse) { addForce(impulse, ForceMode::Impulse); }
  bool isSleeping() const;
  void wakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld;
  void changed();  // settings moved: rebuild the body in the world

  float mass_ = 1.f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool live_ = false;               // between OnEnable and OnDisable
  glm::vec3 pendingVelocity_{0.f};  // kept while there is no body in the world
  glm::vec3 pendingAngular_{0.f};
  void* entry_ = nullptr;  // the world's record of the simulated collider
};

class Physics final : public Component {
 public:
  // Rays longer than this are cut to it (Bullet needs finite ends).
  static constexpr float kMaxRayLength = 1.0e5f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Physics();
  ~Physics() override;

  // The engine's world, made (on a hidden object kept across loads) on first use.
  static Physics& of(Engine& engine);
  static Physics& get();  // of the running engine
  // The engine's world if it has been made and is still alive, else null.
  static Physics* find(Engine& engine);

  // Nearest hit of the ray; colliders the ray starts inside are not hit.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                    uint32_t layerMask = LayerMask::all(), bool hitTriggers = true);
  // Every collider touching the sphere, in no particular order.
  std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                       uint32_t layerMask = LayerMask::all(), bool hitTriggers = true);
  // Every collider a sphere moving along the ray meets, sorted nearest first. Colliders the
  // sphere already touches at the start are reported at distance 0 with the start as point.
  std::vector<RaycastHit> sphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                        uint32_t layerMask = LayerMask::all(), bool hitTriggers = true);

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);
  // Brings Bullet up to date with the transforms that changed; queries call it themselves.
  void syncTransforms();
  // One simulation step of `dt` seconds with contact callbacks (the engine's fixed step).
  void step(float dt);
  int colliderCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace mb
