/*
 * Bakes flat four-cornered surfaces, minus box obstacles, into a single Detour navigation tile.
 * The corners become triangles, Recast turns those into a voxel grid, then regions, contours and
 * polygons, and Detour packs the polygons into bytes. Those bytes can be kept, and navMeshFromData
 * makes a live mesh from them; bakeNavMesh does both in one go. Each step needs the result of the
 * one before, and a failure stops the bake with a reason in the error string.
 */
#include "platform/recast/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace mb {

namespace {

// Keeps Recast's first error line for the caller's log line.
class BakeContext final : public rcContext {
 public:
  // Logging stays on, since doLog collects the error; timing is switched off.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
  }
};

// One overload per type, so that each object goes back through the library's own free function.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
template <class T>
using Owned = std::unique_ptr<T, RecastDeleter>;

constexpr unsigned short kWalkFlag = 1;
// A grid larger than this would take seconds and hundreds of megabytes.
constexpr long long kMaxCells = 16'000'000;

// Returns false so that a step can fail in one statement. The text is the step alone, or "regions:
// ..." with Recast's own message behind it.
bool fail(const BakeContext& ctx, std::string& error, const char* step) {
  error = ctx.firstError.empty() ? std::string(step) : std::string(step) + ": " + ctx.firstError;
  return false;
}

}  // namespace

// The tile is assigned only at the very end, so a failed bake leaves the caller's bytes as they
// were.
bool bakeNavMeshData(const NavBakeInput& input, std::vector<unsigned char>& tile, std::string& error) {
  const NavBakeSettings& s = input.settings;
  if (input.surfaces.empty()) {
    error = "there is no NavMeshSurface";
    return false;
  }
  // Written as !(x > 0) so that a NaN size or height is refused as well.
  if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f) || !(s.agentHeight > 0.f) || s.agentRadius < 0.f) {
    error = "the bake settings need positive cell sizes and agent height";
    return false;
  }

  // Two triangles per surface, wound so that their normals point up.
  std::vector<float> verts;
  std::vector<int> tris;
  // Inside out to begin with, so the first corner sets both bounds.
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const auto& quad : input.surfaces) {
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3& v : quad) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        error = "a NavMeshSurface has a non-finite corner";
        return false;
      }
      verts.insert(verts.end(), {v.x, v.y, v.z});
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    // The first three corners decide which way the quad faces; if it faces down, both triangles
    // are reversed. The split runs along the diagonal from corner 0 to corner 2, so the corners
    // have to go round the quad in order.
    const glm::vec3 n = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
    if (n.y >= 0.f)
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  const int ntris = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  // The upward part of a unit normal at the steepest slope allowed: 45 degrees gives about 0.707.
  // Stopping at 89.9 keeps the limit above zero, so vertical faces never pass.
  const float minUp = std::cos(glm::radians(std::clamp(s.agentMaxSlope, 0.f, 89.9f)));
  for (int t = 0; t < ntris; ++t) {
    const float* a = &verts[3 * tris[3 * t]];
    const float* b = &verts[3 * tris[3 * t + 1]];
    const float* c = &verts[3 * tris[3 * t + 2]];
    const glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                   glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
    const float len = glm::length(n);
    // The length test comes first, as a triangle without area has no direction to divide out; it
    // keeps the null area.
    if (len > 1e-9f && n.y / len >= minUp) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid never promises more room than
  // the agent needs. With cells of 0.25, a height of 1.9 takes 8 and a climb of 0.4 gives 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Twelve world units, counted in cells.
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: isolated regions under 64 are dropped, and those under 400 are merged into a
  // neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit of vertices per polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.f;
  cfg.detailSampleMaxError = cfg.ch;
  // Just under one cell below the lowest ground, so that ground there lands on a cell top.
  cfg.bmin[0] = lo.x;
  cfg.bmin[1] = lo.y - cfg.ch * 0.999f;
  cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x;
  // Leaves headroom for an agent standing on the highest ground.
  cfg.bmax[1] = hi.y + s.agentHeight;
  cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "the walkable surfaces have no area";
    return false;
  }
  // Multiplied as long long, since the product of two ints could overflow. A grid of 4000 by 4000
  // is exactly at the limit and passes.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    error = "the walkable surfaces are too large for the cell size";
    return false;
  }

  BakeContext ctx;
  Owned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(ctx, error, "heightfield");
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            ntris, *solid, cfg.walkableClimb))
    return fail(ctx, error, "rasterising the surfaces");
  // This filter can make low steps walkable; the two after it take away ledges and places without
  // headroom, so they have the last word.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail(ctx, error, "compact heightfield");
  // No longer needed once the compact form exists; freeing it now lowers the peak memory.
  solid.reset();

  // Obstacles are cut out before erosion, so that agents keep their radius off them too.
  for (const auto& box : input.obstacles) {
    float footprint[12];
    float ymin = INFINITY, ymax = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      ymin = std::min(ymin, box[i].y);
      ymax = std::max(ymax, box[i].y);
    }
    // The first four corners serve as the footprint, so they have to go round the box in order;
    // the height comes from all eight.
    for (int i = 0; i < 4; ++i) {
      footprint[3 * i] = box[i].x;
      footprint[3 * i + 1] = box[i].y;
      footprint[3 * i + 2] = box[i].z;
    }
    // A box without a finite top and bottom is skipped, whereas a bad surface corner fails the
    // bake.
    if (!std::isfinite(ymin) || !std::isfinite(ymax)) continue;
    // Ground just under the box counts as covered by it.
    rcMarkConvexPolyArea(&ctx, footprint, 4, ymin - s.agentMaxClimb, ymax, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail(ctx, error, "eroding by the agent radius");
  // The regions grow from this distance field, so it has to be built first, and after erosion has
  // settled the area.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail(ctx, error, "distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail(ctx, error, "regions");

  Owned<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail(ctx, error, "contours");
  Owned<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail(ctx, error, "polygon mesh");
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail(ctx, error, "detail mesh");
  if (poly->npolys == 0) {
    error = "nothing walkable is left (surfaces too small or covered by obstacles)";
    return false;
  }
  // Recast leaves the flags for the caller to set. Detour's standard query filter passes over
  // polygons whose flags are 0.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  // These pointers borrow the arrays of poly and detail, so both have to live until the tile data
  // is made.
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // World units here, not the cell counts held in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the Detour mesh data could not be made (too many vertices?)";
    return false;
  }
  // Copied into the caller's vector, because the buffer belongs to Detour's allocator and has to
  // go back through dtFree.
  tile.assign(data, data + size);
  dtFree(data);
  return true;
}

dtNavMesh* navMeshFromData(const std::vector<unsigned char>& tile, std::string& error) {
  // Detour writes the tile's links into its data: the mesh gets a copy it frees itself.
  const int size = static_cast<int>(tile.size());
  // Comes from Detour's allocator because the mesh will free it with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory for the Detour mesh";
    return nullptr;
  }
  std::copy(tile.begin(), tile.end(), data);
  Owned<dtNavMesh> mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    error = "out of memory for the Detour mesh";
    return nullptr;
  }
  // The flag hands the buffer to the mesh when init succeeds; after a refusal it is still ours to
  // free.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "Detour refused the mesh data";
    return nullptr;
  }
  // From here on the caller owns the mesh and has to free it with dtFreeNavMesh.
  return mesh.release();
}

// Null when either stage fails, with the reason from that stage in error.
dtNavMesh* bakeNavMesh(const NavBakeInput& input, std::string& error) {
  std::vector<unsigned char> tile;
  return bakeNavMeshData(input, tile, error) ? navMeshFromData(tile, error) : nullptr;
}

}  // namespace mb
