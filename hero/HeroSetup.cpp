/*
 * Assembles a playable hero from a HeroRecord. CreateHero builds the object, its model and its
 * weapon set-up, then hands over to DressHero, which copies the stats and upgrades and adds the
 * sound source, the magazine display and the reload hint. DressHero takes any Hero, so one built
 * elsewhere can be fitted out the same way. This has to be done before Hero::Init, which reads the
 * upgrade list, the starting stats and the display references set here. Saved levels are not
 * touched here; Hero::InitUpgrade loads them.
 */
#include "hero/HeroSetup.h"

#include "combat/SoldierRig.h"
#include "combat/Unit.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

constexpr glm::vec4 kHeroUniform{0.2f, 0.32f, 0.62f, 1.f};
constexpr glm::vec4 kCounterColor{1.f, 0.95f, 0.7f, 1.f};
constexpr glm::vec4 kReloadColor{1.f, 0.66f, 0.32f, 1.f};
constexpr glm::vec4 kCounterOutline{0.06f, 0.07f, 0.12f, 1.f};
constexpr glm::vec4 kCounterPlate{0.07f, 0.09f, 0.16f, 0.78f};

// The match is exact, including case, and out is left unchanged when no name fits.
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
  // Falling back to Rifle also means the hero reads and writes its upgrade levels under the Rifle
  // keys.
  mb::log::error("Unknown hero type \"" + name + "\", using Rifle");
  return Hero::TypeHero::Rifle;
}

// A readout of the magazine display: an icon on the left of the plate, its text beside it.
mb::Text* readout(mb::SceneManager& scenes, mb::GameObject& parent, const char* name, const char* sprite,
                  glm::vec4 color, mb::Ref<mb::Transform>* iconOut = nullptr) {
  // Icon and text share this row so that the caller can show or hide them together through the
  // text's parent.
  mb::GameObject* row = mb::ui::create(scenes, name, &parent);
  row->getComponent<mb::RectTransform>()->stretch();
  mb::GameObject* iconObject = mb::ui::create(scenes, "Icon", row);
  iconObject->getComponent<mb::RectTransform>()->anchorAt({0.f, 0.5f}).setSize({60, 60}).setPosition({18, 0});
  auto* icon = iconObject->addComponent<mb::UiImage>();
  icon->setSprite(sprite);
  icon->color = color;
  icon->preserveAspect = true;
  // The icon is only decoration and must not catch touches meant for what lies behind it.
  icon->setRaycastTarget(false);
  if (iconOut) *iconOut = &iconObject->transform();
  mb::GameObject* textObject = mb::ui::create(scenes, "Text", row);
  // The left inset of 86 is the icon's offset of 18, its width of 60 and a gap of 8; a change to
  // the icon's size or place needs a change here.
  textObject->getComponent<mb::RectTransform>()->stretch(86, 0, 14, 0);
  auto* text = textObject->addComponent<mb::Text>();
  text->fontSize = 56.f;
  text->minFontSize = 34.f;
  text->wrap = false;
  text->alignment = mb::TextAnchor::MiddleCenter;
  text->color = color;
  text->outlineColor = kCounterOutline;
  text->outlineWidth = 4.f;
  return text;
}

// The slot of a hero with no fight display around it (tools, tests): a canvas of its own
// with the slot on the left.
mb::GameObject* ownSlot(mb::SceneManager& scenes) {
  mb::GameObject* canvas = mb::ui::createCanvas(scenes, "HeroCounterCanvas");
  mb::GameObject* slot = mb::ui::create(scenes, "HeroMagazineSlot", canvas);
  slot->getComponent<mb::RectTransform>()->anchorAt({0.f, 0.5f}).setSize({240, 96}).setPosition({30, 112});
  return slot;
}

// The magazine counter and the reload countdown on a dark plate filling `slot`, so they
// read on every ground; hidden (scale zero) until the fight.
void buildMagazineDisplay(mb::SceneManager& scenes, Hero& hero, mb::GameObject& slot) {
  mb::GameObject* info = mb::ui::create(scenes, "InfoBullet", &slot);
  info->getComponent<mb::RectTransform>()->stretch();
  auto* plate = info->addComponent<mb::UiImage>();
  plate->setSprite("bar");
  plate->color = kCounterPlate;
  plate->setRaycastTarget(false);
  // Both readouts hang below this object, so the hero hides or grows the whole display by scaling
  // it. The zero scale itself is set in Hero::Init, not here.
  hero.infoBullet = info;
  hero.countBulletTEXT =
      readout(scenes, *info, "CountBullet", "crosshairs", kCounterColor, &hero.bulletImage);
  // The parent is the row made in readout. The two rows fill the same plate, and the hero keeps
  // one of them active at a time: Init starts with the counter, Reload and EndReload swap them.
  hero.countBulletOBJ = &hero.countBulletTEXT->transform().parent()->gameObject();
  hero.ReloadTEXT = readout(scenes, *info, "Reload", "hourglass", kReloadColor);
  hero.ReloadOBJ = &hero.ReloadTEXT->transform().parent()->gameObject();
}

}  // namespace

std::vector<Hero::UpgradeHero> HeroUpgrades(const HeroRecord& record) {
  std::vector<Hero::UpgradeHero> out;
  for (const HeroUpgradeRecord& u : record.upgradeList) {
    // Level and current values stay at 0 here; Hero::InitUpgrade works them out from the saved
    // level.
    Hero::UpgradeHero h;
    if (!upgradeFromName(u.type, h.type)) {
      mb::log::error("Unknown hero upgrade \"" + u.type + "\" is left out");
      // Only the unknown entry is dropped; the others keep their order. Repeated types pass
      // through and are rejected in Hero::InitUpgrade.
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

Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, mb::GameObject* magazineSlot) {
  HeroRecord record;
  loadHero(record);
  return CreateHero(scenes, parent, record, magazineSlot);
}

Hero* CreateHero(mb::SceneManager& scenes, mb::Transform* parent, const HeroRecord& record,
                 mb::GameObject* magazineSlot) {
  // The scope lasts until the return, so the whole build, DressHero included, happens inside it.
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Hero", parent);
  Hero* hero = root->addComponent<Hero>();
  mb::GameObject* model = scenes.create("Model", &root->transform());
  mb::GameObject* soldier =
      SoldierRig::build(scenes, SoldierWeapon::Minigun, 5, kHeroUniform, &model->transform());
  // The size is set on the soldier and not on Model, because Shoot scales Model for its kick. The
  // two multiply: with Model at 1, the peak is 1.3 x 1.2 = 1.56.
  soldier->transform().setLocalScale(glm::vec3(1.3f));
  hero->model3D.emplace_back(model);
  hero->ModelParent = model;
  ArmShooter(scenes, *hero, *model);
  // Runs after ArmShooter, so the record's range, fire rate and damage are written last.
  DressHero(scenes, *hero, record, magazineSlot);
  return hero;
}

// Meant to run once per hero: a second call would add another sound source and another magazine
// display.
void DressHero(mb::SceneManager& scenes, Hero& heroRef, const HeroRecord& record,
               mb::GameObject* magazineSlot) {
  Hero* hero = &heroRef;
  hero->typeHero = typeFromName(record.typeHero);
  // Starting and current values are set together, so the hero has usable stats even before Init
  // runs.
  hero->rangeInit = hero->currentRange = record.rangeInit;
  hero->fireRateInit = hero->currentFireRate = record.fireRateInit;
  hero->damageInit = hero->currentDamage = record.damageInit;
  hero->upgradeList = HeroUpgrades(record);
  hero->audioS = hero->gameObject().addComponent<mb::AudioSource>();
  hero->audioSources.emplace_back(hero->audioS);

  // Without a slot from the caller the display gets a canvas of its own.
  buildMagazineDisplay(scenes, *hero, magazineSlot ? *magazineSlot : *ownSlot(scenes));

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
  // Only a template is made here; Hero::ReloadSpawn creates a fresh hint from it each time.
  hero->effectReload = MakeEffectUPTemplate(hint);
}
