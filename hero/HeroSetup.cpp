#include "hero/HeroSetup.h"

#include "combat/SoldierRig.h"
#include "combat/Unit.h"
#include "platform/effects.h"
#include "platform/log.h"

namespace {

constexpr glm::vec4 kHeroUniform{0.2f, 0.32f, 0.62f, 1.f};
constexpr glm::vec4 kCounterColor{1.f, 0.93f, 0.55f, 1.f};

bool upgradeFromName(const std::string& name, Hero::typeUpgrade& out) {
  for (Hero::typeUpgrade t :
       {Hero::typeUpgrade::Damage, Hero::typeUpgrade::Bullet, Hero::typeUpgrade::Reload})
    if (Hero::TypeUpgradeName(t) == name) {
      out = t;
      return true;
    }
  return false;
}

Hero::TypeHero typeFromName(const std::string& name) {
  for (Hero::TypeHero t : {Hero::TypeHero::Rifle, Hero::TypeHero::Electric, Hero::TypeHero::Test})
    if (Hero::TypeHeroName(t) == name) return t;
  mb::log::error("Unknown hero type \"" + name + "\", using Rifle");
  return Hero::TypeHero::Rifle;
}

mb::TextMesh* label(mb::SceneManager& scenes, mb::GameObject& parent, const char* name, float size) {
  mb::GameObject* go = scenes.create(name, &parent.transform());
  auto* text = go->addComponent<mb::TextMesh>();
  text->characterSize = size;
  text->color = kCounterColor;
  text->anchor = mb::TextAnchor::MiddleLeft;
  return text;
}

}  // namespace

std::vector<Hero::UpgradeHero> HeroUpgrades(const HeroRecord& record) {
  std::vector<Hero::UpgradeHero> out;
  for (const HeroUpgradeRecord& u : record.upgradeList) {
    Hero::UpgradeHero h;
    if (!upgradeFromName(u.type, h.type)) {
      mb::log::error("Unknown hero upgrade \"" + u.type + "\" is left out");
      continue;
    }
    h.lvlUpgradeMAX = u.lvlUpgradeMAX;
    h.valueInitUpgrade = u.valueInitUpgrade;
    h.valueToAddLvlUP = u.valueToAddLvlUP;
    h.priceUpgrade = u.priceUpgrade;
    out.push_back(h);
  }
  return out;
}

Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent) {
  HeroRecord record;
  loadHero(record);
  return CreateHero(scenes, parent, record);
}

Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Hero", parent);
  Hero* hero = root->addComponent<Hero>();
  hero->typeHero = typeFromName(record.typeHero);
  hero->rangeInit = hero->currentRange = record.rangeInit;
  hero->fireRateInit = hero->currentFireRate = record.fireRateInit;
  hero->damageInit = hero->currentDamage = record.damageInit;
  hero->upgradeList = HeroUpgrades(record);

  mb::GameObject* model = scenes.create("Model", &root->transform());
  mb::GameObject* soldier =
      SoldierRig::build(scenes, SoldierWeapon::Minigun, 5, kHeroUniform, &model->transform());
  soldier->transform().setLocalScale(glm::vec3(1.3f));
  hero->model3D.emplace_back(model);
  hero->ModelParent = model;
  ArmShooter(scenes, *hero, *model);
  hero->audioS = root->addComponent<mb::AudioSource>();
  hero->audioSources.emplace_back(hero->audioS);

  // The magazine counter floats beside the hero, readable from the fight camera.
  mb::GameObject* info = scenes.create("InfoBullet", &root->transform());
  info->transform().setLocalPosition({1.1f, 2.4f, 0.f});
  hero->infoBullet = info;
  mb::GameObject* count = scenes.create("CountBullet", &info->transform());
  hero->countBulletOBJ = count;
  mb::GameObject* icon = scenes.create("BulletIcon", &count->transform());
  auto* sprite = icon->addComponent<mb::SpriteRenderer>();
  sprite->size = {0.55f, 0.55f};
  sprite->color = kCounterColor;
  sprite->setSprite("crosshairs");
  hero->bulletImage = &icon->transform();
  mb::TextMesh* countText = label(scenes, *count, "Text", 0.55f);
  countText->transform().setLocalPosition({0.4f, 0.f, 0.f});
  hero->countBulletTEXT = countText;
  mb::GameObject* reload = scenes.create("Reload", &info->transform());
  hero->ReloadOBJ = reload;
  mb::GameObject* clock = scenes.create("ReloadIcon", &reload->transform());
  auto* hourglass = clock->addComponent<mb::SpriteRenderer>();
  hourglass->size = {0.5f, 0.5f};
  hourglass->color = {1.f, 0.6f, 0.3f, 1.f};
  hourglass->setSprite("hourglass");
  mb::TextMesh* reloadText = label(scenes, *reload, "Text", 0.55f);
  reloadText->transform().setLocalPosition({0.4f, 0.f, 0.f});
  reloadText->color = {1.f, 0.6f, 0.3f, 1.f};
  hero->ReloadTEXT = reloadText;

  EffectUPLook hint;
  hint.text = "换弹中！";
  hint.sprite = "hourglass";
  hint.color = {1.f, 0.45f, 0.3f, 1.f};
  hint.characterSize = 0.6f;
  hint.MoveY = 0.8f;
  hint.MoveYBis = 1.4f;
  hint.timeMoveY = 0.25f;
  hint.timeMoveYBis = 0.6f;
  hint.rotRandom = {-15.f, 15.f};
  hint.posX = {-0.3f, 0.3f};
  hint.directionRandX = {-0.4f, 0.4f};
  hero->effectReload = MakeEffectUPTemplate(hint);
  return hero;
}
