// Rig figures as skins: every figure of one rig variant is one instance of one skin batch,
// carrying its own bone matrices and slot colours; what a skin cannot draw stays ordinary.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/material.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/rig.h"
#include "platform/skin.h"
#include "platform/texture.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

// A body (slots 0 and 1) under the root and an arm (slot 1) under the body.
Rig twoBoneRig(float armLength = 0.6f) {
  // The arm's length changes its mesh and nothing else, so two calls with different lengths give
  // two variants with the same bones, slots and name.
  RigBuilder b("puppet");
  b.bone("body", "", {0, 0, 0}).bone("arm", "body", {0.5f, 1.f, 0});
  b.part("body", primitives::box(), glm::translate(glm::mat4(1), {0, 0.5f, 0}), 0);
  b.part("body", primitives::box({0.4f, 0.4f, 0.4f}), glm::translate(glm::mat4(1), {0, 1.2f, 0}), 1);
  b.part("arm", primitives::box({0.2f, armLength, 0.2f}), glm::translate(glm::mat4(1), {0.6f, 0.7f, 0}), 1);
  return b.build();
}

class SkinBatchTest : public test::EngineTest {
 protected:
  GameObject* figure(const Rig& rig, glm::vec3 at) {
    // The order of the materials is the order of the slots: cloth colours slot 0 and skin colours
    // slot 1.
    GameObject* root = buildRig(scenes(), rig, {cloth, skin});
    root->transform().setPosition(at);
    return root;
  }
  RenderQueue build() {
    RenderQueue q;
    // The queue is filled from the renderers as they stand at this moment, so poses, tints and
    // materials have to be set before the call. The batches point at the rig's skin, so the rig
    // has to outlive the queue.
    q.build(scenes().findObjectsOfType<MeshRenderer>(), {0, 10, -20}, glm::normalize(glm::vec3(0, -0.5f, 1)));
    return q;
  }
  // Instance `i` of the batch: its texels.
  static const glm::vec4* instance(const RenderQueue& q, const SkinBatch& b, uint32_t i) {
    // Instances of a batch lie one after another in one array shared by all batches: firstTexel is
    // where the batch starts, and each instance takes texelsPerInstance.
    return q.skinTexels().data() + b.firstTexel + i * static_cast<uint32_t>(b.skin->texelsPerInstance());
  }
  static glm::mat4 boneMatrix(const glm::vec4* inst, int bone) {
    const glm::vec4* t = inst + bone * SkinnedMesh::kTexelsPerBone;
    // The four texels are the matrix's columns, which is how glm builds a mat4 from vectors; the
    // last one holds the position.
    return glm::mat4(t[0], t[1], t[2], t[3]);
  }
  static glm::vec4 colour(const glm::vec4* inst, const SkinnedMesh& skin, int bone, int slot) {
    // The colours follow after all the bone matrices, bone by bone and slot by slot within a bone.
    // With two slots, bone 1 slot 0 is colour entry 1 * 2 + 0 = 2.
    return inst[skin.boneCount() * SkinnedMesh::kTexelsPerBone +
                (bone * skin.slotCount() + slot) * SkinnedMesh::kTexelsPerBoneSlot];
  }
  std::shared_ptr<Material> cloth = Material::create({0.2f, 0.4f, 0.8f, 1}),
                            skin = Material::create({1, 0.8f, 0.6f, 1});
};

TEST_F(SkinBatchTest, TheJoinedMeshKeepsEachBonesVerticesInItsSpaceNamingBoneAndSlot) {
  const Rig rig = twoBoneRig();
  ASSERT_TRUE(rig.skin);
  const SkinnedMesh& s = *rig.skin;
  EXPECT_EQ(s.boneCount(), 2);
  EXPECT_EQ(s.slotCount(), 2);
  EXPECT_EQ(s.boneDepth(0), 0);
  EXPECT_EQ(s.boneDepth(1), 1);
  const Mesh& body = *rig.bones[0].mesh;
  const Mesh& arm = *rig.bones[1].mesh;
  // Equal totals rule out triangles added after the last one that the loop below compares.
  EXPECT_EQ(s.indices().size(), body.indices().size() + arm.indices().size());
  EXPECT_EQ(body.skin().skin, rig.skin);
  EXPECT_EQ(body.skin().bone, 0);
  EXPECT_EQ(arm.skin().bone, 1);
  // Triangle by triangle, in the order bone by bone and slot by slot draws them.
  size_t at = 0;
  for (int b = 0; b < 2; ++b) {
    const Mesh& m = *rig.bones[static_cast<size_t>(b)].mesh;
    // A submesh's index is its slot, so the number in the loop is also the slot each vertex has to
    // name.
    for (int slot = 0; slot < m.subMeshCount(); ++slot) {
      const SubMesh& sub = m.subMeshes()[static_cast<size_t>(slot)];
      // The position in the skin's indices runs on across slots and bones and is never set back,
      // so a part joined in another order would fail at its first differing vertex.
      for (uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i, ++at) {
        const SkinVertex& v = s.vertices()[s.indices()[at]];
        ASSERT_EQ(v.position, m.vertices()[m.indices()[i]].position) << "bone " << b << " index " << i;
        ASSERT_EQ(v.normal, m.vertices()[m.indices()[i]].normal);
        ASSERT_EQ(v.boneSlot, glm::vec2(b, slot));
      }
    }
  }
  // A bone mesh whose data is replaced is no longer the skin's.
  rig.bones[1].mesh->setData(arm.vertices(), arm.indices());
  // The data put back is the same as before, so it is the call itself that ends the tie, not a
  // difference in the vertices.
  EXPECT_FALSE(rig.bones[1].mesh->skin().skin);
}

TEST_F(SkinBatchTest, FiguresOfOneVariantShareOneDrawAndEachVariantHasItsOwn) {
  const Rig small = twoBoneRig(0.6f), long_ = twoBoneRig(0.9f);
  for (int i = 0; i < 3; ++i) figure(small, {i * 2.f, 0, 0});
  for (int i = 0; i < 2; ++i) figure(long_, {i * 2.f, 0, 4});
  const RenderQueue q = build();
  EXPECT_TRUE(q.batches().empty()) << "no bone drawn on its own";
  ASSERT_EQ(q.skinBatches().size(), 2u);
  uint32_t smallCount = 0, longCount = 0, texels = 0;
  // The order of the two batches is left open, so instances are counted by the skin their batch
  // points to.
  for (const SkinBatch& b : q.skinBatches()) {
    (b.skin == small.skin.get() ? smallCount : longCount) += b.instanceCount;
    texels += b.instanceCount * static_cast<uint32_t>(b.skin->texelsPerInstance());
  }
  EXPECT_EQ(smallCount, 3u);
  EXPECT_EQ(longCount, 2u);
  // Three small figures and two long ones have to fill the array exactly, with no gaps between
  // batches and no texels left over.
  EXPECT_EQ(q.skinTexels().size(), texels);
}

TEST_F(SkinBatchTest, EachFigureCarriesItsOwnBonesAndColoursAndATintStaysOnItsFigure) {
  const Rig rig = twoBoneRig();
  GameObject* a = figure(rig, {0, 0, 0});
  GameObject* b = figure(rig, {3, 0, 0});
  Transform* armA = a->transform().find("body/arm");
  ASSERT_NE(armA, nullptr);
  armA->setLocalRotation(glm::angleAxis(glm::radians(40.f), glm::vec3(0, 0, 1)));
  // A hit flash on figure b's slot 1, on every bone, as the game paints it.
  for (MeshRenderer* r : b->getComponentsInChildren<MeshRenderer>()) r->setTint(1, {1, 0, 0, 1});

  const RenderQueue q = build();
  ASSERT_EQ(q.skinBatches().size(), 1u);
  const SkinBatch& batch = q.skinBatches()[0];
  ASSERT_EQ(batch.instanceCount, 2u);
  const SkinnedMesh& s = *batch.skin;
  for (uint32_t i = 0; i < 2; ++i) {
    // The figures are expected in the order they were made: instance 0 is a, with the turned arm,
    // and instance 1 is b, with the tint.
    GameObject* root = i == 0 ? a : b;
    SCOPED_TRACE(i);
    const glm::vec4* inst = instance(q, batch, i);
    // A vertex of the arm lands where the arm's own transform puts it.
    const Transform* arm = root->transform().find("body/arm");
    // The mesh keeps its vertices in the arm's own space, so the same point can go through the
    // object's transform and through the matrix in the texels.
    const glm::vec3 tip = rig.bones[1].mesh->vertices()[0].position;
    const glm::vec3 expected = arm->localToWorldMatrix() * glm::vec4(tip, 1);
    const glm::vec3 skinned = boneMatrix(inst, 1) * glm::vec4(tip, 1);
    EXPECT_NEAR(glm::distance(skinned, expected), 0.f, 1e-5f);
    // The body rests at the figure's origin and is not moved, so its matrix carries the root's
    // position unchanged.
    EXPECT_EQ(glm::vec3(boneMatrix(inst, 0)[3]), root->transform().position());
    // A tint multiplies the material's colour and does not replace it: (1, 0.8, 0.6) times red
    // gives (1, 0, 0). The shared material stays as it was, which is why a keeps its colour.
    const glm::vec4 slot1 = i == 1 ? skin->color * glm::vec4(1, 0, 0, 1) : skin->color;
    EXPECT_EQ(colour(inst, s, 0, 0), cloth->color);
    EXPECT_EQ(colour(inst, s, 0, 1), slot1);
    EXPECT_EQ(colour(inst, s, 1, 1), slot1);
  }
}

TEST_F(SkinBatchTest, AHiddenBoneDrawsNothingAndATexturedOrSeeThroughOneDrawsOnItsOwn) {
  const Rig rig = twoBoneRig();
  GameObject* hidden = figure(rig, {0, 0, 0});
  GameObject* textured = figure(rig, {3, 0, 0});
  GameObject* glass = figure(rig, {6, 0, 0});
  hidden->transform().find("body/arm")->gameObject().setActive(false);
  auto picture = Material::create();
  // One white pixel would not change how the arm looks; having a texture at all is what takes it
  // out of the skin.
  picture->texture = Texture::fromImage({1, 1, {255, 255, 255, 255}});
  textured->transform()
      .find("body/arm")
      ->gameObject()
      .getComponent<MeshRenderer>()
      ->setMaterials({cloth, picture});
  auto seeThrough = Material::create({1, 1, 1, 0.5f});
  seeThrough->transparent = true;
  glass->transform()
      .find("body/arm")
      ->gameObject()
      .getComponent<MeshRenderer>()
      ->setMaterials({cloth, seeThrough});

  const RenderQueue q = build();
  ASSERT_EQ(q.skinBatches().size(), 1u);
  const SkinBatch& batch = q.skinBatches()[0];
  // Losing an arm does not take a figure out of the batch; its body is still drawn there.
  ASSERT_EQ(batch.instanceCount, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(boneMatrix(instance(q, batch, i), 0), glm::mat4(0.f)) << "the body is drawn in the skin";
    // A zero matrix brings all of the bone's vertices to one point, so its triangles cover no
    // pixels while the instance keeps its full size in the array.
    EXPECT_EQ(boneMatrix(instance(q, batch, i), 1), glm::mat4(0.f)) << "the arm is not";
  }
  // Three arms left the skin but two batches remain, because the hidden one is not drawn at all.
  ASSERT_EQ(q.batches().size(), 2u) << "the textured arm and the see-through one, each in its own batch";
  // Opaque batches come first and opaqueCount marks where they end, so index 0 is the textured arm
  // and index 1 the see-through one.
  EXPECT_EQ(q.opaqueCount(), 1u);
  EXPECT_EQ(q.batches()[0].material, picture.get());
  EXPECT_EQ(q.batches()[1].material, seeThrough.get());
}

TEST_F(SkinBatchTest, ACutOutIsDrawnWithTheOpaqueThingsNeverInASkin) {
  const Rig rig = twoBoneRig();
  GameObject* a = figure(rig, {0, 0, 0});
  figure(rig, {3, 0, 0});
  // Plain colour, but cut out: a skin cannot leave pixels out, so the arm draws on its own.
  auto lace = Material::create({1, 1, 1, 0.3f});
  // The cutoff alone makes the difference here: the material has no texture and is not marked
  // transparent, although its alpha is 0.3.
  lace->alphaCutoff = 0.5f;
  a->transform().find("body/arm")->gameObject().getComponent<MeshRenderer>()->setMaterials({cloth, lace});
  const RenderQueue q = build();
  ASSERT_EQ(q.skinBatches().size(), 1u);
  EXPECT_EQ(q.skinBatches()[0].instanceCount, 2u);
  ASSERT_EQ(q.batches().size(), 1u);
  EXPECT_EQ(q.opaqueCount(), 1u);
  EXPECT_EQ(q.batches()[0].material, lace.get());
}

TEST_F(SkinBatchTest, CopiesOfAStaticModelDrawEverySlotInOneCallEachWithItsOwnPlaceAndColours) {
  // Three stacked boxes, one for each slot, would take three draws for every copy without a skin.
  const auto crate = primitives::combine({{primitives::box(), glm::mat4(1), 0},
                                          {primitives::box(), glm::translate(glm::mat4(1), {0, 1, 0}), 1},
                                          {primitives::box(), glm::translate(glm::mat4(1), {0, 2, 0}), 2}});
  // This comes after the mesh is complete, since replacing a mesh's data ends its tie to a skin.
  drawSlotsTogether(crate);
  ASSERT_TRUE(crate->skin().skin);
  GameObject* yard = scenes().create("Yard");  // the copies are siblings
  std::vector<MeshRenderer*> copies;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = scenes().create("Crate", &yard->transform());
    go->transform().setPosition({i * 2.f, 0, 0});
    auto* r = go->addComponent<MeshRenderer>();
    r->setMesh(crate);
    // Copy 2 has a material of its own in slot 2. Plain colours travel with the instance, so this
    // must not split the batch.
    r->setMaterials({cloth, skin, i == 2 ? Material::create({0, 1, 0, 1}) : cloth});
    copies.push_back(r);
  }
  copies[1]->setTint(0, {1, 0, 0, 1});

  const RenderQueue q = build();
  EXPECT_TRUE(q.batches().empty());
  ASSERT_EQ(q.skinBatches().size(), 1u);
  const SkinBatch& batch = q.skinBatches()[0];
  ASSERT_EQ(batch.instanceCount, 4u);
  const SkinnedMesh& s = *batch.skin;
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const glm::vec4* inst = instance(q, batch, i);
    // The model has a single bone, so its matrix is simply the copy's own transform.
    EXPECT_EQ(boneMatrix(inst, 0), copies[i]->transform().localToWorldMatrix());
    // Only copy 1 is tinted, and only in slot 0: (0.2, 0.4, 0.8) times red leaves (0.2, 0, 0).
    EXPECT_EQ(colour(inst, s, 0, 0), i == 1 ? cloth->color * glm::vec4(1, 0, 0, 1) : cloth->color);
    EXPECT_EQ(colour(inst, s, 0, 1), skin->color);
    EXPECT_EQ(colour(inst, s, 0, 2), i == 2 ? glm::vec4(0, 1, 0, 1) : cloth->color);
  }
}

}  // namespace
}  // namespace mb
