#pragma once
// The shapes hats are made of beyond the engine's primitives: surfaces of revolution from a
// profile (brims, crowns, rings), tapered tubes along a path (horns, floppy tips) and flat
// stars. All flat-shaded, in hat units (the same as the soldier's model: about 1.1 tall).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh.h"

namespace hat_shapes {

// Turns a profile of (radius, y) points around +y, from angle `fromDeg` to `toDeg` (0 on +x,
// 90 on +z). The profile runs with the outside on its left when drawn with radius to the
// right and y up: top to bottom along an outer wall, clockwise around a closed section.
// A point on the axis closes the surface there.
std::shared_ptr<mb::Mesh> lathe(const std::vector<glm::vec2>& profile, int sides = 14, float fromDeg = 0.f,
                                float toDeg = 360.f);

// The closed section of a sheet `thickness` thick along a centre line of (radius, y) points,
// inner end first: what lathe() turns into a brim.
std::vector<glm::vec2> sheet(const std::vector<glm::vec2>& centreLine, float thickness);

// A copy of `mesh` with every vertex moved by `move` (model units in, model units out) and the
// faces' normals worked out again: how a round brim gets its curled sides.
std::shared_ptr<mb::Mesh> deform(const mb::Mesh& mesh, glm::vec3 (*move)(glm::vec3));

// A ring around +y in the y = 0 plane: `radius` to the middle of its tube of radius `tube`.
std::shared_ptr<mb::Mesh> torus(float radius, float tube, int sides = 20, int tubeSides = 6);

// A frustum standing on the origin: radius `bottom` at y = 0, `top` at y = `height`, closed.
std::shared_ptr<mb::Mesh> frustum(float bottom, float top, float height, int sides = 12);

// The transform that stands a mesh built upright along +y from the origin on `from`, its +y
// pointing at `to` and stretched to reach it when the mesh is `length` tall.
glm::mat4 between(glm::vec3 from, glm::vec3 to, float length = 1.f);

// Frustums from point to point (radii per point): a bent horn or a floppy tip, slot `slot`.
void tube(std::vector<mb::MeshPart>& out, const std::vector<glm::vec3>& points,
          const std::vector<float>& radii, int slot, int sides = 10);

// A flat star of `points` tips in the x-y plane facing +z, `depth` thick, centred on the origin.
std::shared_ptr<mb::Mesh> star(float outer, float inner, float depth, int points = 5);

// A flat plate from an outline in the x-y plane (any shape that every outline point can see
// from `centre`), `depth` thick along z.
std::shared_ptr<mb::Mesh> plate(const std::vector<glm::vec2>& outline, glm::vec2 centre, float depth);

// Placement helper as the soldier's model uses: translate, then yaw (y), pitch (x), roll (z)
// in degrees, then scale.
glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.f), glm::vec3 eulerDeg = glm::vec3(0.f));

}  // namespace hat_shapes
