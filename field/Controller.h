#pragma once
// The finger on the field: lifting, carrying and dropping units, and the hero's shot on a
// touch in the fight that lifts nothing.
#include <cstdint>

#include "platform/effects.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

class GameManager_Game;
class UIController;
class Unit;

class Controller : public mb::Component, public mb::GameViewPointerHandler {
 public:
  static inline mb::Ref<Controller> instance;

  mb::Ref<GameManager_Game> gm;
  mb::Ref<UIController> uiC;
  uint32_t unitLayerMask = 0;
  uint32_t floorLayerMask = 0;
  mb::Ref<mb::Camera> mainCamera;
  mb::RaycastHit hit;
  mb::Ray ray;
  mb::Ref<Unit> characterPickUp;
  mb::Ref<mb::Transform> targetMove;
  bool activateHitHero = false;
  mb::Ref<mb::ParticleSystem> HitHero;
  bool canMergeInGame = false;

  void OnPointerDown(const mb::PointerData& data) override;
  void OnDrag(const mb::PointerData& data) override;
  void OnPointerUp(const mb::PointerData& data) override;
  void SpawnReloading();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void takeScene();
  mb::Ray rayThrough(const mb::PointerData& data) const;
  // The unit under the ray on the units' layer, or null.
  Unit* unitUnder(const mb::Ray& r);
  void pick(Unit& unit);
  void heroFire(const mb::PointerData& data);
  uint32_t unitsMask() const;
  uint32_t floorMask() const;
};
