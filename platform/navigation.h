#pragma once
// Walking on the ground: authored walkable surfaces and box obstacles, the walkable mesh
// baked from them when a scene starts, and agents that follow it around obstacles while
// steering clear of one another.
//
// Timing: one Navigation per engine (a hidden object kept across scene loads) moves every
// agent in its Update, by the frame's scaled game time (time scale 0 freezes them). A
// destination set during a frame's Update is taken up at the next crowd step (this frame
// or the next, by creation order). The mesh is baked on the first step after a scene
// load (or by an explicit bake()) from the surfaces and obstacles present then; when there
// is nothing to bake, or the bake fails, that is logged once and agents walk in straight
// lines toward their destinations.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene.h"

namespace mb {

class Engine;
class NavWorld;
class Navigation;

// A flat walkable rectangle in the object's local XZ plane (the transform's position,
// rotation and scale apply), `size` metres across, centred on `center`.
class NavMeshSurface final : public Component {
 public:
  glm::vec3 center{0.f};
  glm::vec2 size{10.f, 10.f};  // local x and z extents
};

// A box that walkable ground under it loses (agents keep their bake radius away from it).
// Local to the object's transform; rotations about y carve exactly.
class NavMeshObstacle final : public Component {
 public:
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};
};

// Walks its object across the walkable surface. The crowd owns the position while the
// agent is enabled: move the object with warp() (a transform moved by hand is warped too).
class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;            // metres per second
  float acceleration = 8.f;      // metres per second squared
  float radius = 0.5f;           // kept clear of other agents and of the mesh's edge
  float stoppingDistance = 0.f;  // arrival is within this distance (at least a few centimetres)

  // Walks there; a point off the surface (or too close to its edge for this radius) is
  // replaced by the nearest point the agent can stand on. A stopped agent waits for Resume().
  void setDestination(const glm::vec3& target);
  // Forgets the destination; the agent comes to rest.
  void resetPath();
  // The destination as walked to (moved onto the surface once the mesh is baked).
  glm::vec3 destination() const { return destination_; }

  bool isStopped() const { return stopped_; }
  void Stop();    // halts at once, keeping the destination
  void Resume();  // walks on to the same destination

  // Along the path to the destination (straight-line beyond the path's next corners);
  // 0 without a destination.
  float remainingDistance() const { return remaining_; }
  // A destination is set and not yet reached.
  bool hasPath() const { return hasDestination_ && !arrived_; }
  glm::vec3 velocity() const { return velocity_; }
  // Moves the agent there at once (onto the surface), keeping its destination.
  void warp(const glm::vec3& position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Ref<Navigation> system_;
  int crowdId_ = -1;  // index in the crowd, -1 when out of it
  glm::vec3 destination_{0.f};
  glm::vec3 lastWritten_{0.f};  // where the agent last put its transform
  glm::vec3 velocity_{0.f};
  float remaining_ = 0.f;
  float appliedSpeed_ = -1.f, appliedAcceleration_ = -1.f, appliedRadius_ = -1.f;
  bool hasDestination_ = false;
  bool destinationDirty_ = false;  // to be snapped and sent to the crowd
  bool arrived_ = false;
  bool stopped_ = false;
  bool haltRequested_ = false;
};

struct NavBakeSettings {
  float cellSize = 0.3f;    // horizontal voxel size, metres
  float cellHeight = 0.2f;  // vertical voxel size, metres
  // The mesh stays this far from its edges and obstacles; agents keep their own radius off
  // the mesh edge on top of it.
  float agentRadius = 0.5f;
  float agentHeight = 2.f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.f;  // degrees
  int maxAgents = 1024;        // crowd capacity; agents beyond it walk in straight lines
};

class Navigation final : public Component {
 public:
  Navigation();
  ~Navigation() override;

  static Navigation& of(Engine& engine);
  static Navigation* find(Engine& engine);

  NavBakeSettings settings;

  // Bakes now from the active surfaces and obstacles of the scene; agents are placed on the
  // new mesh and keep their destinations. False (logged once) when there is no walkable
  // surface: agents then walk in straight lines.
  bool bake();
  bool hasMesh() const;
  // Seconds the last bake took (real time).
  double lastBakeSeconds() const { return lastBakeSeconds_; }
  // The last successful bake found its surfaces, obstacles and settings among the last few
  // baked and reused that mesh's data (the mesh is the same as a new bake's).
  bool lastBakeFromCache() const;

  // The nearest point of the walkable surface, or nothing without a mesh.
  std::optional<glm::vec3> nearestPoint(const glm::vec3& p) const;
  // Agents currently walking on the mesh.
  int crowdSize() const;

  // One step of every agent by `dt` seconds of game time (Update calls it with the frame's
  // scaled time; it bakes first when the scene changed since the last bake).
  void step(float dt);

 protected:
  void Update() override;

 private:
  friend class NavMeshAgent;
  void attach(NavMeshAgent& agent);
  void detach(NavMeshAgent& agent);
  void prepare(NavMeshAgent& agent);
  void readBack(NavMeshAgent& agent);
  void walkStraight(NavMeshAgent& agent, float dt);
  void place(NavMeshAgent& agent, const glm::vec3& position);
  void writePose(NavMeshAgent& agent, const glm::vec3& position, const glm::vec3& velocity);

  std::unique_ptr<NavWorld> world_;
  std::vector<Ref<NavMeshAgent>> agents_;
  int bakedGeneration_ = -1;
  double lastBakeSeconds_ = 0.0;
  bool crowdFull_ = false;  // no agent is placed until one leaves the crowd
  bool crowdFullLogged_ = false;
};

}  // namespace mb
