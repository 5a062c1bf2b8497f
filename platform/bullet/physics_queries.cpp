// Ray casts, sphere overlaps and sphere casts against the colliders in the world.
#include <algorithm>
#include <cmath>

#include "platform/bullet/physics_world.h"
#include "platform/log.h"

namespace mb {

namespace {

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The ray's unit direction and usable length, or false (logged) for a ray that cannot be cast.
bool prepareRay(const Ray& ray, float maxDistance, glm::vec3& dir, float& length) {
  const float len = glm::length(ray.direction);
  // The length is tested rather than each component: a NaN, infinite or overflowing direction
  // gives a length that is not finite, and one shorter than 1e-8 is too small to divide by.
  if (!finite(ray.origin) || !std::isfinite(len) || len < 1e-8f || std::isnan(maxDistance)) {
    log::warn("Physics: a cast with a ray that has no direction or is not finite hits nothing");
    return false;
  }
  dir = ray.direction / len;
  // An infinite maxDistance is allowed and becomes kMaxRayLength. Zero or a negative distance
  // yields false without the warning, so such a cast quietly finds nothing.
  length = std::min(maxDistance, Physics::kMaxRayLength);
  return length > 0.f;
}

struct FilteredClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  FilteredClosestRay(const btVector3& from, const btVector3& to, const PhysicsWorld& w, uint32_t m, bool t)
      : ClosestRayResultCallback(from, to), world(w), mask(m), triggers(t) {}
  // Replaces Bullet's own group and mask test. A rejected collider is dropped before its shape is
  // tested, so it cannot hide a passing one behind it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* e = PhysicsWorld::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return e && world.passes(*e, mask, triggers);
  }
  const PhysicsWorld& world;
  uint32_t mask;
  bool triggers;
};

// Every object the swept sphere meets, not only the nearest.
struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
  AllSweepHits(const PhysicsWorld& w, uint32_t m, bool t, const std::vector<Collider*>& skip)
      : world(w), mask(m), triggers(t), skip(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* e = PhysicsWorld::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return e && world.passes(*e, mask, triggers) &&
           std::find(skip.begin(), skip.end(), e->collider) == skip.end();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const auto* e = PhysicsWorld::entryOf(r.m_hitCollisionObject);
    if (!e) return m_closestHitFraction;
    btVector3 normal = r.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = r.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    // Bullet may report one collider more than once. The smallest fraction wins, so a collider has
    // one hit: 0.6 and then 0.4 for the same collider leave 0.4.
    auto same =
        std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == e->collider; });
    if (same == hits.end())
      hits.push_back({e->collider, r.m_hitFraction, gl(r.m_hitPointLocal), gl(normal)});
    else if (r.m_hitFraction < same->fraction)
      *same = {e->collider, r.m_hitFraction, gl(r.m_hitPointLocal), gl(normal)};
    // Leaving the closest fraction alone keeps every farther object in the sweep.
    return m_closestHitFraction;
  }
  struct Hit {
    Collider* collider;
    float fraction;
    glm::vec3 point, normal;
  };
  const PhysicsWorld& world;
  uint32_t mask;
  bool triggers;
  // Held by reference, so the caller's list must outlive the sweep and stay unchanged during it.
  const std::vector<Collider*>& skip;
  std::vector<Hit> hits;
};

struct SphereOverlap final : btBroadphaseAabbCallback {
  SphereOverlap(const PhysicsWorld& w, glm::vec3 c, float r, uint32_t m, bool t, std::vector<Collider*>& out)
      : world(w), center(c), radius(r), mask(m), triggers(t), out(out) {}
  // Candidates come from bounding boxes, which reach past the sphere at the corners. With radius 1
  // at the origin, a sphere collider of radius 0.1 at (0.9, 0.9, 0) meets the query box, but its
  // distance of about 1.27 exceeds 1.1, so touchesSphere drops it.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* e = PhysicsWorld::entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (e && world.passes(*e, mask, triggers) && e->touchesSphere(center, radius)) out.push_back(e->collider);
    return true;
  }
  const PhysicsWorld& world;
  glm::vec3 center;
  float radius;
  uint32_t mask;
  bool triggers;
  std::vector<Collider*>& out;
};

// Appends to `out` and does not sync, so callers push moved transforms into Bullet first.
void overlap(PhysicsWorld& w, const glm::vec3& center, float radius, uint32_t mask, bool triggers,
             std::vector<Collider*>& out) {
  SphereOverlap cb(w, center, radius, mask, triggers, out);
  const btVector3 r(radius, radius, radius);
  w.broadphase.aabbTest(bt(center) - r, bt(center) + r, cb);
}

bool validSphere(const glm::vec3& center, float radius) {
  if (finite(center) && std::isfinite(radius) && radius >= 0.f) return true;
  log::warn("Physics: a sphere query needs a finite center and a radius of 0 or more; nothing found");
  return false;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
  glm::vec3 dir;
  float length;
  if (!prepareRay(ray, maxDistance, dir, length)) return std::nullopt;
  // Transforms moved since the last step reach Bullet here; without it the ray would meet
  // colliders at their old places.
  world_->sync();
  const btVector3 from = bt(ray.origin), to = bt(ray.origin + dir * length);
  FilteredClosestRay cb(from, to, *world_, layerMask, hitTriggers);
  world_->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  const auto* e = PhysicsWorld::entryOf(cb.m_collisionObject);
  if (!e) return std::nullopt;
  RaycastHit hit;
  hit.collider = e->collider;
  hit.point = gl(cb.m_hitPointWorld);
  hit.normal = glm::normalize(gl(cb.m_hitNormalWorld));
  // The fraction runs from 0 at the origin to 1 at the end of the ray: 0.2 on a ray of length 50
  // is a distance of 10.
  hit.distance = cb.m_closestHitFraction * length;
  return hit;
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  if (!validSphere(center, radius)) return out;
  world_->sync();
  overlap(*world_, center, radius, layerMask, hitTriggers, out);
  return out;
}

std::vector<RaycastHit> Physics::sphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  glm::vec3 dir;
  float length;
  if (!validSphere(ray.origin, radius) || !prepareRay(ray, maxDistance, dir, length)) return out;
  world_->sync();

  // Bullet's sweep misses what the sphere already touches; those are hits at the start.
  std::vector<Collider*> atStart;
  overlap(*world_, ray.origin, radius, layerMask, hitTriggers, atStart);
  // A sphere that starts in touch has no swept contact to report, so the origin and the reversed
  // direction serve as point and normal.
  for (Collider* c : atStart) out.push_back({c, ray.origin, -dir, 0.f});

  // The swept sphere is at least 1e-4 wide in radius, even for a query radius of 0; the overlap
  // above uses the radius as given.
  const btSphereShape sphere(std::max(radius, 1e-4f));
  const btQuaternion none(0, 0, 0, 1);
  // `atStart` is complete by now and serves as the skip list, so a collider touched at the start
  // is not reported again by the sweep.
  AllSweepHits cb(*world_, layerMask, hitTriggers, atStart);
  world_->world->convexSweepTest(&sphere, btTransform(none, bt(ray.origin)),
                                 btTransform(none, bt(ray.origin + dir * length)), cb);
  for (const auto& h : cb.hits)
    out.push_back({h.collider, h.point, glm::normalize(h.normal), h.fraction * length});
  // The sort is stable, so hits at the start stay ahead of swept hits that also have distance 0.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace mb
