// The batch builder: what the GPU is asked to draw for a field of soldiers and enemies.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render.h"
#include "platform/render_queue.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

// Fills an engine scene with mesh renderers, builds a render queue from them for one fixed view,
// and inspects the batches without drawing anything. place() makes an object and returns its
// renderer, so a test can still tint, disable or deactivate it. build() then gathers whatever
// renderers the scene holds, so it has to come after the last change. A batch is a range of the
// queue's shared instance array, given by firstInstance and instanceCount, and the tests follow
// that range to reach tints and positions.
class BatchTest : public test::EngineTest {
 protected:
  MeshRenderer& place(const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> materials,
                      glm::vec3 position) {
    GameObject* go = scenes().create("Model");
    go->transform().setPosition(position);
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(mesh);
    r->setMaterials(std::move(materials));
    return *r;
  }
  RenderQueue build() {
    RenderQueue q;
    // For a point on the ground at x = 0 the depth along this view is (z + 25) / sqrt(1.25), so it
    // grows with z; the transparency test relies on that.
    q.build(scenes().findObjectsOfType<MeshRenderer>(), {0, 10, -20}, glm::normalize(glm::vec3(0, -0.5f, 1)));
    return q;
  }
};

TEST_F(BatchTest, AFieldOfThirtySoldiersAndThreeHundredEnemiesIsAHandfulOfInstancedBatches) {
  const auto box = primitives::box();
  const auto soldierMesh =
      primitives::combine({{primitives::sphere(), glm::translate(glm::mat4(1), {0, 1, 0}), 0},
                           {box, glm::mat4(1), 1},
                           {primitives::cylinder(0.1f), glm::translate(glm::mat4(1), {0.4f, 0.5f, 0}), 2}});
  const auto skin = Material::create({1, .8f, .6f, 1}), uniform = Material::create({.2f, .4f, .2f, 1}),
             steel = Material::create({.5f, .5f, .5f, 1});
  const auto enemyMesh = primitives::capsule();
  const auto enemyMaterial = Material::create({1, 1, 1, 1});
  // Five columns by six rows, each soldier with one material per sub-mesh slot.
  for (int i = 0; i < 30; ++i) place(soldierMesh, {skin, uniform, steel}, {i % 5, 0, i / 5});
  const glm::vec4 lifeColours[3] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
  // The tint cycles through three colours over 300 enemies, 100 of each, and must not split their
  // batch.
  for (int i = 0; i < 300; ++i)
    place(enemyMesh, {enemyMaterial}, {i % 20, 0, 10 + i / 20}).setTint(0, lifeColours[i % 3]);

  const RenderQueue q = build();
  ASSERT_EQ(q.batches().size(), 4u) << "three soldier slots and one enemy batch";
  EXPECT_EQ(q.opaqueCount(), 4u);
  const Material* soldierSlots[3] = {skin.get(), uniform.get(), steel.get()};
  int soldiers = 0, enemies = 0;
  for (const DrawBatch& b : q.batches()) {
    (b.mesh == enemyMesh.get() ? enemies : soldiers) += static_cast<int>(b.instanceCount);
    if (b.mesh == soldierMesh.get()) {
      // Sub-mesh n draws with entry n of the material list, so the box combined into slot 1 has to
      // come out in uniform.
      EXPECT_EQ(b.material, soldierSlots[b.subMesh]);
    }
  }
  // A soldier counts once per slot, 30 * 3 = 90; with the 300 enemies that makes 390 entries in
  // the instance array.
  EXPECT_EQ(soldiers, 90);
  EXPECT_EQ(enemies, 300);
  EXPECT_EQ(q.instances().size(), 390u);

  // The tint travels with each instance: a third of the enemies in each life colour.
  int red = 0, yellow = 0, green = 0;
  for (const DrawBatch& b : q.batches())
    if (b.mesh == enemyMesh.get())
      for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
        const glm::vec4 t = q.instances()[i].tint;
        // Each comparison adds 0 or 1. Exact equality is fine because the tint should arrive
        // unchanged.
        red += t == lifeColours[0];
        yellow += t == lifeColours[1];
        green += t == lifeColours[2];
      }
  EXPECT_EQ(red, 100);
  EXPECT_EQ(yellow, 100);
  EXPECT_EQ(green, 100);
}

TEST_F(BatchTest, WhatIsNotShownIsLeftOutAndEachInstanceKeepsItsOwnPlace) {
  const auto box = primitives::box();
  const auto red = Material::create({1, 0, 0, 1});
  place(box, {red}, {1, 2, 3});
  place(box, {red}, {4, 5, 6}).setEnabled(false);
  place(box, {red}, {7, 8, 9}).gameObject().setActive(false);
  // A renderer with no mesh, and below it one whose mesh has no geometry, must add no batch and
  // cause no failure.
  place(nullptr, {red}, {0, 0, 0});
  place(Mesh::create({}, {}, {}, "Nothing"), {red}, {0, 0, 0});
  const RenderQueue q = build();
  ASSERT_EQ(q.batches().size(), 1u);
  ASSERT_EQ(q.batches()[0].instanceCount, 1u);
  // Column 3 of the model matrix is the translation, so this also shows that the surviving
  // instance is the first box.
  EXPECT_EQ(glm::vec3(q.instances()[0].model[3]), glm::vec3(1, 2, 3));
}

TEST_F(BatchTest, MissingMaterialsFallBackAndDifferentMaterialsNeverShareABatch) {
  const auto box = primitives::box();
  const auto a = Material::create({1, 0, 0, 1});
  // The clone has the same colour but is another object: batches are told apart by material
  // identity, not by look.
  const auto twin = a->clone();
  place(box, {}, {0, 0, 0});
  place(box, {a}, {1, 0, 0});
  place(box, {twin}, {2, 0, 0});
  place(box, {a}, {3, 0, 0});
  const RenderQueue q = build();
  ASSERT_EQ(q.batches().size(), 3u);
  std::map<const Material*, uint32_t> counts;
  for (const DrawBatch& b : q.batches()) counts[b.material] += b.instanceCount;
  EXPECT_EQ(counts[Material::defaultMaterial().get()], 1u);
  // The boxes at x = 1 and x = 3 share a batch although the twin was placed between them.
  EXPECT_EQ(counts[a.get()], 2u);
  EXPECT_EQ(counts[twin.get()], 1u);
}

TEST_F(BatchTest, TransparentThingsComeAfterOpaqueOnesFarthestFirst) {
  const auto box = primitives::box();
  const auto glass = Material::create({1, 1, 1, .5f});
  glass->transparent = true;
  // The clone carries the transparent flag over, otherwise smoke would be counted among the opaque
  // batches.
  const auto smoke = glass->clone();
  const auto stone = Material::create();
  // The camera is at z = -20 looking along +z: larger z is farther away.
  place(box, {glass}, {0, 0, 5});
  place(box, {stone}, {0, 0, 0});
  place(box, {glass}, {0, 0, 30});
  place(box, {smoke}, {0, 0, 20});
  place(box, {glass}, {0, 0, 10});
  const RenderQueue q = build();
  ASSERT_EQ(q.opaqueCount(), 1u);
  // Glass at 30, smoke at 20, then glass at 10 and 5 in one batch (instances draw in order).
  ASSERT_EQ(q.batches().size(), 4u);
  // Glass at 30 cannot join the glass at 10 and 5, because smoke at 20 has to be drawn in between;
  // only neighbours in depth order merge.
  EXPECT_EQ(q.batches()[1].material, glass.get());
  EXPECT_EQ(q.batches()[2].material, smoke.get());
  EXPECT_EQ(q.batches()[3].material, glass.get());
  EXPECT_EQ(q.batches()[3].instanceCount, 2u);
  std::vector<float> zs;
  // Walks the batches in draw order and the instances inside each, which gives the order in which
  // the boxes reach the screen.
  for (size_t i = q.opaqueCount(); i < q.batches().size(); ++i)
    for (uint32_t k = 0; k < q.batches()[i].instanceCount; ++k)
      zs.push_back(q.instances()[q.batches()[i].firstInstance + k].model[3].z);
  EXPECT_EQ(zs, (std::vector<float>{30, 20, 10, 5}));
}

TEST_F(BatchTest, ATintIsCheapAndPerSlot) {
  const auto mesh =
      primitives::combine({{primitives::box(), glm::mat4(1), 0}, {primitives::box(), glm::mat4(1), 1}});
  const auto m = Material::create();
  MeshRenderer& r = place(mesh, {m}, {0, 0, 0});
  r.setTint(1, {0, 0, 1, 1});
  EXPECT_EQ(r.tint(0), glm::vec4(1));
  EXPECT_EQ(r.tint(1), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(r.material(1), m) << "a slot past the list uses the last material";
  // Without a slot number the tint covers every slot, replacing the blue of slot 1 and reaching
  // even slot 3, which this mesh lacks.
  r.setTint({.5f, .5f, .5f, 1});
  EXPECT_EQ(r.tint(0), glm::vec4(.5f, .5f, .5f, 1));
  EXPECT_EQ(r.tint(3), glm::vec4(.5f, .5f, .5f, 1));
  r.clearTint();
  EXPECT_EQ(r.tint(1), glm::vec4(1));
}

}  // namespace
}  // namespace mb
