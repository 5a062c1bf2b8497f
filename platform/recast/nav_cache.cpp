#include "platform/recast/nav_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "platform/recast/nav_bake.h"

namespace mb {

namespace {

// Bit for bit: a lossy or tolerant comparison could hand out a mesh of a different input.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool same(const glm::vec3& a, const glm::vec3& b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

template <std::size_t N>
bool same(const std::vector<std::array<glm::vec3, N>>& a, const std::vector<std::array<glm::vec3, N>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return std::equal(x.begin(), x.end(), y.begin(),
                      [](const glm::vec3& p, const glm::vec3& q) { return same(p, q); });
  });
}

// The settings the bake reads (the crowd's capacity is not one of them). A new setting must
// be compared here too, or two different bakes would share a mesh.
static_assert(sizeof(NavBakeSettings) == 6 * sizeof(float) + sizeof(int), "compare every bake setting");
bool same(const NavBakeSettings& a, const NavBakeSettings& b) {
  return same(a.cellSize, b.cellSize) && same(a.cellHeight, b.cellHeight) &&
         same(a.agentRadius, b.agentRadius) && same(a.agentHeight, b.agentHeight) &&
         same(a.agentMaxClimb, b.agentMaxClimb) && same(a.agentMaxSlope, b.agentMaxSlope);
}

bool same(const NavBakeInput& a, const NavBakeInput& b) {
  return same(a.settings, b.settings) && same(a.surfaces, b.surfaces) && same(a.obstacles, b.obstacles);
}

struct Entry {
  NavBakeInput input;
  std::vector<unsigned char> tile;  // as made, before Detour links it into a mesh
};

struct Cache {
  std::mutex mutex;
  std::list<Entry> entries;  // most recently used first
};

Cache& cache() {
  static Cache instance;
  return instance;
}

}  // namespace

dtNavMesh* cachedNavMesh(const NavBakeInput& input, std::string& error, bool& fromCache) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  fromCache = false;
  auto hit =
      std::find_if(c.entries.begin(), c.entries.end(), [&](const Entry& e) { return same(e.input, input); });
  if (hit != c.entries.end()) {
    c.entries.splice(c.entries.begin(), c.entries, hit);
    fromCache = true;
    return navMeshFromData(c.entries.front().tile, error);
  }
  Entry made{input, {}};
  if (!bakeNavMeshData(input, made.tile, error)) return nullptr;
  dtNavMesh* mesh = navMeshFromData(made.tile, error);
  if (!mesh) return nullptr;
  c.entries.push_front(std::move(made));
  while (c.entries.size() > static_cast<std::size_t>(kNavMeshCacheEntries)) c.entries.pop_back();
  return mesh;
}

void clearNavMeshCache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
}

}  // namespace mb
