// The CPU cost of one frame of a field of 30 soldiers and 300 enemies: collecting the mesh
// renderers into batches, and the whole submission to OpenGL (offscreen, a small frame so
// the software rasteriser's share stays small). Draw calls are reported as a counter.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/window.h"

namespace {

using namespace mb;

// Soldiers of three slots (skin, uniform, weapon) on a 6 x 5 grid; enemies in three life colours.
void buildField(SceneManager& scenes) {
  const auto soldier = primitives::combine(
      {{primitives::sphere(0.3f), glm::translate(glm::mat4(1), {0, 1.1f, 0}), 0},
       {primitives::box({0.6f, 0.8f, 0.4f}), glm::translate(glm::mat4(1), {0, 0.5f, 0}), 1},
       {primitives::cylinder(0.05f, 0.8f), glm::translate(glm::mat4(1), {0.35f, 0.6f, 0.2f}), 2}},
      "Soldier");
  const auto skin = Material::create({1, .8f, .6f, 1}), cloth = Material::create({.2f, .4f, .2f, 1}),
             steel = Material::create({.4f, .4f, .45f, 1});
  const auto enemy = primitives::capsule(0.3f, 1.2f);
  const auto body = Material::create();
  const glm::vec4 life[3] = {{1, 0, 0, 1}, {1, .8f, 0, 1}, {0, .8f, 0, 1}};
  for (int i = 0; i < 30; ++i) {
    GameObject* go = scenes.create("Soldier");
    go->transform().setPosition({i % 6 - 3, 0, i / 6});
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(soldier);
    r->setMaterials({skin, cloth, steel});
  }
  for (int i = 0; i < 300; ++i) {
    GameObject* go = scenes.create("Enemy");
    go->transform().setPosition({(i % 20) - 10, 0.6f, 8 + i / 20});
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(enemy);
    r->setMaterial(body);
    r->setTint(0, life[i % 3]);
  }
  GameObject* cam = scenes.create("Camera");
  cam->transform().setPosition({0, 15, -15});
  cam->transform().lookAt({0, 0, 5});
  cam->addComponent<Camera>();
  GameObject* sun = scenes.create("Sun");
  sun->transform().lookAt({0.3f, -1, 0.5f});
  sun->addComponent<Light>();
}

void BM_BatchField(benchmark::State& state) {
  log::setConsole(false);
  Engine engine;
  buildField(engine.scenes());
  RenderQueue queue;
  for (auto _ : state) {
    queue.build(engine.scenes().findObjectsOfType<MeshRenderer>(), {0, 15, -15}, {0, -0.6f, 0.8f});
    benchmark::DoNotOptimize(queue.batches().data());
  }
  state.counters["batches"] = static_cast<double>(queue.batches().size());
}
BENCHMARK(BM_BatchField);

void BM_SubmitFieldFrame(benchmark::State& state) {
  log::setConsole(false);
  const glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(0) * 16 / 9)};
  std::string error;
  WindowConfig config;
  config.size = size;
  config.offscreen = true;
  static std::unique_ptr<Window> window = Window::create(config, error);
  if (!window) {
    state.SkipWithError(("no OpenGL offscreen: " + error).c_str());
    return;
  }
  Engine engine;
  engine.screen().setSize(size);
  buildField(engine.scenes());
  auto renderer = createGlRenderer();
  if (!renderer) {
    state.SkipWithError("the OpenGL renderer did not start");
    return;
  }
  renderer->render(engine.scenes(), size, nullptr);  // uploads and shader warm-up
  for (auto _ : state) renderer->render(engine.scenes(), size, nullptr);
  Image last;
  renderer->readFrame(last, error);  // waits for the GPU before the renderer goes
  state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
  state.counters["instances"] = renderer->lastFrameStats().instances;
}
BENCHMARK(BM_SubmitFieldFrame)->Arg(72)->Arg(540)->Unit(benchmark::kMicrosecond);

}  // namespace
