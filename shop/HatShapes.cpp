/*
 * Builds hat meshes as flat-shaded triangles with every texture coordinate at zero. Two builders
 * make new surfaces: lathe() sweeps a (radius, y) profile around +y, and plate() gives an x-y
 * outline thickness. torus() and frustum() only prepare profiles for lathe(), star() prepares an
 * outline for plate(), and sheet() returns a section for a caller to sweep. tube() chains frustums
 * placed by between(), while deform() reshapes a finished mesh. Nothing is shared between calls,
 * but the direction in which a profile runs decides which side faces out.
 */
#include "shop/HatShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hat_shapes {

namespace {

// Collects flat-shaded triangles, each wound so that it faces the side it is told.
struct Faces {
  std::vector<mb::Vertex> vertices;
  std::vector<uint32_t> indices;

  // The cross product's length is twice the triangle's area, so slivers and collapsed corners are
  // dropped here and callers may pass repeated points. `outward` need not be exact or of unit
  // length: only the sign of its dot product counts. When it disagrees, b and c swap and the
  // normal flips with them, keeping winding and normal in step.
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;  // degenerate: nothing to see
    n /= len;
    if (glm::dot(n, outward) < 0.f) {
      std::swap(b, c);
      n = -n;
    }
    // Three new vertices for every triangle, with none shared, keep the shading flat and let
    // deform() give each face its own normal.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, {0, 0}});
    vertices.push_back({b, n, {0, 0}});
    vertices.push_back({c, n, {0, 0}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  // Split along the a-c diagonal, so the corners must be given in order around the edge.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
  // Moves the arrays out, so a Faces is good for one mesh.
  std::shared_ptr<mb::Mesh> build(const char* name) {
    return mb::Mesh::create(std::move(vertices), std::move(indices), {}, name);
  }
};

}  // namespace

// Each call multiplies on the right, so a vertex meets the steps in reverse: scale, roll, pitch,
// yaw, then the move to `p`.
glm::mat4 at(glm::vec3 p, glm::vec3 scale, glm::vec3 eulerDeg) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (eulerDeg.y != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.y), {0, 1, 0});
  if (eulerDeg.x != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
  if (eulerDeg.z != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(m, scale);
}

std::shared_ptr<mb::Mesh> lathe(const std::vector<glm::vec2>& profile, int sides, float fromDeg,
                                float toDeg) {
  // Fewer than three sides would enclose no volume.
  sides = std::max(sides, 3);
  Faces f;
  const float from = glm::radians(fromDeg), span = glm::radians(toDeg - fromDeg);
  auto angle = [&](float k) { return from + span * k / static_cast<float>(sides); };
  auto ring = [&](glm::vec2 p, int k) {
    const float t = angle(static_cast<float>(k));
    return glm::vec3(p.x * std::cos(t), p.y, p.x * std::sin(t));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 p0 = profile[i], p1 = profile[i + 1];
    // The segment's direction turned a quarter to the left. A wall going down from (1, 1) to (1,
    // 0) has direction (0, -1) and gives (1, 0), away from the axis; the same wall listed upward
    // would face inward.
    const glm::vec2 n2(-(p1.y - p0.y), p1.x - p0.x);  // the outside, in the (radius, y) plane
    for (int k = 0; k < sides; ++k) {
      // The outward direction is taken at the middle of the side, where it matches the flat face
      // better than at either edge.
      const float mid = angle(static_cast<float>(k) + 0.5f);
      const glm::vec3 outward =
          n2.x * glm::vec3(std::cos(mid), 0.f, std::sin(mid)) + glm::vec3(0.f, n2.y, 0.f);
      const glm::vec3 a = ring(p0, k), b = ring(p0, k + 1), c = ring(p1, k + 1), d = ring(p1, k);
      // On the axis a ring shrinks to one point, so the quad becomes a triangle. A segment with
      // both ends on the axis yields only degenerate triangles, which Faces drops.
      if (p0.x <= 0.f)
        f.triangle(a, c, d, outward);
      else if (p1.x <= 0.f)
        f.triangle(a, b, c, outward);
      else
        f.quad(a, b, c, d, outward);
    }
  }
  // A sweep of less than a full turn is left open at its two end angles; no caps are added.
  return f.build("HatLathe");
}

std::vector<glm::vec2> sheet(const std::vector<glm::vec2>& centreLine, float thickness) {
  const size_t n = centreLine.size();
  std::vector<glm::vec2> offset(n);
  // Inner points use the direction between their two neighbours, which mitres the bends; the end
  // points use their single segment.
  for (size_t i = 0; i < n; ++i) {
    // The left of the line's direction at the point: up for a line running outward.
    const glm::vec2 d = centreLine[std::min(i + 1, n - 1)] - centreLine[i > 0 ? i - 1 : 0];
    // Coinciding neighbours have no direction, so the offset falls back to straight up instead of
    // dividing by zero.
    const float len = glm::length(d);
    offset[i] =
        len > 1e-6f ? glm::vec2(-d.y, d.x) / len * (thickness * 0.5f) : glm::vec2(0.f, thickness * 0.5f);
  }
  // Out along the upper face, back along the lower one, closed at the inner end.
  std::vector<glm::vec2> section;
  for (size_t i = 0; i < n; ++i) section.push_back(centreLine[i] + offset[i]);
  // Walking back along the lower face keeps the outside on the left, as lathe() expects. Two
  // centre points give five section points, the last repeating the first.
  for (size_t i = n; i-- > 0;) section.push_back(centreLine[i] - offset[i]);
  if (n > 0) section.push_back(section.front());
  return section;
}

// Indices and sub-meshes carry over unchanged, so `move` must not mirror the shape: the winding
// would turn over and the recomputed normals would point inward.
std::shared_ptr<mb::Mesh> deform(const mb::Mesh& mesh, glm::vec3 (*move)(glm::vec3)) {
  std::vector<mb::Vertex> vertices = mesh.vertices();
  for (mb::Vertex& v : vertices) v.position = move(v.position);
  const std::vector<uint32_t>& indices = mesh.indices();
  // Flat-shaded meshes give every face its own vertices, so each face's normal is its own.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    mb::Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // A face flattened by the move keeps its old normal, since normalizing a zero vector would
    // give NaN.
    if (glm::length(n) < 1e-12f) continue;
    a.normal = b.normal = c.normal = glm::normalize(n);
  }
  return mb::Mesh::create(std::move(vertices), indices, mesh.subMeshes(), mesh.name());
}

std::shared_ptr<mb::Mesh> torus(float radius, float tube, int sides, int tubeSides) {
  tubeSides = std::max(tubeSides, 3);
  std::vector<glm::vec2> section;
  // Clockwise in the (radius, y) plane, so the outside is on the left.
  for (int i = 0; i <= tubeSides; ++i) {
    // The loop runs to tubeSides inclusive, so the last point lands back on the first and closes
    // the tube.
    const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(tubeSides);
    section.push_back({radius + tube * std::cos(t), -tube * std::sin(t)});
  }
  return lathe(section, sides);
}

// The profile goes out along the top, down the wall and back in along the bottom. A zero `top`
// makes a cone: the top cap collapses and the wall becomes a fan of triangles.
std::shared_ptr<mb::Mesh> frustum(float bottom, float top, float height, int sides) {
  return lathe({{0.f, height}, {top, height}, {bottom, 0.f}, {0.f, 0.f}}, sides);
}

glm::mat4 between(glm::vec3 from, glm::vec3 to, float length) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (len < 1e-6f) return glm::translate(glm::mat4(1.f), from);
  // The shortest turn from +y onto the direction; straight down turns about x.
  const glm::vec3 up{0.f, 1.f, 0.f}, dir = d / len;
  // The quaternion (1 + cos, cross product), once normalized, is the turn by the angle between the
  // two directions. Near straight down both parts approach zero and leave no axis, hence the fixed
  // half turn.
  const float c = glm::dot(up, dir);
  const glm::quat turn = c < -0.9999f ? glm::angleAxis(glm::pi<float>(), glm::vec3(1.f, 0.f, 0.f))
                                      : glm::normalize(glm::quat(1.f + c, glm::cross(up, dir)));
  glm::mat4 m = glm::translate(glm::mat4(1.f), from) * glm::mat4_cast(turn);
  // Only y is stretched, so radii stay as built: a mesh 1 tall spanning a distance of 2 gets a y
  // scale of 2.
  return glm::scale(m, {1.f, len / length, 1.f});
}

void tube(std::vector<mb::MeshPart>& out, const std::vector<glm::vec3>& points,
          const std::vector<float>& radii, int slot, int sides) {
  // The shorter list decides: four usable points give three frustums with balls at the two inner
  // points, and fewer than two add nothing. Parts are appended, so `out` may already hold others.
  const size_t n = std::min(points.size(), radii.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    const float length = glm::distance(points[i], points[i + 1]);
    out.push_back(
        {frustum(radii[i], radii[i + 1], length, sides), between(points[i], points[i + 1], length), slot});
    // A ball at each bend, as wide as the tube there, so the joints show neither gap nor ledge.
    if (i + 2 < n)
      out.push_back({mb::primitives::sphere(radii[i + 1], sides, std::max(sides / 2, 3)),
                     glm::translate(glm::mat4(1.f), points[i + 1]), slot});
  }
}

std::shared_ptr<mb::Mesh> plate(const std::vector<glm::vec2>& outline, glm::vec2 centre, float depth) {
  Faces f;
  const float h = depth * 0.5f;
  const size_t n = outline.size();
  float area = 0.f;  // twice the signed area: positive when the outline runs counter-clockwise
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    // Front and back are fans around `centre`, which is why it must see every outline point.
    f.triangle({centre, h}, {a, h}, {b, h}, {0, 0, 1});
    f.triangle({centre, -h}, {a, -h}, {b, -h}, {0, 0, -1});
    const glm::vec2 d = b - a;
    // The outer side of an edge depends on the way round. Counter-clockwise, a bottom edge running
    // (1, 0) gives (0, -1), pointing down and out; a clockwise outline takes the opposite turn.
    const glm::vec2 side = area >= 0.f ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
    f.quad({a, h}, {b, h}, {b, -h}, {a, -h}, {side, 0.f});
  }
  return f.build("HatPlate");
}

std::shared_ptr<mb::Mesh> star(float outer, float inner, float depth, int points) {
  points = std::max(points, 3);
  std::vector<glm::vec2> outline;
  // Tips and notches alternate, so five points make ten corners 36 degrees apart.
  for (int i = 0; i < 2 * points; ++i) {
    // The first tip points up.
    const float t =
        glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    outline.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return plate(outline, {0.f, 0.f}, depth);
}

}  // namespace hat_shapes
