/*
 * Moves agents over a walkable mesh baked from the scene's enabled surfaces and obstacles. A step
 * bakes again when the scene generation has changed, then cuts the frame into slices; in each
 * slice the agents' changes go to the crowd, the crowd advances once, and the results are written
 * back to the transforms. A crowd id of -1 marks an agent outside the crowd, which walks straight
 * at its destination instead. The last written position ties both paths together, because it shows
 * when something else has moved an agent.
 */
#include "platform/navigation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/recast/nav_world.h"

namespace mb {

namespace {

// Arrival never needs to be closer than this (the crowd slows down asymptotically).
constexpr float kArrivalEpsilon = 0.05f;
// A transform this far from where the agent last put it was moved by someone else.
constexpr float kMovedByHand = 1e-3f;
// Longer frames are walked in slices so that steering stays stable.
constexpr float kMaxStep = 0.05f;

// A stopping distance of 0 still gives 0.05, while 2 stays 2.
float arrivalDistance(const NavMeshAgent& a) { return std::max(a.stoppingDistance, kArrivalEpsilon); }

// The size's y is the depth along local z. Corners run in order around the edge and go through the
// transform, so rotation and scale count.
std::array<glm::vec3, 4> surfaceCorners(const NavMeshSurface& s) {
  const Transform& t = s.transform();
  const float hx = s.size.x * 0.5f, hz = s.size.y * 0.5f;
  return {t.transformPoint(s.center + glm::vec3(-hx, 0.f, -hz)),
          t.transformPoint(s.center + glm::vec3(hx, 0.f, -hz)),
          t.transformPoint(s.center + glm::vec3(hx, 0.f, hz)),
          t.transformPoint(s.center + glm::vec3(-hx, 0.f, hz))};
}

// Bottom four corners first, then the top four in the same order, so corner i + 4 lies over corner
// i in local space. The absolute value keeps that true for negative sizes.
std::array<glm::vec3, 8> obstacleCorners(const NavMeshObstacle& o) {
  const Transform& t = o.transform();
  const glm::vec3 h = glm::abs(o.size) * 0.5f;
  std::array<glm::vec3, 8> out;
  const float xs[4] = {-1, 1, 1, -1}, zs[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    out[i] = t.transformPoint(o.center + glm::vec3(xs[i] * h.x, -h.y, zs[i] * h.z));
    out[i + 4] = t.transformPoint(o.center + glm::vec3(xs[i] * h.x, h.y, zs[i] * h.z));
  }
  return out;
}

NavAgentParams paramsOf(const NavMeshAgent& a) { return {a.radius, a.speed, a.acceleration}; }

}  // namespace

Navigation::Navigation() : world_(std::make_unique<NavWorld>()) {}
Navigation::~Navigation() = default;

Navigation* Navigation::find(Engine& engine) {
  // Every agent asks when it is enabled; a wave of them must not each walk the whole scene.
  static Ref<Navigation> cached;
  static const Engine* cachedIn = nullptr;
  // A cached system that is gone or about to be destroyed leads to a new search, as does a
  // different engine. A search that found nothing is not remembered, so the next call searches
  // again.
  if (cachedIn == &engine)
    if (Navigation* known = cached.get(); known && !known->destroyPending()) return known;
  Navigation* found = engine.scenes().findObjectOfType<Navigation>(true);
  cached = found;
  cachedIn = &engine;
  return found;
}

// Creates the system on first need, on a hidden object that outlives scene loads.
Navigation& Navigation::of(Engine& engine) {
  if (Navigation* existing = find(engine)) return *existing;
  GameObject* holder = engine.scenes().createHidden("Navigation");
  engine.scenes().dontDestroyOnLoad(*holder);
  return *holder->addComponent<Navigation>();
}

bool Navigation::hasMesh() const { return world_->ready(); }
bool Navigation::lastBakeFromCache() const { return world_->lastBakeCached(); }
int Navigation::crowdSize() const { return world_->agentCount(); }

std::optional<glm::vec3> Navigation::nearestPoint(const glm::vec3& p) const { return world_->nearest(p); }

bool Navigation::bake() {
  // Recorded before the result is known, so a failed bake is not repeated on every step but waits
  // for the next scene generation.
  bakedGeneration_ = engine().scenes().sceneGeneration();
  // Ids are forgotten before baking, so a failure leaves these agents at -1, and the step walks
  // them straight.
  for (const Ref<NavMeshAgent>& ref : agents_)
    if (NavMeshAgent* a = ref.get()) a->crowdId_ = -1;
  crowdFull_ = false;
  crowdFullLogged_ = false;

  NavBakeInput input;
  input.settings = settings;
  for (NavMeshSurface* s : engine().scenes().findObjectsOfType<NavMeshSurface>())
    if (s->enabled()) input.surfaces.push_back(surfaceCorners(*s));
  for (NavMeshObstacle* o : engine().scenes().findObjectsOfType<NavMeshObstacle>())
    if (o->enabled()) input.obstacles.push_back(obstacleCorners(*o));

  const auto begin = std::chrono::steady_clock::now();
  std::string error;
  const bool ok = world_->bake(input, error);
  lastBakeSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const std::string& scene = engine().scenes().activeScene();
  if (!ok) {
    log::errorf("Navigation: no walkable mesh for scene '{}' ({}); agents walk in straight lines", scene,
                error);
    return false;
  }
  log::debugf("Navigation: baked scene '{}' ({} surfaces, {} obstacles) in {:.1f} ms{}", scene,
              input.surfaces.size(), input.obstacles.size(), lastBakeSeconds_ * 1e3,
              world_->lastBakeCached() ? " from the cache" : "");
  for (const Ref<NavMeshAgent>& ref : agents_)
    if (NavMeshAgent* a = ref.get(); a && a->isActiveAndEnabled()) {
      // Agents still under way must send their destination again to the new crowd; those that have
      // arrived stay put.
      a->destinationDirty_ = a->hasDestination_ && !a->arrived_;
      place(*a, a->transform().position());
    }
  return true;
}

void Navigation::attach(NavMeshAgent& agent) {
  agent.system_ = Ref<Navigation>(this);
  // Taking the current position as last written keeps a move made while detached from counting as
  // a move by hand. Joining the crowd is left to the next step.
  agent.lastWritten_ = agent.transform().position();
  agent.destinationDirty_ = agent.hasDestination_ && !agent.arrived_;
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
}

void Navigation::detach(NavMeshAgent& agent) {
  // Leaving frees a place, so agents turned away earlier may try again. The agent stays in the
  // list, where the step skips it while it is inactive.
  if (agent.crowdId_ >= 0) crowdFull_ = false;
  world_->removeAgent(agent.crowdId_);
  agent.crowdId_ = -1;
}

// Puts the agent into the crowd (again) at the nearest point on the mesh to `position`.
void Navigation::place(NavMeshAgent& agent, const glm::vec3& position) {
  world_->removeAgent(agent.crowdId_);
  agent.crowdId_ = -1;
  agent.lastWritten_ = position;
  if (!world_->ready() || !agent.isActiveAndEnabled()) return;
  // With no mesh point near, the given position itself is tried.
  const glm::vec3 at = world_->nearest(position).value_or(position);
  agent.crowdId_ = world_->addAgent(at, paramsOf(agent));
  if (agent.crowdId_ < 0) {
    if (!crowdFullLogged_)
      log::warnf(
          "Navigation: the crowd is full ({} agents); '{}' walks in a straight line until "
          "there is room",
          settings.maxAgents, agent.name());
    // The first flag stops the step from retrying until a place is freed; the second stays set
    // until the next bake, so the warning appears once per bake.
    crowdFull_ = crowdFullLogged_ = true;
    return;
  }
  agent.appliedSpeed_ = agent.speed;
  agent.appliedAcceleration_ = agent.acceleration;
  agent.appliedRadius_ = agent.radius;
  agent.destinationDirty_ = agent.hasDestination_ && !agent.arrived_;
  // Zero velocity moves the transform onto the mesh without turning it.
  writePose(agent, at, glm::vec3(0.f));
}

void Navigation::writePose(NavMeshAgent& agent, const glm::vec3& position, const glm::vec3& velocity) {
  Transform& t = agent.transform();
  t.setPosition(position);
  const glm::vec3 flat(velocity.x, 0.f, velocity.z);
  // Turns only above a horizontal speed of 0.01 (squared, 1e-4), so a nearly still agent keeps its
  // heading. Dropping y keeps it upright on slopes.
  if (glm::dot(flat, flat) > 1e-4f) t.lookAt(position + flat);
  agent.lastWritten_ = position;
  agent.velocity_ = velocity;
}

// Hands this frame's changes of the agent to the crowd.
void Navigation::prepare(NavMeshAgent& a) {
  if (glm::distance(a.transform().position(), a.lastWritten_) > kMovedByHand)
    place(a, a.transform().position());
  if (a.crowdId_ < 0) return;
  if (a.speed != a.appliedSpeed_ || a.acceleration != a.appliedAcceleration_ ||
      a.radius != a.appliedRadius_) {
    world_->setParams(a.crowdId_, paramsOf(a));
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
  }
  // The halt goes before the destination, so a target set in the same frame is not wiped by it.
  if (a.haltRequested_) {
    world_->halt(a.crowdId_);
    a.haltRequested_ = false;
  }
  // While the agent is stopped the flag stays set, so the new destination is sent once it resumes.
  if (a.destinationDirty_ && !a.stopped_) {
    a.destinationDirty_ = false;
    if (!a.hasDestination_) {
      world_->clearTarget(a.crowdId_);
      return;
    }
    // The stored destination itself moves to the reachable point, so later distances are measured
    // to where the agent can really get.
    if (auto onMesh = world_->reachable(a.destination_, a.radius)) a.destination_ = *onMesh;
    if (!world_->setTarget(a.crowdId_, a.destination_))
      log::warnf("NavMeshAgent '{}': no path request to ({:.1f}, {:.1f}, {:.1f})", a.name(), a.destination_.x,
                 a.destination_.y, a.destination_.z);
  }
}

// Needs a valid crowd id. The pose is written first because the distance for an arrived agent is
// measured from the updated transform.
void Navigation::readBack(NavMeshAgent& a) {
  writePose(a, world_->position(a.crowdId_), a.stopped_ ? glm::vec3(0.f) : world_->velocity(a.crowdId_));
  if (!a.hasDestination_) {
    a.remaining_ = 0.f;
    return;
  }
  if (a.stopped_) return;  // the crowd forgot the target; the distance stays as it was
  if (a.arrived_) {
    a.remaining_ = glm::distance(a.transform().position(), a.destination_);
    return;
  }
  a.remaining_ = world_->remainingDistance(a.crowdId_);
  if (!a.destinationDirty_ && a.remaining_ <= arrivalDistance(a)) {
    a.arrived_ = true;
    world_->clearTarget(a.crowdId_);
  }
}

// Without a mesh (or a place in the crowd): straight at the destination, no avoidance.
void Navigation::walkStraight(NavMeshAgent& a, float dt) {
  Transform& t = a.transform();
  glm::vec3 pos = t.position();
  // Straight walking reads the destination directly and needs no request. If the agent joins the
  // crowd later, placing it sets the flag again.
  a.destinationDirty_ = false;
  a.haltRequested_ = false;
  if (!a.hasDestination_ || a.arrived_ || a.stopped_) {
    a.remaining_ = a.hasDestination_ ? glm::distance(pos, a.destination_) : 0.f;
    a.velocity_ = glm::vec3(0.f);
    a.lastWritten_ = pos;
    return;
  }
  const glm::vec3 to = a.destination_ - pos;
  const float dist = glm::length(to);
  if (dist <= arrivalDistance(a)) {
    a.arrived_ = true;
    a.remaining_ = dist;
    a.velocity_ = glm::vec3(0.f);
    a.lastWritten_ = pos;
    return;
  }
  const glm::vec3 dir = to / dist;
  // Speed builds up from the last velocity: from rest with acceleration 8 and a slice of 0.05 it
  // reaches 0.4 and covers 0.02. Travel is capped at the distance left, so the agent cannot
  // overshoot.
  float speed = glm::length(a.velocity_) + std::max(a.acceleration, 0.f) * dt;
  speed = std::min(speed, std::max(a.speed, 0.f));
  const float travel = std::min(speed * dt, dist);
  pos += dir * travel;
  writePose(a, pos, dir * speed);
  a.remaining_ = dist - travel;
  // Checked again after the move, so arrival counts in this slice rather than the next.
  if (a.remaining_ <= arrivalDistance(a)) {
    a.arrived_ = true;
    a.velocity_ = glm::vec3(0.f);
  }
}

void Navigation::step(float dt) {
  if (!std::isfinite(dt) || dt <= 0.f) return;
  if (bakedGeneration_ != engine().scenes().sceneGeneration()) bake();
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });

  // A frame of 0.12 gives ceil(2.4) = 3 slices of 0.04; one of 0.016 stays whole.
  const int slices = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
  const float slice = dt / static_cast<float>(slices);
  for (int s = 0; s < slices; ++s) {
    for (const Ref<NavMeshAgent>& ref : agents_) {
      NavMeshAgent* a = ref.get();
      if (!a || !a->isActiveAndEnabled()) continue;
      if (a->crowdId_ < 0 && world_->ready() && !crowdFull_) place(*a, a->transform().position());
      prepare(*a);
    }
    // Runs between the two loops, so every active agent's changes are in before the crowd steers
    // them around one another.
    world_->update(slice);
    for (const Ref<NavMeshAgent>& ref : agents_) {
      NavMeshAgent* a = ref.get();
      if (!a || !a->isActiveAndEnabled()) continue;
      if (a->crowdId_ >= 0)
        readBack(*a);
      else
        walkStraight(*a, slice);
    }
  }
}

void Navigation::Update() { step(engine().time().deltaTime()); }

}  // namespace mb
