// What the canvas hands the renderer: fills, slices, glyph quads, clips and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas_fixture.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/sprite_atlas.h"

namespace mb {
namespace {

using test::CanvasTest;

// Checks the geometry a canvas emits, without drawing it. Each test builds a small tree on a 540
// by 960 window, where two canvas units make one pixel, calls buildDrawList() and reads back
// vertices, indices or commands, with positions in window pixels and y down. area() totals the
// triangles by half the absolute cross product, so winding does not matter but overlapping
// triangles count twice; (0, 0), (10, 0), (0, 4) gives 20. Interface sprites and interface text
// share one atlas page, which is what lets them share a command.
float area(const UiDrawList& list) {
  float sum = 0.f;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

TEST_F(CanvasTest, FilledImagesCoverTheirShareOfTheRect) {
  // 400 × 200 canvas units: 200 × 100 pixels at the centre, (170, 430)-(370, 530).
  GameObject* go = element("bar", nullptr, {0.5f, 0.5f}, {400, 200});
  UiImage* img = go->addComponent<UiImage>();
  img->setSprite("white");
  // Set after setSprite(), which can choose a type itself: the panel test below gets Sliced
  // without asking.
  img->type = UiImage::Type::Filled;
  const float full = 200.f * 100.f;
  struct Case {
    UiImage::FillMethod method;
    int origin;
    float amount;
    float share;
  };
  // An amount above 1 is held at 1, as in the 1.7 row. Radial shares follow the rect's
  // proportions, not true angles: 0.125 from the top must cover 2500 of the 20000 pixels, half of
  // the 100 by 50 quarter, so the sweep's edge runs to the corner. A true 45 degree line would
  // cover only 1250.
  const std::vector<Case> cases = {
      {UiImage::FillMethod::Horizontal, 0, 0.f, 0.f},    {UiImage::FillMethod::Horizontal, 0, 0.5f, 0.5f},
      {UiImage::FillMethod::Horizontal, 1, 0.3f, 0.3f},  {UiImage::FillMethod::Horizontal, 0, 1.f, 1.f},
      {UiImage::FillMethod::Horizontal, 0, 1.7f, 1.f},   {UiImage::FillMethod::Radial360, 2, 0.f, 0.f},
      {UiImage::FillMethod::Radial360, 2, 0.125f, 0.125f}, {UiImage::FillMethod::Radial360, 2, 0.25f, 0.25f},
      {UiImage::FillMethod::Radial360, 0, 0.5f, 0.5f},   {UiImage::FillMethod::Radial360, 3, 0.75f, 0.75f},
      {UiImage::FillMethod::Radial360, 1, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    const UiDrawList& list = system().buildDrawList();
    if (c.share == 0.f) {
      EXPECT_TRUE(list.indices.empty()) << "fill 0 draws nothing";
      continue;
    }
    EXPECT_NEAR(area(list), full * c.share, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
  }

  // From the left, the fill's right edge and its texture coordinates stop at the amount.
  img->fillMethod = UiImage::FillMethod::Horizontal;
  img->fillOrigin = 0;
  img->fillAmount = 0.25f;
  const Sprite& white = SpriteAtlas::interfaceAtlas().get("white");
  float right = 0.f, uRight = 0.f;
  for (const UiVertex& v : system().buildDrawList().vertices) {
    right = std::max(right, v.position.x);
    uRight = std::max(uRight, v.uv.x);
  }
  // The rect starts at 170 and is 200 pixels wide, so a quarter of it ends at 170 + 50 = 220.
  EXPECT_FLOAT_EQ(right, 220.f);
  // The texture coordinate stops at the same quarter, so the sprite is cut off and not squeezed
  // into the narrower quad.
  EXPECT_NEAR(uRight, white.uv.x + (white.uv.z - white.uv.x) * 0.25f, 1e-6f);

  // A quarter turn from the top, clockwise, is the top-right quarter.
  img->fillMethod = UiImage::FillMethod::Radial360;
  img->fillOrigin = 2;
  img->fillAmount = 0.25f;
  for (const UiVertex& v : system().buildDrawList().vertices) {
    // The centre is (270, 480) and y grows downwards, so the top-right quarter has x of at least
    // 270 and y of at most 480.
    EXPECT_GE(v.position.x, 270.f - 1e-3f);
    EXPECT_LE(v.position.y, 480.f + 1e-3f);
  }
  img->fillClockwise = false;
  for (const UiVertex& v : system().buildDrawList().vertices) EXPECT_LE(v.position.x, 270.f + 1e-3f);
}

TEST_F(CanvasTest, SlicedPanelsKeepTheirCornersAndShrinkThemWhenTooSmall) {
  GameObject* go = element("panel", nullptr, {0.5f, 0.5f}, {600, 400});
  UiImage* img = go->addComponent<UiImage>();
  img->setSprite("panel");
  ASSERT_EQ(img->type, UiImage::Type::Sliced);
  const UiDrawList& list = system().buildDrawList();
  EXPECT_EQ(list.indices.size(), 9u * 6u);
  // The top-left corner quad: 24 sprite pixels are 24 canvas units, 12 window pixels.
  const glm::vec2 a = list.vertices[0].position, c = list.vertices[2].position;
  EXPECT_EQ(c - a, glm::vec2(12.f));
  EXPECT_NEAR(area(list), 300.f * 200.f, 0.5f);
  const Sprite& s = *img->sprite;
  // The corner shows 24 of the sprite's 64 pixels across, the same border the position check
  // measures, so it is drawn unstretched.
  EXPECT_NEAR(list.vertices[2].uv.x - list.vertices[0].uv.x, (s.uv.z - s.uv.x) * 24.f / 64.f, 1e-6f);

  // Two 24 unit borders need 48 units and only 30 are there, so they shrink by 30 / 48 to 15 units
  // each, or 7.5 pixels, and meet in the middle.
  rect(go).setSize({30, 30});  // smaller than both borders
  const UiDrawList& small = system().buildDrawList();
  EXPECT_NEAR(area(small), 15.f * 15.f, 0.01f);
  EXPECT_EQ(small.vertices[2].position - small.vertices[0].position, glm::vec2(7.5f));
}

TEST_F(CanvasTest, TextsBecomeGlyphQuadsOnTheFontsAtlasWithAnOptionalOutline) {
  GameObject* go = element("label", nullptr, {0.5f, 0.5f}, {1000, 200});
  Text* text = go->addComponent<Text>();
  text->setText("金币不足！");
  text->fontSize = 80;
  text->color = {1, 0.9f, 0.2f, 1};
  const UiDrawList& list = system().buildDrawList();
  ASSERT_EQ(list.vertices.size(), 5u * 4u);
  ASSERT_EQ(list.commands.size(), 1u);
  const Texture* page = list.commands[0].texture;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, Font::interfaceFont()->pages()[0].get());
  EXPECT_EQ(list.vertices[0].color, text->color);
  // Glyphs at 40 window pixels per em, inside the label's rect, left to right.
  const UiRect r = rect(go).screenRect();
  for (size_t g = 0; g < 5; ++g) {
    const UiVertex& topLeft = list.vertices[g * 4];
    EXPECT_GE(topLeft.position.x, r.min.x);
    // Vertex 2 of a quad is the corner opposite vertex 0. The limit is five ems from the left
    // edge, far short of the rect's 500 pixels, so text that was centred or spaced too widely
    // would fail.
    EXPECT_LE(list.vertices[g * 4 + 2].position.x, r.min.x + 5 * 40.f + 1.f);
    if (g > 0) {
      EXPECT_GT(topLeft.position.x, list.vertices[(g - 1) * 4].position.x);
    }
  }
  EXPECT_EQ(text->layout().missingGlyphs, 0);

  text->outlineWidth = 3;
  text->outlineColor = {0, 0, 0, 1};
  const UiDrawList& outlined = system().buildDrawList();
  // Nine layers of five quads make 180 vertices: the text itself once, and outline copies for the
  // rest. List order is paint order, so the outline comes first and the text last.
  ASSERT_EQ(outlined.vertices.size(), 9u * 5u * 4u);
  EXPECT_EQ(outlined.vertices.front().color, text->outlineColor) << "the outline goes under";
  EXPECT_EQ(outlined.vertices.back().color, text->color);
}

TEST_F(CanvasTest, ScaledTextStretchesItsGlyphsInsteadOfRasterisingNewSizes) {
  GameObject* go = element("label", nullptr, {0.5f, 0.5f}, {1000, 200});
  Text* text = go->addComponent<Text>();
  text->font = Font::load(Font::kInterfaceFontFile);
  text->setText("胜利");
  text->fontSize = 80;
  // Measures from the first glyph's first vertex to the last glyph's last. Which corners those are
  // does not matter, since only the ratio to the unscaled span is checked.
  auto width = [&] {
    const UiDrawList& list = system().buildDrawList();
    return list.vertices.back().position.x - list.vertices.front().position.x;
  };
  const float full = width();
  // Counted after the full-size build has put the glyphs in the cache; the loop must add none,
  // even at scales above 1.
  const size_t glyphs = text->font->cachedGlyphs();
  // A pop-in from nothing: every frame a different scale.
  for (float s = 0.05f; s <= 1.2f; s += 0.05f) {
    go->transform().setLocalScale({s, s, 1});
    EXPECT_NEAR(width(), full * s, 0.01f * full) << s;
  }
  EXPECT_EQ(text->font->cachedGlyphs(), glyphs);
}

TEST_F(CanvasTest, GroupAlphaMultipliesAndHiddenThingsDrawNothing) {
  GameObject* panel = ui::create(scenes(), "panel", canvas);
  rect(panel).stretch();
  CanvasGroup* group = panel->addComponent<CanvasGroup>();
  GameObject* icon = element("icon", panel, {0.5f, 0.5f}, {100, 100});
  UiImage* img = icon->addComponent<UiImage>();
  img->setSprite("heart");
  img->color = {1, 0, 0, 0.8f};
  group->setAlpha(0.5f);
  const UiDrawList& list = system().buildDrawList();
  ASSERT_EQ(list.vertices.size(), 4u);
  // The image's own 0.8 times the group's 0.5 gives 0.4.
  EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.4f);
  EXPECT_EQ(list.commands[0].texture, &SpriteAtlas::interfaceAtlas().texture());
  EXPECT_EQ(list.size, glm::ivec2(540, 960));
  group->setAlpha(0.f);
  EXPECT_TRUE(system().buildDrawList().vertices.empty());
  group->setAlpha(1.f);
  img->setEnabled(false);
  EXPECT_TRUE(system().buildDrawList().vertices.empty());
}

TEST_F(CanvasTest, BadTextIsDrawnWithStandInsAndLoggedOnceNotEveryFrame) {
  GameObject* go = element("label", nullptr, {0.5f, 0.5f}, {1000, 200});
  Text* text = go->addComponent<Text>();
  text->font = Font::load(Font::kInterfaceFontFile);  // its own once-per-code-point record
  text->setText("金币\xFF" "\xEE\x84\xA3");  // a stray byte, then U+E123, which no glyph has
  // Each build and each frame is a chance to log again, so the counts of one below show that the
  // string is reported once.
  for (int i = 0; i < 5; ++i) system().buildDrawList();
  frames(3);
  EXPECT_EQ(logs.count(LogLevel::Error, "malformed UTF-8"), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "U+E123"), 1);
  EXPECT_EQ(text->codepoints(), U"金币\uFFFD\uE123");
  // Two ideographs, the replacement character (the font has one) and the box.
  EXPECT_EQ(system().buildDrawList().vertices.size(), 4u * 4u);
  EXPECT_EQ(text->layout().missingGlyphs, 1);
  text->setText("金币\xFF");
  system().buildDrawList();
  EXPECT_EQ(logs.count(LogLevel::Error, "malformed UTF-8"), 2) << "a new string is a new line";
}

TEST_F(CanvasTest, AMaskClipsItsChildrenForDrawingAndTaps) {
  GameObject* window = element("window", nullptr, {0.5f, 0.5f}, {400, 400});  // (170, 380)-(370, 580)
  window->addComponent<RectMask>();
  // (270, 455)-(470, 505): across the mask's right edge.
  GameObject* inside = element("inside", window, {1, 0.5f}, {400, 100}, {200, 0});
  inside->addComponent<UiImage>();
  const UiDrawList& list = system().buildDrawList();
  ASSERT_EQ(list.commands.size(), 1u);
  // Cut to the mask's rectangle, with no scissor to split the batch.
  EXPECT_EQ(list.commands[0].clip, glm::ivec4(0));
  // The child's anchor is its pivot too, so its right edge sits 200 units, or 100 pixels, past the
  // mask's edge at 370. Of its 200 by 50 pixels, the half from 270 to 370 is left.
  EXPECT_NEAR(area(list), 100.f * 50.f, 0.01f);
  for (const UiVertex& v : list.vertices) {
    EXPECT_GE(v.position.x, 270.f);
    EXPECT_LE(v.position.x, 370.f) << "nothing is drawn past the mask";
    EXPECT_GE(v.position.y, 380.f);
    EXPECT_LE(v.position.y, 580.f);
  }
  EXPECT_EQ(system().raycast({360, 480}), inside);
  EXPECT_EQ(system().raycast({400, 480}), nullptr) << "the part outside the mask is not there";
}

TEST_F(CanvasTest, ImagesPlainColoursAndTextsDrawInOneCommandUntilAnotherTextureComesBetween) {
  // A panel, a plain bar on it, a label, an icon: all on the interface's atlas page.
  GameObject* panel = element("panel", nullptr, {0.5f, 0.5f}, {800, 600});
  panel->addComponent<UiImage>()->setSprite("panel");
  GameObject* bar = element("bar", panel, {0.5f, 0.5f}, {600, 40});
  bar->addComponent<UiImage>()->color = {0.2f, 0.8f, 0.2f, 1.f};
  GameObject* label = element("label", panel, {0.5f, 0.8f}, {700, 100});
  label->addComponent<Text>()->setText("解锁新士兵！");
  GameObject* icon = element("icon", panel, {0.5f, 0.2f}, {100, 100});
  icon->addComponent<UiImage>()->setSprite("heart");
  GameObject* window = element("window", panel, {0.5f, 0.5f}, {300, 300});
  window->addComponent<RectMask>();
  element("clipped", window, {1.f, 0.5f}, {300, 100})->addComponent<UiImage>()->setSprite("coin");

  const UiDrawList& list = system().buildDrawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, &SpriteAtlas::interfaceAtlas().texture());
  EXPECT_EQ(list.commands[0].indexCount, list.indices.size());

  // A picture of its own (a camera's render target) between the label and the icon.
  auto target = Texture::renderTarget(64, 64);
  // The image is given a pointer to this local, which in turn borrows the target's texture, so
  // both must outlive the build below.
  Sprite shot;
  shot.texture = target.get();
  shot.size = {64, 64};
  GameObject* preview = element("preview", panel, {0.5f, 0.5f}, {200, 200});
  // The panel's children so far are bar, label, icon and window, so index 2 puts the picture after
  // the label and before the icon.
  preview->transform().setSiblingIndex(2);
  preview->addComponent<UiImage>()->setSprite(&shot);
  const UiDrawList& split = system().buildDrawList();
  // Panel, bar and label come first, then the picture, then icon and coin. The last two cannot
  // join the first batch, for the picture would then cover them instead of lying beneath them.
  ASSERT_EQ(split.commands.size(), 3u);
  EXPECT_EQ(split.commands[0].texture, &SpriteAtlas::interfaceAtlas().texture());
  EXPECT_EQ(split.commands[1].texture, target.get());
  EXPECT_EQ(split.commands[1].indexCount, 6u);
  EXPECT_EQ(split.commands[2].texture, &SpriteAtlas::interfaceAtlas().texture());
  EXPECT_EQ(split.commands[1].firstIndex, split.commands[0].indexCount) << "in hierarchy order";
}

TEST_F(CanvasTest, PreservedAspectFitsTheSpriteInsideTheRect) {
  GameObject* go = element("bar", nullptr, {0.5f, 0.5f}, {400, 400});  // 200 × 200 pixels
  UiImage* img = go->addComponent<UiImage>();
  img->sprite = SpriteAtlas::interfaceAtlas().find("bar");  // 64 × 32, 2 : 1
  img->type = UiImage::Type::Simple;
  img->preserveAspect = true;
  const UiDrawList& list = system().buildDrawList();
  // The largest 2 : 1 box in 200 by 200 pixels is 200 by 100. Centred, it leaves 50 pixels above
  // and below, so its top is at 480 - 50 = 430.
  EXPECT_NEAR(area(list), 200.f * 100.f, 0.01f);
  EXPECT_EQ(list.vertices[0].position, glm::vec2(170, 430));
}

}  // namespace
}  // namespace mb
