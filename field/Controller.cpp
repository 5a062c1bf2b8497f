/*
 * Turns pointer events into unit carrying and hero shots. A press casts a ray at the units' layer
 * and hands the unit it hits a shared target transform; drags move that target over the floor, and
 * the release lets the unit go. The game state decides whether a press may lift or fire, and which
 * menu, bin or field display goes with it. References to the scene's objects are filled in lazily.
 */
#include "field/Controller.h"

#include "combat/Unit.h"
#include "field/FieldLinks.h"
#include "field/FieldManager.h"
#include "hero/Hero.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "screens/UIController.h"
#include "settings/VibrationManager.h"

void Controller::Awake() {
  instance = this;
  engine().input().addGameViewHandler(*this, *this);
}

void Controller::Start() { takeScene(); }

void Controller::OnDestroy() {
  engine().input().removeGameViewHandler(*this);
  // Another Controller may have taken the instance in its own Awake, so it is cleared only while
  // it still points here.
  if (instance.get() == this) instance.reset();
}

// Fills only the references still empty, so ones already set are kept. Presses and releases call
// it again for whatever was not there at Start.
void Controller::takeScene() {
  if (!gm) gm = FieldGame();
  if (!uiC) uiC = UIController::Instance;
  if (!mainCamera) mainCamera = mb::Camera::main();
}

uint32_t Controller::unitsMask() const {
  // A mask of 0 counts as not set and falls back to the game's units layer.
  return unitLayerMask ? unitLayerMask : GameLayers::Mask(GameLayers::Units);
}

uint32_t Controller::floorMask() const {
  return floorLayerMask ? floorLayerMask : GameLayers::Mask(GameLayers::Floor);
}

mb::Ray Controller::rayThrough(const mb::PointerData& data) const {
  if (mb::Camera* cam = mainCamera.get()) return cam->screenPointToRay(data.screenPosition);
  return data.worldRay;
}

Unit* Controller::unitUnder(const mb::Ray& r) {
  auto found = mb::Physics::of(engine()).raycast(r, mb::Physics::kInfinity, unitsMask());
  if (!found) return nullptr;
  hit = *found;
  return found->collider->gameObject().getComponentInParent<Unit>();
}

void Controller::pick(Unit& unit) {
  characterPickUp = &unit;
  // One target object is created on the first lift and reused; it starts at the unit's position,
  // before PickUp receives it.
  if (!targetMove) targetMove = &engine().scenes().create("TargetMove")->transform();
  targetMove->setPosition(unit.transform().position());
  unit.PickUp(*targetMove);
}

void Controller::heroFire(const mb::PointerData& data) {
  Hero* hero = Hero::instance.get();
  // The hero can claim the touch for itself, and then neither the hit effect nor the enemy check
  // runs.
  if (hero && hero->TakesTouch(data.screenPosition)) return;
  if (activateHitHero && HitHero) {
    HitHero->transform().setPosition(data.worldPosition);
    HitHero->Stop(true);
    HitHero->Play();
  }
  if (hero) hero->CheckEnemies(false);
}

void Controller::OnPointerDown(const mb::PointerData& data) {
  takeScene();
  GameManager_Game* game = gm.get();
  if (game && game->nukeTuto) return;
  ray = rayThrough(data);
  if (game && game->firstLaunch) engine().time().setTimeScale(1.f);
  const GameState state = FieldGameState();
  const bool inMenuTutorial = game && (game->Tuto || game->Tuto2Menu);
  // With merging allowed in the fight, a unit under the finger is lifted and the hero fires only
  // when the ray finds none. Without it, every press in the fight goes to the hero.
  if (canMergeInGame) {
    if (Unit* unit = unitUnder(ray)) {
      pick(*unit);
      if (state == GameState::INITIAL_STATE && !inMenuTutorial) {
        if (uiC) uiC->DisplayButtonMenu(false);
        if (game) game->DisplayBin(true);
      } else if (state == GameState::IN_GAME) {
        if (FieldManager* field = FieldManager::instance.get()) field->DisplayField(true, false);
      }
      return;
    }
    if (state == GameState::IN_GAME) heroFire(data);
    return;
  }
  if (state == GameState::IN_GAME) {
    heroFire(data);
    return;
  }
  // A press while a unit is already carried is ignored here, so the first one stays held.
  if (state != GameState::INITIAL_STATE || characterPickUp) return;
  if (Unit* unit = unitUnder(ray)) {
    pick(*unit);
    if (!inMenuTutorial) {
      if (uiC) uiC->DisplayButtonMenu(false);
      if (game) game->DisplayBin(true);
    }
  }
}

void Controller::OnDrag(const mb::PointerData& data) {
  if (!characterPickUp) return;
  ray = rayThrough(data);
  auto onFloor = mb::Physics::of(engine()).raycast(ray, mb::Physics::kInfinity, floorMask());
  if (!onFloor || !targetMove) return;
  hit = *onFloor;
  // Only x and z follow the floor point; y stays at the height the unit had when lifted.
  targetMove->setPosition({onFloor->point.x, targetMove->position().y, onFloor->point.z});
}

void Controller::OnPointerUp(const mb::PointerData&) {
  takeScene();
  if (Unit* unit = characterPickUp.get()) {
    // The drop moves, swaps, merges or sells: every case and coin it changes is saved as one.
    mb::PrefsBatch batch;
    unit->Release();
    characterPickUp.reset();
  }
  GameManager_Game* game = gm.get();
  const GameState state = FieldGameState();
  // Runs on every release, even when no unit was lifted.
  if (state == GameState::INITIAL_STATE && !(game && game->Tuto)) {
    if (uiC) uiC->DisplayButtonMenu(true);
    if (game) game->DisplayBin(false);
  } else if (state == GameState::IN_GAME) {
    if (FieldManager* field = FieldManager::instance.get()) field->DisplayField(false, false);
  }
}

void Controller::SpawnReloading() {
  VibrationManager::VibrateLight();
  if (Hero* hero = Hero::instance.get()) hero->ReloadSpawn();
}
