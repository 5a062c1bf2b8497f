#include <set>

#include "combat/EffectUP.h"
#include "combat/SoldierModel.h"
#include "field/Tuto_Merge.h"
#include "field_fixture.h"

namespace fieldtest {
namespace {

class Presentation : public FieldTest {};

TEST_F(Presentation, EveryWeaponHasItsOwnSilhouetteAndLevelsGrow) {
  const SoldierWeapon weapons[] = {SoldierWeapon::Rifle,   SoldierWeapon::Sniper,       SoldierWeapon::Bazooka,
                                   SoldierWeapon::Grenade, SoldierWeapon::Minigun,      SoldierWeapon::Pistol,
                                   SoldierWeapon::Flamethrower, SoldierWeapon::RayGun, SoldierWeapon::Remote};
  std::set<std::pair<size_t, int>> looks;  // triangles, depth in millimetres
  for (SoldierWeapon w : weapons) {
    const auto level1 = SoldierModel::mesh(w, 1);
    const auto level3 = SoldierModel::mesh(w, 3);
    looks.insert({level1->triangleCount(), static_cast<int>(level1->bounds().size().z * 1000.f)});
    EXPECT_GT(level3->triangleCount(), level1->triangleCount()) << "pads, crest and bands";
    EXPECT_GT(level3->bounds().size().x, level1->bounds().size().x) << "a bulkier build";
    EXPECT_EQ(level1->subMeshCount(), static_cast<int>(SoldierModel::SlotCount));
  }
  EXPECT_EQ(looks.size(), std::size(weapons));
  EXPECT_NE(SoldierModel::rankColor(1), SoldierModel::rankColor(2));
  EXPECT_NE(SoldierModel::rankColor(2), SoldierModel::rankColor(3));
}

TEST_F(Presentation, AFloatingTextPopsRisesFadesAndGoes) {
  EffectUPLook look;
  look.rise = 2.f;
  look.duration = 1.f;
  mb::GameObject* go = MakeEffectUPTemplate(look).instantiate(scenes(), {0.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  mb::Ref<EffectUP> effect(go->getComponent<EffectUP>());
  effect->PlayEffect("+25");
  EXPECT_EQ(effect->textEffect->text, "+25");
  seconds(0.3);
  EXPECT_NEAR(go->transform().localScale().x, 1.f, 1e-3f);
  EXPECT_GT(go->transform().position().y, 1.5f);
  EXPECT_FLOAT_EQ(effect->textEffect->color.a, 1.f) << "fully visible in its first half";
  seconds(0.45);
  EXPECT_LT(effect->textEffect->color.a, 0.6f);
  seconds(0.4);
  EXPECT_FALSE(effect);
}

TEST_F(Presentation, TheMergeFingerSlidesAgainAndAgain) {
  auto* tuto = scenes().create("Tuto")->addComponent<Tuto_Merge>();
  mb::GameObject* finger = scenes().create("Finger", &tuto->transform());
  tuto->finger = &finger->transform();
  tuto->StartTutoMerge();
  seconds(0.5);
  EXPECT_LT(finger->transform().localPosition().x, -1.f);
  EXPECT_GT(finger->transform().localPosition().x, -2.f);
  seconds(0.55);
  EXPECT_GT(finger->transform().localPosition().x, -0.3f) << "back at the start for the next slide";
}

}  // namespace
}  // namespace fieldtest
