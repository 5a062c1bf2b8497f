#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "combat/DroneScript.h"
#include "combat/Turrel.h"
#include "combat/Unit.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemiesSetup.h"
#include "enemies/EnemyTemplate.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// `n` enemies of the game's registry walking the road toward their target 40 ahead, rows of
// nine from `nearest` back: a third on their navigation agents, the rest on their straight
// approach (as impostors while far).
void placeEnemies(mb::Engine& engine, EnemiesManager& registry, int n, float nearest) {
  const float straightUntil = registry.distanceToStartNavMesh;
  EnemyData record;
  record.lifePointMax = 1.0e9f;  // nothing dies during the run
  const EnemyTemplate prefab = MakeEnemyTemplate(record);
  for (int i = 0; i < n; ++i) {
    const float z = nearest + 0.5f * static_cast<float>(i / 9);
    mb::GameObject* go = prefab.instantiate(engine.scenes(), {-4.f + static_cast<float>(i % 9), 0.f, z},
                                            glm::quat(1.f, 0.f, 0.f, 0.f));
    EnemyBehaviour* e = go->getComponent<EnemyBehaviour>();
    e->timerCheckMovement = 1.0e9f;  // crowding is not a death here
    registry.distanceToStartNavMesh = i % 3 == 0 ? 1000.f : straightUntil;
    e->Init(false);
  }
  registry.distanceToStartNavMesh = straightUntil;
}

// A full field: fifteen soldiers of every bought kind (models, aiming rigs, muzzles, bodies)
// on a 3 x 5 grid before the base, ready to fight; each fires on its own cadence at the enemy
// nearest the base within 14 m. `specialised`: each kind fights with its catalogue class (the
// sniper's piercing sphere casts and tracers, thrown grenades, rockets and twin tank shells,
// drones, the ray gun's beam, the flamethrower's three jets, the spy's turret); otherwise every
// one hits directly, with hit flashes and muzzle flashes.
void placeSoldiers(mb::Engine& engine, bool specialised) {
  struct Kind {
    UnitEnum kind;
    const char* unitClass;
  };
  // The plain field keeps the kinds it always had; the specialised one adds a drone operator,
  // the piercing sniper rank and the premium soldiers, one of each (the spy's turret too).
  const Kind plain[] = {
      {UnitEnum::Gun, "Unit_1"},          {UnitEnum::Rifle, "Unit_1"},   {UnitEnum::Gatling, "Unit_1"},
      {UnitEnum::Grenade, "Unit_1"},      {UnitEnum::Bazooka, "Unit_1"}, {UnitEnum::Sinper_Novice, "Unit_1"},
      {UnitEnum::FlameThrower, "Unit_1"}, {UnitEnum::RayGun, "Unit_1"},  {UnitEnum::Tank, "Unit_1"}};
  const Kind classes[] = {{UnitEnum::Gun, "Unit_1"},
                          {UnitEnum::Rifle, "Unit_1"},
                          {UnitEnum::Gatling, "Unit_1"},
                          {UnitEnum::Grenade, "Unit_Thrower"},
                          {UnitEnum::Bazooka, "Unit_Projectile"},
                          {UnitEnum::Sniper_Expert, "Unit_Sniper"},
                          {UnitEnum::DroneOperator_Confirmed, "Unit_DroneOperator"},
                          {UnitEnum::FlameThrower, "Unit_Flamethrower"},
                          {UnitEnum::Tank, "Unit_Projectile"},
                          {UnitEnum::RayGun, "Unit_Railgun"},
                          {UnitEnum::Spy, "Unit_Spy"}};
  const Kind* kinds = specialised ? classes : plain;
  const int kindCount = specialised ? static_cast<int>(std::size(classes)) : static_cast<int>(std::size(plain));
  for (int i = 0; i < 15; ++i) {
    const Kind& k = kinds[i % kindCount];
    UnitData d;
    d.unitEnum = k.kind;
    d.lvlUnit = 1 + i % 4;
    d.baseRange = 14.f;
    d.baseFireDelay = 0.4f + 0.1f * static_cast<float>(i % 4);
    d.baseDamage = 10.f;
    d.unitClass = k.unitClass;
    if (specialised) {
      d.special.ShootInLine = true;
      d.special.countDrones = 2;
      d.special.droneRange = 14.f;
    }
    mb::GameObject* go = BuildUnit(engine.scenes(), d);
    go->transform().setPosition(
        {-2.4f + 2.4f * static_cast<float>(i % 3), 0.f, 1.6f * static_cast<float>(i / 3)});
    Unit* unit = go->getComponent<Unit>();
    unit->firstShoot = false;
    unit->ReadyToFight();
  }
}

// Frames of 1/60 s with `state.range(0)` enemies walking: every enemy's logic, the navigation
// crowd and the physics step; with `soldiers`, the nearest rows start in range of a full field.
void RunFrames(benchmark::State& state, bool soldiers, bool specialised = true) {
  mb::log::setConsole(false);
  mb::Engine engine;
  GameLayers::Define();
  EnemiesManager* registry = CreateEnemiesManager(engine.scenes());
  engine.frame(kFrame);
  const int n = static_cast<int>(state.range(0));
  placeEnemies(engine, *registry, n, soldiers ? 12.f : 45.f);
  if (soldiers) placeSoldiers(engine, specialised);
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);  // agents have their paths, soldiers aim
  for (auto _ : state) engine.frame(kFrame);
  state.counters["walking"] = static_cast<double>(registry->listEnnemies.size());
  // The field's helpers in the air and on the ground at the end of the run.
  state.counters["drones"] = static_cast<double>(engine.scenes().findObjectsOfType<DroneScript>().size());
  state.counters["turrets"] = static_cast<double>(engine.scenes().findObjectsOfType<Turrel>().size());
  // Agents in the navigation crowd (it grows past its first room during the setup frames).
  const mb::Navigation* nav = mb::Navigation::find(engine);
  state.counters["on_crowd"] = nav ? nav->crowdSize() : 0;
  state.SetItemsProcessed(state.iterations() * n);
  // Time per enemy and frame: flat across the range when the frame grows linearly with the crowd.
  state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The walk alone.
void BM_EnemiesWalkFrame(benchmark::State& state) { RunFrames(state, false); }
// 2 s of frames: nobody reaches its target meanwhile, so the count holds.
BENCHMARK(BM_EnemiesWalkFrame)->RangeMultiplier(2)->Range(50, 800)->Iterations(120)->Unit(benchmark::kMillisecond);

// One frame of a fight, no rendering: the walk plus a full field of soldiers choosing targets,
// firing and hitting, and their animation, aiming, tweens and particles.
void BM_FightFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FightFrame)->Arg(300)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightFrame)->RangeMultiplier(2)->Range(50, 800)->Iterations(120)->Unit(benchmark::kMillisecond);

// The same fight with every soldier hitting directly (no projectiles, casts or drones).
void BM_FightFramePlain(benchmark::State& state) { RunFrames(state, true, false); }
BENCHMARK(BM_FightFramePlain)->Arg(300)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
