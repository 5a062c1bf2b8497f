/*
 * Checks the visible extras around the field: soldier meshes, floating effect text, a fake number
 * counter and a cursor that follows the pointer. The meshes are compared directly through
 * SoldierModel, while the other tests build small objects, let frames or seconds pass and read the
 * resulting text, transform or colour.
 */
#include <set>

#include "combat/EffectUP.h"
#include "combat/SoldierModel.h"
#include "field/FakeCounter.h"
#include "field/MouseController.h"
#include "field_fixture.h"

namespace fieldtest {
namespace {

class Presentation : public FieldTest {};

TEST_F(Presentation, EveryWeaponHasItsOwnSilhouetteAndLevelsGrow) {
  const SoldierWeapon weapons[] = {SoldierWeapon::Rifle,   SoldierWeapon::Sniper,       SoldierWeapon::Bazooka,
                                   SoldierWeapon::Grenade, SoldierWeapon::Minigun,      SoldierWeapon::Pistol,
                                   SoldierWeapon::Flamethrower, SoldierWeapon::RayGun, SoldierWeapon::Remote};
  // A set drops duplicates, so its size equals the number of weapons only if no two share both
  // triangle count and depth. Depth is cut to whole millimetres, so differences below that do not
  // count as a distinct look.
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
  // The effect destroys itself at the end, so it is held through a Ref that can be tested
  // afterwards.
  mb::Ref<EffectUP> effect(go->getComponent<EffectUP>());
  effect->PlayEffect("+25");
  EXPECT_EQ(effect->textEffect->text, "+25");
  // The waits add up to 0.3, 0.75 and 1.15 seconds against a duration of 1: already at full size,
  // then fading in the second half, then gone.
  seconds(0.3);
  EXPECT_NEAR(go->transform().localScale().x, 1.f, 1e-3f);
  EXPECT_GT(go->transform().position().y, 1.5f);
  EXPECT_FLOAT_EQ(effect->textEffect->color.a, 1.f) << "fully visible in its first half";
  seconds(0.45);
  EXPECT_LT(effect->textEffect->color.a, 0.6f);
  seconds(0.4);
  EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

TEST_F(Presentation, TheFakeCounterShowsAWholeNumberInItsRange) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  for (int i = 0; i < 5; ++i) {
    mb::GameObject* go = mb::ui::create(scenes(), "Counter", canvas);
    auto* text = go->addComponent<mb::Text>();
    auto* counter = go->addComponent<FakeCounter>();
    counter->Prefix = "在线人数：";
    counter->Suffix = "人";
    counter->RandomAmplitude = {1200.f, 1300.f};
    // The counter writes its text as frames run, so one must pass before the label is read.
    frames(1);
    const std::string shown = text->text;
    ASSERT_EQ(shown.rfind("在线人数：", 0), 0u) << shown;
    // Offsets are in bytes, and the prefix is multi-byte text, so its size() gives the right
    // start. Four characters are enough because the range holds only four-digit numbers; 1300
    // itself is excluded.
    const std::string number = shown.substr(std::string("在线人数：").size(), 4);
    EXPECT_GE(std::stoi(number), 1200);
    EXPECT_LT(std::stoi(number), 1300);
    EXPECT_EQ(shown.substr(shown.size() - std::string("人").size()), "人");
  }
}

TEST_F(Presentation, TheCursorFollowsThePointerOverTheCanvas) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes(), "Canvas");
  mb::GameObject* cursor = mb::ui::create(scenes(), "Cursor", canvas);
  auto* follow = scenes().create("Mouse")->addComponent<MouseController>();
  follow->mouse = cursor->getComponent<mb::RectTransform>();
  follow->canvas = canvas->getComponent<mb::Canvas>();
  engine.input().pointerDown({100.f, 200.f});
  frames(2);
  // A 540-pixel-wide screen shows the 1080-unit canvas at half scale.
  EXPECT_NEAR(follow->mouse->anchoredPosition().x, 200.f, 0.5f);
  // The pointer's y of 200 becomes 400 canvas units, negative because the pointer counts downwards
  // from the top while anchored positions grow upwards.
  EXPECT_NEAR(follow->mouse->anchoredPosition().y, -400.f, 0.5f);
}

}  // namespace
}  // namespace fieldtest
