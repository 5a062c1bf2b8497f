#pragma once
// The object template of an enemy: the class of its kind on a root on the enemy layer with
// its collider, rigid body and navigation agent, a holder for its skin, a small life bar, hit
// flashes and an impostor plane (plain walkers only). It stands at the template's origin.
#include <string_view>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemySkin.h"
#include "platform/scene.h"

// The class an enemy template carries; its EnemyBehaviour::Type is authored apart from it.
enum class EnemyClass : int {
  Basic = 0,
  Cargo,
  Drone,
  Giant,
  Hydra,
  MiniBoss,
  Shield,
  Speedy,
  DoubleAgent,
  Helicopter,
  Tank,
};

struct EnemyData {
  EnemyBehaviour::Type type = EnemyBehaviour::Type::Normal;
  EnemyClass kind = EnemyClass::Basic;
  float lifePointMax = 10.f;
  int lifeLevelInit = 1;
  float coinValue = 1.f;  // coins at life level 1
  float bulk = 1.f;
  float pourcentActivateLife = 99.f;  // the bar comes with the first hit
  float agentSpeed = 3.f;  // metres per second on the navigation mesh
  bool BlockShoot = false;
  // Kind rules (each read only by its kind).
  float lifeShield = 30.f;       // the shield's life
  float maxSize = 2.2f;          // the giant's largest scale
  float lifeSizeFactor = 0.f;    // scale per life point; 0: full life at level 1 gives 1.5
  int minPassengers = 2;         // the transport's load
  int maxPassengers = 4;
  float passengerLife = 20.f;    // each passenger's life and coins at level 1
  float passengerCoins = 2.f;
  int divisionLevel = 0;         // the hydra body's place in its family
  float timerAttack = 12.f;      // a boss's countdown, seconds
};

using EnemyTemplate = mb::Prefab<EnemyData>;

// The class each type carries when a wave does not name one.
EnemyClass DefaultClassOf(EnemyBehaviour::Type type);
// "Enemy_Basic", ... "HelicopterBOSS", "TankBOSS"; false (and `out` unchanged) for another name.
bool enemyClassFromName(std::string_view name, EnemyClass& out);
std::string_view enemyClassName(EnemyClass kind);

// Builds the enemy as a child of `parent` (a root object without one).
mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyData& record,
                           mb::Transform* parent = nullptr);
EnemyTemplate MakeEnemyTemplate(EnemyData record);
// The registry's skin of each type: the default look of its kind.
EnemySkin DefaultSkinOf(EnemyBehaviour::Type type);
