/*
 * Keeps a Detour mesh, its query object and its crowd together for NavWorld. bake() has to succeed
 * first: it drops the old state, takes a mesh from the cache and builds the query and crowd on it.
 * After that, points from callers are snapped through Impl::nearestPoly and agent ids are checked
 * by Impl::agent, so a call with an id that is out of range or inactive does nothing or answers
 * zero. Agents walk in update(). A full crowd is replaced by a larger one inside addAgent, so a
 * dtCrowdAgent pointer must not be kept across that call.
 */
#include "platform/recast/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/recast/nav_cache.h"

namespace mb {

namespace {

constexpr int kQueryNodes = 2048;
// The first crowd's room: above the largest authored wave (45), so a game's crowd need not grow.
constexpr int kFirstCrowdCapacity = 128;
// Searches for the nearest polygon grow through these half extents (metres).
constexpr float kSearchExtents[][3] = {
    {1.f, 4.f, 1.f}, {8.f, 16.f, 8.f}, {64.f, 64.f, 64.f}, {1024.f, 1024.f, 1024.f}};

glm::vec3 toVec(const float* v) { return {v[0], v[1], v[2]}; }

// The ranges follow the radius: 0.5 gives a query range of 4 and an optimisation range of 15. The
// radius is held at 0.01 or more so that neither range becomes zero.
dtCrowdAgentParams crowdParams(const NavAgentParams& p, float height) {
  dtCrowdAgentParams c{};
  c.radius = std::max(p.radius, 0.01f);
  c.height = height;
  c.maxAcceleration = std::max(p.acceleration, 0.f);
  c.maxSpeed = std::max(p.speed, 0.f);
  c.collisionQueryRange = c.radius * 8.f;
  c.pathOptimizationRange = c.radius * 30.f;
  c.separationWeight = 2.f;
  c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Slot 0 is the avoidance set that makeCrowd tunes. Filter 0 is the crowd's own, separate from
  // Impl::filter, which serves the queries made here.
  c.obstacleAvoidanceType = 0;
  c.queryFilterType = 0;
  return c;
}

}  // namespace

struct NavWorld::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  float agentHeight = 2.f;
  float maxAgentRadius = 2.f;
  int capacity = 0;
  int maxCapacity = 0;
  bool lastBakeCached = false;

  ~Impl() { free(); }
  // The crowd and the query point into the mesh, so they go first. Nulling the pointers makes a
  // second call harmless, as when the destructor runs after clear().
  void free() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    capacity = 0;
  }
  // A new crowd on the mesh with room for `agents`, or null.
  dtCrowd* makeCrowd(int agents) const {
    dtCrowd* c = dtAllocCrowd();
    if (!c || !c->init(agents, maxAgentRadius, mesh)) {
      dtFreeCrowd(c);
      return nullptr;
    }
    // Detour's cheapest usual adaptive sampling (about 11 velocities): enough for hundreds of agents.
    dtObstacleAvoidanceParams avoid = *c->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    c->setObstacleAvoidanceParams(0, &avoid);
    return c;
  }
  // Moves every agent into a crowd with twice the room (at most maxCapacity), keeping the ids:
  // Detour gives each new agent the lowest free slot, so slots are filled in order and the
  // empty ones are freed again afterwards.
  bool grow() {
    // Nothing changes until the new crowd exists, so a failure here leaves the old one in use.
    if (!crowd || capacity >= maxCapacity) return false;
    const int room = std::min(maxCapacity, capacity * 2);
    dtCrowd* bigger = makeCrowd(room);
    if (!bigger) return false;
    std::vector<int> empty;
    // Unused slots are filled with placeholders; without them an agent behind a gap would land in
    // a lower slot and its id would change.
    const dtCrowdAgentParams filler = crowdParams(NavAgentParams{}, agentHeight);
    // getAgentCount() is the number of slots, active or not.
    for (int id = 0; id < crowd->getAgentCount(); ++id) {
      const dtCrowdAgent* old = crowd->getAgent(id);
      const bool active = old && old->active;
      const float origin[3] = {0.f, 0.f, 0.f};
      const int placed = bigger->addAgent(active ? old->npos : origin, active ? &old->params : &filler);
      if (!active) {
        empty.push_back(placed);
        continue;
      }
      dtCrowdAgent* moved = bigger->getEditableAgent(placed);
      std::copy(old->vel, old->vel + 3, moved->vel);
      std::copy(old->nvel, old->nvel + 3, moved->nvel);
      std::copy(old->dvel, old->dvel + 3, moved->dvel);
      // Path requests in progress belong to the old crowd's queue, so the target is requested
      // afresh at whatever stage it was. The polygon reference stays good because both crowds
      // share one mesh.
      switch (old->targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        case DT_CROWDAGENT_TARGET_VALID:
          bigger->requestMoveTarget(placed, old->targetRef, old->targetPos);
          break;
        case DT_CROWDAGENT_TARGET_VELOCITY:
          // In this state Detour keeps the wanted velocity in targetPos.
          bigger->requestMoveVelocity(placed, old->targetPos);
          break;
        default:
          break;
      }
    }
    for (int id : empty) bigger->removeAgent(id);
    dtFreeCrowd(crowd);
    crowd = bigger;
    capacity = room;
    return true;
  }
  // An id is just a slot number. Once an agent is removed, its id can be given to a new one, and
  // this check cannot tell the two apart.
  dtCrowdAgent* agent(int id) const {
    if (!crowd || id < 0 || id >= crowd->getAgentCount()) return nullptr;
    dtCrowdAgent* a = crowd->getEditableAgent(id);
    return a && a->active ? a : nullptr;
  }
  // The first box that finds a polygon wins, so usual points stay cheap: one 5 m beside the mesh
  // misses the 1 m box and is found with the 8 m one. On failure `onMesh` is left as it was.
  bool nearestPoly(const glm::vec3& p, dtPolyRef& ref, glm::vec3& onMesh) const {
    if (!query) return false;
    const float pos[3] = {p.x, p.y, p.z};
    for (const auto& ext : kSearchExtents) {
      float out[3];
      ref = 0;
      // Detour also reports success when the box holds no polygon, so the reference has to be
      // tested too.
      if (dtStatusSucceed(query->findNearestPoly(pos, ext, &filter, &ref, out)) && ref) {
        onMesh = toVec(out);
        return true;
      }
    }
    return false;
  }
};

NavWorld::NavWorld() : impl_(std::make_unique<Impl>()) {}
NavWorld::~NavWorld() = default;

bool NavWorld::bake(const NavBakeInput& input, std::string& error) {
  impl_->free();
  bool cached = false;
  dtNavMesh* mesh = cachedNavMesh(input, error, cached);
  if (!mesh) return false;
  // Owned by impl_ from here on, so free() also releases it if the setup below fails.
  impl_->mesh = mesh;
  impl_->lastBakeCached = cached;
  impl_->agentHeight = input.settings.agentHeight;
  impl_->maxAgentRadius = std::max(2.f, input.settings.agentRadius);
  impl_->maxCapacity = std::max(1, input.settings.maxAgents);
  impl_->query = dtAllocNavMeshQuery();
  // With maxAgents 50 the first crowd has 50 slots; with 1000 it has 128 and grows to 256, 512 and
  // then 1000.
  const int room = std::min(kFirstCrowdCapacity, impl_->maxCapacity);
  if (!impl_->query || dtStatusFailed(impl_->query->init(mesh, kQueryNodes)) ||
      !(impl_->crowd = impl_->makeCrowd(room))) {
    impl_->free();
    error = "the Detour crowd could not be set up";
    return false;
  }
  impl_->capacity = room;
  impl_->filter.setIncludeFlags(0xffff);
  impl_->filter.setExcludeFlags(0);
  return true;
}

bool NavWorld::lastBakeCached() const { return impl_->lastBakeCached; }
bool NavWorld::ready() const { return impl_->crowd != nullptr; }
int NavWorld::capacity() const { return impl_->capacity; }
void NavWorld::clear() { impl_->free(); }

std::optional<glm::vec3> NavWorld::nearest(const glm::vec3& p) const {
  dtPolyRef ref = 0;
  glm::vec3 out;
  if (!impl_->nearestPoly(p, ref, out)) return std::nullopt;
  return out;
}

std::optional<glm::vec3> NavWorld::reachable(const glm::vec3& p, float radius) const {
  dtPolyRef ref = 0;
  glm::vec3 at;
  if (!impl_->nearestPoly(p, ref, at)) return std::nullopt;
  // Off the mesh: the way back onto it points away from the nearest edge.
  glm::vec3 inward(at.x - p.x, 0.f, at.z - p.z);
  // Only the horizontal offset counts, and a tiny one has no usable direction to normalise. With
  // an edge at x = 10 and radius 0.5, a point at x = 12 snaps to 10 and is pushed to 9.5.
  if (glm::length(inward) > 1e-3f) {
    inward = glm::normalize(inward);
    const glm::vec3 pushed = at + inward * radius;
    if (!impl_->nearestPoly(pushed, ref, at)) return std::nullopt;
  }
  // Near a wall (or two, in a corner): step away from each in turn.
  for (int i = 0; i < 3; ++i) {
    // The loop ends once the wall is a radius away, or when the point lies on the wall, where the
    // normal has no direction. Three rounds are the limit, so in a narrow gap the result can stay
    // closer than the radius.
    const float pos[3] = {at.x, at.y, at.z};
    float hitDist = 0.f, hitPos[3], hitNormal[3];
    if (dtStatusFailed(impl_->query->findDistanceToWall(ref, pos, radius, &impl_->filter, &hitDist, hitPos,
                                                        hitNormal)) ||
        hitDist >= radius - 1e-3f || hitDist < 1e-4f)
      break;
    // At 0.2 from a wall with radius 0.5 the step is 0.31, and the extra 0.01 lets the next round
    // pass the distance test.
    const glm::vec3 away = glm::vec3(hitNormal[0], 0.f, hitNormal[2]) * (radius - hitDist + 0.01f);
    if (!impl_->nearestPoly(at + away, ref, at)) return std::nullopt;
  }
  return at;
}

int NavWorld::addAgent(const glm::vec3& position, const NavAgentParams& params) {
  if (!impl_->crowd) return -1;
  const dtCrowdAgentParams c = crowdParams(params, impl_->agentHeight);
  const float pos[3] = {position.x, position.y, position.z};
  const int id = impl_->crowd->addAgent(pos, &c);
  // A full crowd answers -1, which is also the result when it cannot grow.
  if (id >= 0 || !impl_->grow()) return id;
  return impl_->crowd->addAgent(pos, &c);
}

void NavWorld::removeAgent(int id) {
  if (impl_->agent(id)) impl_->crowd->removeAgent(id);
}

void NavWorld::setParams(int id, const NavAgentParams& params) {
  if (!impl_->agent(id)) return;
  const dtCrowdAgentParams c = crowdParams(params, impl_->agentHeight);
  impl_->crowd->updateAgentParameters(id, &c);
}

// The target is snapped to the mesh because the crowd needs its polygon. True means that the
// request was accepted; the path itself is worked out during later update() calls.
bool NavWorld::setTarget(int id, const glm::vec3& target) {
  if (!impl_->agent(id)) return false;
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!impl_->nearestPoly(target, ref, onMesh)) return false;
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  return impl_->crowd->requestMoveTarget(id, ref, pos);
}

void NavWorld::clearTarget(int id) {
  if (impl_->agent(id)) impl_->crowd->resetMoveTarget(id);
}

void NavWorld::halt(int id) {
  dtCrowdAgent* a = impl_->agent(id);
  if (!a) return;
  impl_->crowd->resetMoveTarget(id);
  // Without this the agent would glide on while its acceleration limit slows it down, as it does
  // after clearTarget.
  for (float* v : {a->vel, a->nvel, a->dvel}) v[0] = v[1] = v[2] = 0.f;
}

void NavWorld::update(float dt) {
  if (impl_->crowd && dt > 0.f) impl_->crowd->update(dt, nullptr);
}

int NavWorld::agentCount() const {
  if (!impl_->crowd) return 0;
  int n = 0;
  for (int i = 0; i < impl_->crowd->getAgentCount(); ++i)
    if (impl_->agent(i)) ++n;
  return n;
}

glm::vec3 NavWorld::position(int id) const {
  const dtCrowdAgent* a = impl_->agent(id);
  return a ? toVec(a->npos) : glm::vec3(0.f);
}

glm::vec3 NavWorld::velocity(int id) const {
  const dtCrowdAgent* a = impl_->agent(id);
  return a ? toVec(a->vel) : glm::vec3(0.f);
}

// Zero also stands for an unknown id, no target or a failed one, so it does not prove arrival.
// With corners 3 m and then 4 m further on, the last one flagged as the end, the result is 7.
float NavWorld::remainingDistance(int id) const {
  const dtCrowdAgent* a = impl_->agent(id);
  if (!a || a->targetState == DT_CROWDAGENT_TARGET_NONE || a->targetState == DT_CROWDAGENT_TARGET_FAILED)
    return 0.f;
  glm::vec3 at = toVec(a->npos);
  // Before the path is there, the straight line to the requested target.
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(at, toVec(a->targetPos));
  float d = 0.f;
  bool reachedEnd = false;
  for (int i = 0; i < a->ncorners; ++i) {
    const glm::vec3 c = toVec(&a->cornerVerts[3 * i]);
    d += glm::distance(at, c);
    at = c;
    if (a->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
  }
  // The corners cover just the next stretch of a long path; the rest is taken as a straight line
  // and so can come out too short.
  if (!reachedEnd) d += glm::distance(at, toVec(a->corridor.getTarget()));
  return d;
}

}  // namespace mb
