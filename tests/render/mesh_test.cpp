// The procedural primitives and combined models: what a renderer and a player rely on.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log.h"
#include "platform/mesh.h"

namespace mb {
namespace {

// Each row holds a function rather than a mesh, so the geometry is built when the test body runs
// and not while the table is being initialised before main.
struct PrimitiveCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Bounds bounds;
  size_t vertices;  // 0: not checked exactly
  bool closed;      // a convex solid: every face looks away from the centre
};

// A box has 24 vertices because its 6 faces each need 4 corners of their own: a corner shared
// between faces could not carry a flat normal for each. The plane's 121 fits a grid of 11 by 11
// points. The cylinder and capsule stand 2 units tall, the other solids 1.
const PrimitiveCase kPrimitives[] = {
    {"unit box", [] { return primitives::box(); }, {{-.5f, -.5f, -.5f}, {.5f, .5f, .5f}}, 24, true},
    {"wide box",
     [] {
       return primitives::box({2, 1, 4});
     },
     {{-1, -.5f, -2}, {1, .5f, 2}},
     24,
     true},
    {"plane", [] { return primitives::plane(); }, {{-5, 0, -5}, {5, 0, 5}}, 121, false},
    {"cylinder", [] { return primitives::cylinder(); }, {{-.5f, -1, -.5f}, {.5f, 1, .5f}}, 0, true},
    {"cone", [] { return primitives::cone(); }, {{-.5f, -.5f, -.5f}, {.5f, .5f, .5f}}, 0, true},
    {"sphere", [] { return primitives::sphere(); }, {{-.5f, -.5f, -.5f}, {.5f, .5f, .5f}}, 0, true},
    {"capsule", [] { return primitives::capsule(); }, {{-.5f, -1, -.5f}, {.5f, 1, .5f}}, 0, true},
};

TEST(Primitives, AreWellFormedFlatShadedAndSizedAsDocumented) {
  for (const PrimitiveCase& c : kPrimitives) {
    SCOPED_TRACE(c.name);
    const auto mesh = c.make();
    ASSERT_FALSE(mesh->empty());
    if (c.vertices) {
      EXPECT_EQ(mesh->vertices().size(), c.vertices);
    }
    EXPECT_EQ(mesh->indices().size() % 3, 0u);
    // Asserted, not just expected, because the next line reads sub-mesh 0.
    ASSERT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->subMeshes()[0].indexCount, mesh->indices().size());
    // Round polygons have 12 sides: the extent on x and z is within a corner of the radius.
    for (int axis = 0; axis < 3; ++axis) {
      // A 12-sided ring of radius 0.5 with a flat side on the axis reaches only 0.5 * cos(15°),
      // about 0.483, so the tolerance must allow for a shortfall of 0.017.
      EXPECT_NEAR(mesh->bounds().min[axis], c.bounds.min[axis], 0.02f) << "axis " << axis;
      EXPECT_NEAR(mesh->bounds().max[axis], c.bounds.max[axis], 0.02f) << "axis " << axis;
    }
    for (const Vertex& v : mesh->vertices()) {
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
      // The small slack on both ends lets rounding in the generated coordinates pass.
      EXPECT_GE(v.uv.x, -1e-5f);
      EXPECT_LE(v.uv.x, 1.f + 1e-5f);
      EXPECT_GE(v.uv.y, -1e-5f);
      EXPECT_LE(v.uv.y, 1.f + 1e-5f);
    }
    const glm::vec3 centre = mesh->bounds().center();
    const auto& vs = mesh->vertices();
    const auto& is = mesh->indices();
    for (size_t i = 0; i < is.size(); i += 3) {
      // These stop the test before a bad index is used as a subscript just below.
      ASSERT_LT(is[i], vs.size());
      ASSERT_LT(is[i + 1], vs.size());
      ASSERT_LT(is[i + 2], vs.size());
      const Vertex &a = vs[is[i]], &b = vs[is[i + 1]], &cc = vs[is[i + 2]];
      // A triangle with no area gives a zero cross product, which normalises to NaN; the
      // comparison with 0.999 is then false, so such slivers fail too.
      const glm::vec3 faceNormal =
          glm::normalize(glm::cross(b.position - a.position, cc.position - a.position));
      // The winding agrees with the normals (culling keeps the side that is lit), and the
      // face is flat: its three normals are one.
      EXPECT_GT(glm::dot(faceNormal, a.normal), 0.999f) << "triangle " << i / 3;
      // Compared exactly, so the three corners must be given the same normal, not three nearly
      // equal ones.
      EXPECT_EQ(a.normal, b.normal);
      EXPECT_EQ(a.normal, cc.normal);
      if (c.closed) {
        const glm::vec3 middle = (a.position + b.position + cc.position) / 3.f;
        EXPECT_GT(glm::dot(faceNormal, middle - centre), 0.f) << "triangle " << i / 3 << " faces inwards";
      } else {
        // An open sheet has no inside to measure from, so its faces are held to pointing straight
        // up, within about 2.6 degrees.
        EXPECT_GT(faceNormal.y, 0.999f);
      }
    }
  }
}

// With size 10, u runs from 0 at x = -5 to 1 at x = 5, while v runs the other way along z: 1 at z
// = -5 and 0 at z = 5.
TEST(Primitives, PlaneTextureHasItsTopAtFarZ) {
  const auto plane = primitives::plane(10.f);
  for (const Vertex& v : plane->vertices()) {
    EXPECT_NEAR(v.uv.x, v.position.x / 10.f + 0.5f, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.5f - v.position.z / 10.f, 1e-5f);
  }
}

TEST(Combine, EachSlotKeepsExactlyItsPartsTriangles) {
  const auto box = primitives::box();
  const auto sphere = primitives::sphere();
  const auto cylinder = primitives::cylinder();
  // A little soldier: body and head skin (slot 0 and 1 ...), a rifle in slot 2, nothing in 3.
  const glm::mat4 head = glm::translate(glm::mat4(1.f), {0, 1.2f, 0});
  // The scale is applied to the points first and the translation after it, so the rifle's centre
  // lands at exactly (0.4, 0.5, 0.3); the other order would shrink the offset as well.
  const glm::mat4 rifle = glm::scale(glm::translate(glm::mat4(1.f), {0.4f, 0.5f, 0.3f}), {0.1f, 0.4f, 0.1f});
  // The two boxes of slot 1 are listed with the cylinder of slot 2 between them, so combining has
  // to gather triangles by slot and not just append parts in list order.
  const auto soldier = primitives::combine({{sphere, head, 0},
                                            {box, glm::mat4(1.f), 1},
                                            {cylinder, rifle, 2},
                                            {box, glm::translate(glm::mat4(1.f), {0, -1, 0}), 1}},
                                           "Soldier");
  ASSERT_EQ(soldier->subMeshCount(), 3);
  const auto& subs = soldier->subMeshes();
  EXPECT_EQ(subs[0].indexCount, sphere->indices().size());
  EXPECT_EQ(subs[1].indexCount, 2 * box->indices().size());
  EXPECT_EQ(subs[2].indexCount, cylinder->indices().size());
  // The slots' index ranges lie back to back in slot order, with no gap or overlap, and together
  // cover the whole index list.
  EXPECT_EQ(subs[0].firstIndex, 0u);
  EXPECT_EQ(subs[1].firstIndex, subs[0].indexCount);
  EXPECT_EQ(subs[2].firstIndex, subs[1].firstIndex + subs[1].indexCount);
  EXPECT_EQ(soldier->indices().size(), subs[2].firstIndex + subs[2].indexCount);
  // Parts keep all their vertices: none are merged, even between the two boxes of one slot.
  EXPECT_EQ(soldier->vertices().size(),
            sphere->vertices().size() + 2 * box->vertices().size() + cylinder->vertices().size());

  // Every triangle of slot 2 lies where the rifle was put.
  for (uint32_t i = subs[2].firstIndex; i < subs[2].firstIndex + subs[2].indexCount; ++i) {
    const glm::vec3 p = soldier->vertices()[soldier->indices()[i]].position;
    // The cylinder's radius 0.5 scaled by 0.1 gives 0.05, and its half height 1 scaled by 0.4
    // gives 0.4; the rest is slack.
    EXPECT_NEAR(p.x, 0.4f, 0.051f);
    EXPECT_NEAR(p.y, 0.5f, 0.41f);
  }
  // The top is the head's, 1.2 + 0.5, and the bottom is the lower box's, -1 - 0.5, so the bounds
  // must be taken after the parts are placed.
  EXPECT_NEAR(soldier->bounds().max.y, 1.7f, 1e-4f);
  EXPECT_NEAR(soldier->bounds().min.y, -1.5f, 1e-4f);
}

// Uneven scaling changes a normal's length, and mirroring reverses the winding, so a combine that
// only multiplied positions and normals by the matrix would fail here.
TEST(Combine, ScaledAndMirroredPartsKeepOutwardUnitNormals) {
  const auto box = primitives::box();
  const glm::mat4 squashed = glm::scale(glm::mat4(1.f), {4.f, 0.5f, 1.f});
  const glm::mat4 mirrored = glm::scale(glm::mat4(1.f), {-1.f, 1.f, 1.f});
  for (const glm::mat4& m : {squashed, mirrored}) {
    const auto mesh = primitives::combine({{box, m, 0}});
    const auto& vs = mesh->vertices();
    const auto& is = mesh->indices();
    for (size_t i = 0; i < is.size(); i += 3) {
      const glm::vec3 n = vs[is[i]].normal;
      EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
      const glm::vec3 face = glm::cross(vs[is[i + 1]].position - vs[is[i]].position,
                                        vs[is[i + 2]].position - vs[is[i]].position);
      EXPECT_GT(glm::dot(face, n), 0.f) << "winding turned inside out";
      // Both matrices leave the box centred on the origin, so a corner's position serves as its
      // outward direction.
      EXPECT_GT(glm::dot(n, vs[is[i]].position), 0.f) << "normal faces inwards";
    }
  }
}

TEST(Mesh, BadDataIsRefusedWithOneLineAndDrawsNothing) {
  struct Case {
    const char* what;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subs;
    const char* reason;
  };
  const std::vector<Vertex> three(3);
  // Each case breaks one rule against three vertices: index 3 where 2 is the highest, two indices
  // where triangles need three, and a range of six indices where there are three.
  const Case cases[] = {
      {"index past the vertices", {0, 1, 3}, {}, "index 2 is 3"},
      {"not whole triangles", {0, 1}, {}, "not a whole number of triangles"},
      {"sub-mesh past the end", {0, 1, 2}, {{0, 6}}, "sub-mesh 0"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case makes the count of one line below belong to that case alone.
    LogCapture logs;
    const auto mesh = Mesh::create(three, c.indices, c.subs, "Broken");
    // A refused mesh is still an object that can be queried: it is empty but keeps one sub-mesh.
    EXPECT_TRUE(mesh->empty()) << c.what;
    EXPECT_EQ(mesh->subMeshCount(), 1) << c.what;
    ASSERT_EQ(logs.lines().size(), 1u) << c.what;
    EXPECT_EQ(logs.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(logs.contains("Mesh 'Broken' refused")) << c.what;
    EXPECT_TRUE(logs.contains(c.reason)) << logs.lines()[0].text;
  }
}

TEST(Mesh, NewDataReplacesTheOldAndRaisesTheVersionEvenWhenRefused) {
  const auto box = primitives::box();
  auto mesh = Mesh::create(box->vertices(), box->indices(), {}, "Changing");
  const uint64_t first = mesh->version();
  const auto plane = primitives::plane(2.f);
  ASSERT_TRUE(mesh->setData(plane->vertices(), plane->indices()));
  EXPECT_GT(mesh->version(), first);
  EXPECT_EQ(mesh->vertices().size(), 121u);
  EXPECT_EQ(mesh->subMeshes()[0].indexCount, plane->indices().size());
  EXPECT_FLOAT_EQ(mesh->bounds().max.x, 1.f);
  EXPECT_FLOAT_EQ(mesh->bounds().max.y, 0.f);

  LogCapture logs;
  // Read after the successful change and before the refused one, so the comparison below sees only
  // the refusal's own step.
  const uint64_t second = mesh->version();
  EXPECT_FALSE(mesh->setData(plane->vertices(), {0, 1}));
  EXPECT_GT(mesh->version(), second) << "what was uploaded before must go";
  // The refusal does not fall back to the plane set before it; the mesh ends up empty.
  EXPECT_TRUE(mesh->empty());
  EXPECT_EQ(logs.count(LogLevel::Error, "Mesh 'Changing' refused"), 1);
}

}  // namespace
}  // namespace mb
