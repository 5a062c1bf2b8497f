// The army's looks in the real game, drawn offscreen: fifteen soldiers of a level-40 fight all
// wearing the chosen hat cost only that hat's few batches more and keep the frame's budget,
// and after the win they dance under their hats. With MB_GALLERY_DIR set, the frames are kept
// there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "combat/Unit.h"
#include "combat/VictoryDances.h"
#include "level40_game.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "shop/HatModels.h"

namespace mb {
namespace {

class ArmyLooks : public test::Level40Game {
 protected:
  // The heads of the soldiers standing on the field (a tank has none).
  std::vector<Animator*> soldiers() {
    std::vector<Animator*> out;
    for (Unit* unit : session->engine().scenes().findObjectsOfType<Unit>())
      if (!unit->Dead && unit->tileOnIt)
        for (auto& a : unit->anim)
          if (a && a->bone("head")) out.push_back(a.get());
    return out;
  }
  void keep(const char* name) {
    const char* dir = std::getenv("MB_GALLERY_DIR");
    if (!dir || !*dir) return;
    std::string error;
    EXPECT_TRUE(session->screenshot(std::filesystem::path(dir) / name, error)) << error;
  }
};

TEST_F(ArmyLooks, FifteenSoldiersInOneHatCostThatHatsBatchesAndDanceUnderItAfterTheWin) {
  std::string buy15;
  for (int i = 0; i < 15; ++i) buy15 += "click buy\n";
  run("wait 3\n" + buy15 + "wait 0.5\nclick start\nwait 6\n");
  const FrameStats bare = session->renderer().lastFrameStats();
  const std::vector<Animator*> army = soldiers();
  ASSERT_GE(army.size(), 12u) << "a level-40 army of soldiers";

  const char* hat = "viking_helmet";
  int slots = 0;
  for (Animator* a : army) {
    GameObject* h = hat_models::Build(session->engine().scenes(), hat, a->bone("head"));
    ASSERT_TRUE(h);
    h->transform().setLocalPosition(hat_models::kOnHelmet);
    slots = h->getComponent<MeshRenderer>()->mesh()->subMeshCount();
  }
  run("wait 0.2\n");
  keep("game_fight_hats.png");
  const FrameStats dressed = session->renderer().lastFrameStats();
  // The wave moves on meanwhile, so the rest of the frame may differ by a call or two.
  EXPECT_LE(dressed.sceneDrawCalls, bare.sceneDrawCalls + slots + 2) << "one batch per material of the hat";
  EXPECT_LE(dressed.drawCalls, 60) << "the whole frame keeps to its budget";

  // The last enemy falls: the army starts the equipped dance (the plain cheer, owned from the
  // start) before the result screen comes up over it.
  const std::vector<Animator*> winners = soldiers();
  run("key M\nwait 0.7\n");
  keep("game_win_dances.png");
  run("wait 3\n");
  ASSERT_EQ(session->state()["state"], "LEVEL_SUCCESS");
  for (Animator* winner : winners) EXPECT_EQ(winner->currentState(), victory_dances::Triggers().front());
}

}  // namespace
}  // namespace mb
