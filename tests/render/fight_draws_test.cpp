// The real game, drawn offscreen: a level-40 fight with fifteen soldiers and the menu before
// it draw their 3D scene in few calls, because figures of one rig variant, impostors of one
// life level and alike decor each share one; the whole frame keeps to a phone's budget.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "level40_game.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/skin.h"

namespace mb {
namespace {

class FightDraws : public test::Level40Game {
 protected:
  // What the screen's camera is given to draw this frame, batched as the renderer batches it.
  RenderQueue mainQueue() {
    SceneManager& scenes = session->engine().scenes();
    const Camera* cam = Camera::main();
    EXPECT_NE(cam, nullptr);
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : scenes.findObjectsOfType<MeshRenderer>())
      if (r->enabled() && r->mesh()) renderers.push_back(r);
    const glm::mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
    RenderQueue q;
    q.build(renderers, cam->transform().position(), cam->transform().forward(), nullptr, &vp);
    return q;
  }

  // Alike things share a batch: no two batches draw the same sub-mesh of the same mesh with
  // the same material, no figure's bone draws outside its skin, one batch per skin.
  static void expectAlikeThingsShareABatch(const RenderQueue& q) {
    std::set<std::tuple<const Mesh*, int, const Material*>> keys;
    for (const DrawBatch& b : q.batches()) {
      EXPECT_TRUE(keys.insert({b.mesh, b.subMesh, b.material}).second)
          << b.mesh->name() << " with " << b.material->name << " in two batches";
      EXPECT_FALSE(b.mesh->skin().skin) << b.mesh->name() << " is a figure's bone drawn on its own";
    }
    std::set<const SkinnedMesh*> skins;
    for (const SkinBatch& b : q.skinBatches())
      EXPECT_TRUE(skins.insert(b.skin).second) << "figures of one variant in two draws";
  }
};

TEST_F(FightDraws, ALevelFortyFightAndItsMenuDrawTheirSceneWithinBudget) {
  std::string buy15;
  for (int i = 0; i < 15; ++i) buy15 += "click buy\n";
  run("wait 3\n" + buy15 + "wait 0.5\n");
  {
    SCOPED_TRACE("menu");
    const FrameStats menu = session->renderer().lastFrameStats();
    EXPECT_GT(menu.sceneDrawCalls, 0);
    EXPECT_LE(menu.sceneDrawCalls, 20);
    EXPECT_LE(menu.drawCalls, 40) << "the whole frame: scene, effects and interface";
    EXPECT_EQ(session->state()["render"]["drawCalls"], menu.drawCalls) << "as the state report says";
    const RenderQueue q = mainQueue();
    expectAlikeThingsShareABatch(q);
    uint32_t figures = 0;
    for (const SkinBatch& b : q.skinBatches()) figures += b.instanceCount;
    EXPECT_GE(figures, 15u) << "the soldiers are drawn as skins";
  }

  run("click start\nwait 6\n");
  {
    SCOPED_TRACE("fight");
    const FrameStats fight = session->renderer().lastFrameStats();
    EXPECT_GT(fight.sceneDrawCalls, 0);
    EXPECT_LE(fight.sceneDrawCalls, 30);
    EXPECT_LE(fight.drawCalls, 60) << "the whole frame: scene, effects and interface";
    EXPECT_EQ(session->state()["render"]["drawCalls"], fight.drawCalls) << "as the state report says";
    const RenderQueue q = mainQueue();
    expectAlikeThingsShareABatch(q);
    uint32_t impostors = 0;
    for (size_t i = 0; i < q.batches().size(); ++i)
      if (q.batches()[i].material->name.rfind("enemy-impostor-", 0) == 0) {
        EXPECT_LT(i, q.opaqueCount()) << "impostors are cut-outs, drawn with the opaque things";
        impostors += q.batches()[i].instanceCount;
      }
    EXPECT_GT(impostors, 1u) << "the fight has far enemies drawn as pictures";
  }
}

}  // namespace
}  // namespace mb
