/*
 * Assembles the fixed parts of the fight scene and wires them into one GameManager_Game. The base
 * comes first, because the hero and the explosion point are placed relative to its transform. The
 * controller is then added, filled from the tuning record, and given references to the markers,
 * the hero and the particle templates. The life display is built after the controller, since it
 * writes its references straight into it. When the fight display is absent, construction still
 * finishes and the fields that depend on it stay empty.
 */
#include "flow/GameSetup.h"

#include "data/GameTuning.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "hero/Hero.h"
#include "hero/HeroSetup.h"
#include "hero/HeroSwapSetup.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/FightHudSlots.h"
#include "screens/Gameplay_PANEL.h"

namespace {

using mb::GameObject;
using mb::SceneManager;

// Position and scale are local to the parent. The mesh and material arrive as shared pointers by
// value, so moving them here leaves the caller's own copy intact and several objects can share one
// mesh.
mb::MeshRenderer* place(SceneManager& s, const char* name, std::shared_ptr<mb::Mesh> mesh,
                        std::shared_ptr<mb::Material> material, glm::vec3 position, glm::vec3 scale,
                        mb::Transform* parent) {
  GameObject* go = s.create(name, parent);
  go->transform().setLocalPosition(position);
  go->transform().setLocalScale(scale);
  mb::MeshRenderer* r = go->addComponent<mb::MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setMaterials({std::move(material)});
  return r;
}

// The wall with towers across the road behind the field.
GameObject* buildBase(SceneManager& s) {
  namespace prim = mb::primitives;
  auto stone = mb::Material::shared({0.62f, 0.6f, 0.58f, 1.f}, "stone");
  auto roof = mb::Material::shared({0.7f, 0.28f, 0.22f, 1.f}, "roof");
  auto gate = mb::Material::shared({0.42f, 0.3f, 0.2f, 1.f}, "gate");
  GameObject* base = s.create("Base");
  // The children below are placed relative to this point, so the base can be moved by changing
  // this position alone. The wall, 1.2 deep, then has its front face at z = -5.2 + 0.6 = -4.6.
  base->transform().setPosition({0, 0, -5.2f});
  mb::Transform* b = &base->transform();
  // One unit box for every block, scaled by its object: the wall and its merlons then share
  // one mesh and one material, so they draw in one batch.
  const auto block = prim::box();
  mb::drawSlotsTogether(block);  // the gate's block too, whatever its colour
  place(s, "Wall", block, stone, {0, 0.9f, 0}, {12.f, 1.8f, 1.2f}, b);
  // The offset 0.62 is just past half the wall's depth of 1.2, so the 0.1 deep slab stands out
  // 0.07 from the wall's face and is not hidden inside it.
  place(s, "Gate", block, gate, {0, 0.7f, 0.62f}, {2.2f, 1.4f, 0.1f}, b);
  for (float x : {-6.5f, 6.5f}) {
    place(s, "Tower", prim::cylinder(1.f, 3.4f, 10), stone, {x, 1.7f, 0}, glm::vec3(1.f), b);
    // The roof's 4.2 is the tower's height of 3.4 plus half the cone's 1.6, which rests the cone
    // on the tower's top.
    place(s, "TowerRoof", prim::cone(1.3f, 1.6f, 10), roof, {x, 4.2f, 0}, glm::vec3(1.f), b);
  }
  // Gives six merlons at x = -5, -3, -1, 1, 3 and 5. Centred at 2.0 and 0.5 high, they start at
  // 1.75 and so sink slightly into the wall's top at 1.8, leaving no gap.
  for (int i = -5; i <= 5; i += 2)
    place(s, "Merlon", block, stone, {static_cast<float>(i), 2.0f, 0}, {0.7f, 0.5f, 1.2f}, b);
  return base;
}

// A red heart with the life count on a dark plate, in the fight display's life slot (a
// screen-space place clear of the field, readable over every world's ground). Hidden until
// the fight, like the game controller wants it.
void buildLifeDisplay(SceneManager& s, GameManager_Game& gm, GameObject* slot) {
  // Without a slot the controller's lifeObj, ImageLife and textLife stay empty, so code using them
  // has to test them first.
  if (!slot) {
    mb::log::error("No fight display to show the base's life in; the life is not shown");
    return;
  }
  GameObject* life = mb::ui::create(s, "Life", slot);
  life->getComponent<mb::RectTransform>()->stretch();
  mb::UiImage* plate = life->addComponent<mb::UiImage>();
  plate->setSprite("bar");
  plate->color = {0.07f, 0.09f, 0.16f, 0.78f};
  // The plate and the heart are display only, so they are taken out of pointer hit tests.
  plate->setRaycastTarget(false);
  GameObject* heart = mb::ui::create(s, "Heart", life);
  heart->getComponent<mb::RectTransform>()->anchorAt({0.f, 0.5f}).setSize({72, 72}).setPosition({18, 0});
  mb::UiImage* icon = heart->addComponent<mb::UiImage>();
  icon->setSprite("heart");
  icon->color = {0.96f, 0.26f, 0.3f, 1.f};
  icon->preserveAspect = true;
  icon->setRaycastTarget(false);
  GameObject* count = mb::ui::create(s, "LifeCount", life);
  count->getComponent<mb::RectTransform>()->stretch(100, 0, 18, 0);
  mb::Text* text = count->addComponent<mb::Text>();
  text->fontSize = 60.f;
  text->minFontSize = 36.f;
  text->wrap = false;
  text->alignment = mb::TextAnchor::MiddleCenter;
  text->color = {1.f, 1.f, 1.f, 1.f};
  text->outlineColor = {0.06f, 0.07f, 0.12f, 1.f};
  text->outlineWidth = 4.f;
  gm.lifeObj = &life->transform();
  gm.ImageLife = &heart->transform();
  gm.textLife = text;
}

}  // namespace

GameManager_Game* CreateGameController(SceneManager& s) {
  GameLayers::Define();
  const GameTuning tuning = LoadGameTuning();

  GameObject* base = buildBase(s);


  GameObject* endLine = s.create("PosEnd");
  // The line lies 0.7 in front of the wall's face at z = -4.6, so enemies reach their goal before
  // they touch the wall. Moving the base means moving this too, as it is not a child of the base.
  endLine->transform().setPosition({0, 0, -3.9f});
  GameObject* nukeFrom = s.create("PosLaunchNuke");
  nukeFrom->transform().setPosition({0, 0, 18.f});

  GameObject* go = s.create("GameManager");
  // Opened before the component is added and held until the function returns, so every field
  // assignment below happens inside the scope.
  SceneManager::BuildScope scope(s);
  GameManager_Game* gm = go->addComponent<GameManager_Game>();
  gm->InitLifeCount = tuning.InitLifeCount;
  gm->timerGameOver = tuning.timerGameOver;
  gm->timerSuccess = tuning.timerSuccess;
  gm->timerTransiCamFight = tuning.timerTransiCamFight;
  gm->killNeededForNukeStart = tuning.killNeededForNukeStart;
  gm->lvlTutoNuke = tuning.lvlTutoNuke;
  gm->lvlUnlockEndLess = tuning.lvlUnlockEndLess;
  gm->lvlUnlockUpgradeHero = tuning.lvlUnlockUpgradeHero;
  gm->lvlDisplayLock = tuning.lvlDisplayLock;
  // The controller starts with its own x1 and x2 entries. Without this the tuning's speeds would
  // be appended after them.
  gm->speedList.clear();
  for (const SpeedRecord& speed : tuning.speedList) gm->speedList.push_back({speed.nameSpeed, speed.valueSpeed});
  gm->layerFloor = GameLayers::Mask(GameLayers::Floor);
  gm->layerEnemy = GameLayers::Mask(GameLayers::Enemy);
  gm->layerTiles = GameLayers::Mask(GameLayers::Tiles);
  gm->layerBin = GameLayers::Mask(GameLayers::Bin);
  FightHudSlots* hud = s.findObjectOfType<FightHudSlots>(true);
  // The weapon wheel goes on the fight display, so it shows and hides with it.
  Gameplay_PANEL* fightDisplay = s.findObjectOfType<Gameplay_PANEL>(true);
  // Both display lookups can come back null, and null is then passed on for the magazine slot and
  // the wheel's parent.
  gm->hero = CreateHeroSwap(s, &base->transform(), hud ? hud->heroMagazine.get() : nullptr,
                            fightDisplay ? &fightDisplay->gameObject() : nullptr);
  if (Hero* hero = gm->hero.get()) {
    // A local height of 1.8 is the top of the wall, so the hero stands on it.
    hero->transform().setLocalPosition({0, 1.8f, 0.1f});
    hero->Upgrade_UIPanel = s.findObjectOfType<HeroUpgradeUI>(true);
  }
  gm->posEnd = &endLine->transform();
  ParticleLook coins;
  coins.color = {1.f, 0.84f, 0.22f, 1.f};
  coins.burst = 28;
  coins.speed = {2.f, 4.5f};
  coins.size = {0.15f, 0.3f};
  coins.gravity = 6.f;
  gm->sellUnitParticle = MakeParticleTemplate(coins);
  ParticleLook blast;
  blast.color = {1.f, 0.55f, 0.15f, 1.f};
  blast.colorAtEnd = {0.3f, 0.3f, 0.3f, 0.f};
  blast.burst = 90;
  blast.speed = {4.f, 11.f};
  blast.size = {0.6f, 1.4f};
  blast.lifetime = {0.6f, 1.4f};
  blast.gravity = 3.f;
  blast.radius = 0.8f;
  // Longer than the longest particle lifetime of 1.4 s, so the blast has faded to its transparent
  // end colour before its object goes.
  blast.destroyAfter = 2.f;
  gm->explosionGameOver = MakeParticleTemplate(blast);
  EffectUPLook price;
  price.color = {1.f, 0.85f, 0.2f, 1.f};
  price.characterSize = 1.f;
  gm->priceText = MakeEffectUPTemplate(price);
  gm->posLaunchNuke = &nukeFrom->transform();
  buildLifeDisplay(s, *gm, hud ? hud->life.get() : nullptr);
  // Where the base blows up when it falls: over the gate.
  GameObject* fallPoint = s.create("PosExplosionGameOver", &base->transform());
  fallPoint->transform().setLocalPosition({0.f, 2.3f, 0.6f});
  gm->posExplosionGameOver = &fallPoint->transform();
  return gm;
}
