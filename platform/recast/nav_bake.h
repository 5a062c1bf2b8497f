#pragma once
// Voxelises the authored surfaces and obstacles with Recast into a Detour mesh.
#include <string>

#include "platform/recast/nav_world.h"

class dtNavMesh;

namespace mb {

// A new mesh the caller frees with dtFreeNavMesh, or null with `error` set.
dtNavMesh* bakeNavMesh(const NavBakeInput& input, std::string& error);

}  // namespace mb
