// How the interface's triangles become draw commands: one per run of a texture, whatever
// clip rectangles the elements have, in the order they were written.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/texture.h"
#include "platform/ui/mesh.h"

namespace mb {
namespace {

using ui_detail::MeshWriter;

// One quad to write, with the state set before it. An empty clip means the quad is written
// unclipped.
struct Step {
  const Texture* texture;
  std::optional<UiRect> clip;
  UiRect rect;
};

TEST(MeshWriter, OneCommandPerRunOfATextureWhateverTheClip) {
  // The two textures hold the same single white pixel, so only the texture object itself can tell
  // their runs apart.
  auto a = Texture::fromImage(Image{1, 1, {255, 255, 255, 255}});
  auto b = Texture::fromImage(Image{1, 1, {255, 255, 255, 255}});
  const UiRect box{{10, 10}, {20, 20}};
  const UiRect wide{{0, 0}, {100, 100}};
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::pair<const Texture*, uint32_t>> commands;  // texture, index count
  };
  // Each quad adds 6 indices, so three merged quads count 18. In the last case the quad of `b` is
  // clipped away entirely, and although its texture was set in between, the two quads of `a` still
  // share one command of 12.
  const std::vector<Case> cases = {
      {"the same texture merges",
       {{a.get(), {}, box}, {a.get(), {}, box}, {a.get(), {}, box}},
       {{a.get(), 18}}},
      {"another texture starts a command",
       {{a.get(), {}, box}, {b.get(), {}, box}, {a.get(), {}, box}},
       {{a.get(), 6}, {b.get(), 6}, {a.get(), 6}}},
      {"plain colour is a texture of its own",
       {{a.get(), {}, box}, {nullptr, {}, box}},
       {{a.get(), 6}, {nullptr, 6}}},
      {"a clip that holds the quad changes nothing",
       {{a.get(), {}, box}, {a.get(), wide, box}, {a.get(), {}, box}},
       {{a.get(), 18}}},
      {"a clip that cuts the quad does not split the run",
       {{a.get(), {}, box}, {a.get(), UiRect{{15, 0}, {100, 100}}, box}, {a.get(), {}, box}},
       {{a.get(), 18}}},
      {"a quad wholly clipped away leaves no trace",
       {{a.get(), {}, box}, {b.get(), UiRect{{50, 50}, {60, 60}}, box}, {a.get(), {}, box}},
       {{a.get(), 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiDrawList list;
    MeshWriter out(list);
    for (const Step& s : c.steps) {
      out.setTexture(s.texture);
      out.setClip(s.clip);
      out.quad(s.rect, {0, 0, 1, 1}, glm::vec4(1.f));
    }
    // Asserted rather than expected, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(list.commands.size(), c.commands.size());
    // The running sum proves that the commands cover the index buffer without gaps or overlaps:
    // three commands of 6 must start at 0, 6 and 12.
    uint32_t first = 0;
    for (size_t i = 0; i < c.commands.size(); ++i) {
      EXPECT_EQ(list.commands[i].texture, c.commands[i].first) << i;
      EXPECT_EQ(list.commands[i].indexCount, c.commands[i].second) << i;
      EXPECT_EQ(list.commands[i].firstIndex, first) << "in the order written";
      EXPECT_EQ(list.commands[i].clip, glm::ivec4(0)) << "no scissor is needed";
      first += list.commands[i].indexCount;
    }
  }
}

TEST(MeshWriter, ClippedQuadsAndTrianglesAreCutAtTheClipsWholePixels) {
  UiDrawList list;
  MeshWriter out(list);
  out.setClip(UiRect{{14.5f, 0.f}, {100.f, 17.2f}});  // whole pixels: x from 14, y up to 18
  out.quad({{10, 10}, {20, 20}}, {0.f, 0.f, 1.f, 1.f}, glm::vec4(1.f));
  ASSERT_EQ(list.vertices.size(), 4u);
  // Vertices 0 and 2 are opposite corners of the quad. Left and bottom are cut to 14 and 18, while
  // top and right stay at 10 and 20.
  EXPECT_EQ(list.vertices[0].position, glm::vec2(14, 10));
  EXPECT_EQ(list.vertices[2].position, glm::vec2(20, 18));
  // The texture is cut with it: what is drawn does not stretch.
  EXPECT_NEAR(list.vertices[0].uv.x, 0.4f, 1e-6f);
  // The quad is 10 pixels wide and high with coordinates from 0 to 1, so the cut at x 14 gives 4 /
  // 10 and the cut at y 18 gives 8 / 10.
  EXPECT_NEAR(list.vertices[2].uv.y, 0.8f, 1e-6f);

  // A triangle across the clip's left edge becomes the part inside, colours and texture
  // coordinates cut linearly.
  list.clear();
  out.setClip(UiRect{{10.f, 0.f}, {100.f, 100.f}});
  // Red and the horizontal texture coordinate both equal x / 20 at all three corners, which lets
  // the check further down recompute them from any position.
  const uint32_t p = out.vertex({0, 0}, {0, 0}, {0, 0, 0, 1});
  const uint32_t q = out.vertex({20, 0}, {1, 0}, {1, 0, 0, 1});
  const uint32_t r = out.vertex({0, 20}, {0, 1}, {0, 0, 0, 1});
  out.triangle(p, q, r);
  ASSERT_EQ(list.commands.size(), 1u);
  // The slanted edge x + y = 20 meets the clip at (10, 10), leaving the corners (10, 0), (20, 0)
  // and (10, 10), an area of 50.
  EXPECT_EQ(list.commands[0].indexCount, 3u) << "one triangle is left (the corner at x 10..20)";
  float area = 0.f;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position,
                    b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    // Half the absolute cross product, so the area does not depend on the winding.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    for (const glm::vec2& v : {a, b, c}) EXPECT_GE(v.x, 10.f - 1e-4f);
  }
  EXPECT_NEAR(area, 50.f, 1e-3f);
  // Goes through the indices, since only vertices that a triangle uses have to lie inside the
  // clip.
  for (uint32_t i : list.indices) {
    const UiVertex& v = list.vertices[i];
    EXPECT_NEAR(v.uv.x, v.position.x / 20.f, 1e-5f);
    EXPECT_NEAR(v.color.r, v.position.x / 20.f, 1e-5f);
  }

  // Wholly outside: nothing at all.
  list.clear();
  // The clip from x 10 is still set on the writer, and this triangle reaches only x 5.
  const uint32_t s = out.vertex({0, 0}, {0, 0}, glm::vec4(1.f));
  const uint32_t t = out.vertex({5, 0}, {0, 0}, glm::vec4(1.f));
  const uint32_t u = out.vertex({0, 5}, {0, 0}, glm::vec4(1.f));
  out.triangle(s, t, u);
  EXPECT_TRUE(list.indices.empty());
}

}  // namespace
}  // namespace mb
