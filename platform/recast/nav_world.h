#pragma once
// The Recast / Detour side of navigation behind a library-free interface: a baked mesh,
// its queries and the crowd that walks on it. Positions are world metres.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation.h"

namespace mb {

struct NavBakeInput {
  std::vector<std::array<glm::vec3, 4>> surfaces;   // flat quads, corners in order
  std::vector<std::array<glm::vec3, 8>> obstacles;  // box corners: the first four at the bottom
  NavBakeSettings settings;
};

struct NavAgentParams {
  float radius = 0.5f;
  float speed = 3.5f;
  float acceleration = 8.f;
};

class NavWorld {
 public:
  NavWorld();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // Replaces the mesh and empties the crowd. On failure there is no mesh and `error` says why.
  // An input equal to one of the last few baked gets a mesh on the same tile bytes.
  bool bake(const NavBakeInput& input, std::string& error);
  // The last successful bake's mesh came from the remembered tile bytes.
  bool lastBakeCached() const;
  bool ready() const;
  void clear();

  std::optional<glm::vec3> nearest(const glm::vec3& p) const;
  // The nearest point where an agent of `radius` can stand: the crowd keeps agents their
  // radius off the mesh's edges, so a point on an edge is moved inward by that much.
  std::optional<glm::vec3> reachable(const glm::vec3& p, float radius) const;

  // A crowd index (the lowest free one), or -1 when settings.maxAgents agents walk. The crowd
  // starts smaller (its every step visits its whole capacity) and doubles when full: the
  // agents are moved into the larger crowd under the same ids, where they stand, with their
  // velocities and targets (their paths are planned again).
  int addAgent(const glm::vec3& position, const NavAgentParams& params);
  // Agents the crowd has room for before it grows again.
  int capacity() const;
  void removeAgent(int id);
  void setParams(int id, const NavAgentParams& params);
  // `target` must be on the mesh (see nearest); false when there is no path request.
  bool setTarget(int id, const glm::vec3& target);
  void clearTarget(int id);
  // Clears the target and the velocity: the agent stands where it is.
  void halt(int id);
  void update(float dt);
  int agentCount() const;

  glm::vec3 position(int id) const;
  glm::vec3 velocity(int id) const;
  // Along the corridor's next corners, then straight to the corridor's end.
  float remainingDistance(int id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mb
