#pragma once
// Voxelises the authored surfaces and obstacles with Recast into a Detour mesh.
#include <string>
#include <vector>

#include "platform/recast/nav_world.h"

class dtNavMesh;

namespace mb {

// The Detour tile bytes for `input` (as dtCreateNavMeshData makes them), or false with `error` set.
bool bakeNavMeshData(const NavBakeInput& input, std::vector<unsigned char>& tile, std::string& error);
// A new mesh on a copy of `tile` (the caller frees it with dtFreeNavMesh), or null with `error` set.
dtNavMesh* navMeshFromData(const std::vector<unsigned char>& tile, std::string& error);
// Both in one: a new mesh the caller frees with dtFreeNavMesh, or null with `error` set.
dtNavMesh* bakeNavMesh(const NavBakeInput& input, std::string& error);

}  // namespace mb
