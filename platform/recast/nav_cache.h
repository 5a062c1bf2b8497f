#pragma once
// Baked tile bytes of the last few bake inputs. Every scene load bakes the same ground again;
// an input equal to a remembered one (every coordinate and setting the same bit for bit) gets
// a fresh mesh on a copy of the same bytes, so it behaves exactly like a new bake.
#include <string>

#include "platform/recast/nav_world.h"

class dtNavMesh;

namespace mb {

// How many distinct inputs are remembered; the least recently used is forgotten first.
inline constexpr int kNavMeshCacheEntries = 4;

// A new mesh the caller frees with dtFreeNavMesh, or null with `error` set (failures are not
// remembered). `fromCache` tells whether the bytes were remembered rather than baked.
dtNavMesh* cachedNavMesh(const NavBakeInput& input, std::string& error, bool& fromCache);
// Forgets every remembered mesh (the next bake of any input is a new one).
void clearNavMeshCache();

}  // namespace mb
