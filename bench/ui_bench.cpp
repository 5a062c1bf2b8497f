#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/font.h"
#include "platform/log.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"

namespace {

// A shop-sized menu: a top bar with the coin balance, a title, a 4 × 3 grid of offers
// (panel, icon, name, price, buy button) and a bottom row of buttons — 64 elements, 40 of
// them texts mixing Chinese and digits.
void buildMenu(mb::SceneManager& scenes) {
  using namespace mb;
  GameObject* canvas = ui::createCanvas(scenes, "Menu");
  auto add = [&](const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 at) {
    GameObject* go = ui::create(scenes, name, parent);
    go->getComponent<RectTransform>()->anchorAt(anchor).setSize(size).setPosition(at);
    return go;
  };
  auto label = [&](GameObject* parent, const std::string& text, float size) {
    GameObject* go = ui::create(scenes, "Label", parent);
    go->getComponent<RectTransform>()->stretch(10, 10, 10, 10);
    Text* t = go->addComponent<Text>();
    t->setText(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->outlineWidth = 3;
    return t;
  };
  GameObject* bar = add("TopBar", canvas, {0.5f, 1}, {1080, 160}, {0, 0});
  bar->addComponent<UiImage>()->setSprite("panel");
  add("Coin", bar, {0, 0.5f}, {100, 100}, {80, 0})->addComponent<UiImage>()->setSprite("coin");
  label(add("Coins", bar, {0.3f, 0.5f}, {300, 100}, {0, 0}), "12345", 56);
  label(add("Title", canvas, {0.5f, 1}, {900, 120}, {0, -200}), "商店 第 3 关", 72);
  const char* names[] = {"金币礼包", "超级士兵", "火箭炮", "护盾", "双倍金币", "自动合并"};
  for (int i = 0; i < 12; ++i) {
    const glm::vec2 at{-360.f + 360.f * static_cast<float>(i % 3),
                       -420.f - 380.f * static_cast<float>(i / 3)};
    GameObject* card = add("Offer" + std::to_string(i), canvas, {0.5f, 1}, {320, 340}, at);
    card->addComponent<UiImage>()->setSprite("panel");
    add("Icon", card, {0.5f, 0.7f}, {140, 140}, {0, 0})->addComponent<UiImage>()->setSprite("gift");
    label(add("Name", card, {0.5f, 0.4f}, {300, 60}, {0, 0}), names[i % 6], 40);
    GameObject* buy = add("Buy", card, {0.5f, 0.12f}, {260, 80}, {0, 0});
    buy->addComponent<UiImage>()->setSprite("bar");
    buy->addComponent<Button>();
    label(buy, std::to_string(100 * (i + 1)) + " 金币", 36);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* b = add("Tab" + std::to_string(i), canvas, {0.5f, 0}, {300, 140},
                        {-340.f + 340.f * static_cast<float>(i), 100});
    b->addComponent<UiImage>()->setSprite("panel");
    b->addComponent<Button>();
    label(b, i == 0 ? "开始游戏" : i == 1 ? "升级" : "设置", 48);
  }
}

// Building the frame's draw list once the glyphs are in the atlas (the steady state).
void BM_MenuDrawList(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  buildMenu(engine.scenes());
  engine.frame(1.f / 60.f);
  mb::CanvasSystem& ui = mb::CanvasSystem::of(engine);
  ui.buildDrawList();
  size_t triangles = 0, commands = 0;
  for (auto _ : state) {
    const mb::UiDrawList& list = ui.buildDrawList();
    triangles = list.indices.size() / 3;
    commands = list.commands.size();
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MenuDrawList);

// What a headless frame pays: the layout and hit areas without any triangles.
void BM_MenuLayout(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  buildMenu(engine.scenes());
  engine.frame(1.f / 60.f);
  mb::CanvasSystem& ui = mb::CanvasSystem::of(engine);
  for (auto _ : state) {
    ui.layout();
    benchmark::DoNotOptimize(ui.raycast({270, 480}));
  }
}
BENCHMARK(BM_MenuLayout);

// A frame in which one element moves (a pulsing button, a counter that shakes): the layout
// and hit areas again, with the menu's other elements as they were.
void BM_MenuLayoutOneMoving(benchmark::State& state) {
  mb::log::setConsole(false);
  mb::Engine engine;
  buildMenu(engine.scenes());
  engine.frame(1.f / 60.f);
  mb::CanvasSystem& ui = mb::CanvasSystem::of(engine);
  mb::Transform* offer = engine.scenes().find("Offer4")->transform().find("Buy");
  float x = 0.f;
  for (auto _ : state) {
    x = x > 10.f ? 0.f : x + 1.f;
    offer->setLocalPosition({x, 0.f, 0.f});
    ui.layout();
    benchmark::DoNotOptimize(ui.raycast({270, 480}));
  }
}
BENCHMARK(BM_MenuLayoutOneMoving);

}  // namespace

namespace {

// The start-up cost of the interface atlas: every sprite placed on its page.
void BM_InterfaceAtlasBuild(benchmark::State& state) {
  mb::log::setConsole(false);
  for (auto _ : state) benchmark::DoNotOptimize(mb::SpriteAtlas::build());
}
BENCHMARK(BM_InterfaceAtlasBuild)->Unit(benchmark::kMillisecond);

// What the first drawn frame pays for it: every icon rasterised and every shape drawn.
void BM_InterfaceAtlasFirstRead(benchmark::State& state) {
  mb::log::setConsole(false);
  for (auto _ : state) {
    auto atlas = mb::SpriteAtlas::build();
    benchmark::DoNotOptimize(atlas->texture().image().rgba.data());
  }
}
BENCHMARK(BM_InterfaceAtlasFirstRead)->Unit(benchmark::kMillisecond);

// First use of 200 common ideographs at 32 pixels: what a new screen full of text costs.
void BM_GlyphsOnFirstUse(benchmark::State& state) {
  mb::log::setConsole(false);
  for (auto _ : state) {
    auto font = mb::Font::load(mb::Font::kInterfaceFontFile);
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) benchmark::DoNotOptimize(font->glyph(c, 32));
  }
}
BENCHMARK(BM_GlyphsOnFirstUse)->Unit(benchmark::kMillisecond);

}  // namespace
