/*
 * Turns an enemy record into a complete object tree: behaviour, collider, body, navigation agent,
 * model holder, life bar, hit flashes and the extras its kind needs. BuildEnemy first sends the
 * boss kinds elsewhere, then adds the behaviour class, fills the fields shared by all walkers, and
 * last switches on the kind to fill that class's own. Templates wrap a record with this builder,
 * so hydras and transports can carry enemies that are built only later. The small helpers at the
 * top make the bars, bursts and coin signs, and the name and default tables map types and authored
 * names to classes and looks.
 */
#include "enemies/EnemyTemplate.h"

#include <array>
#include <cmath>

#include "data/AuthoredNames.h"
#include "enemies/BossBehaviour.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyKinds.h"
#include "flow/GameLayers.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace {

constexpr float kHeight = 1.3f;  // the raider's height at bulk 1

mb::MeshRenderer* box(mb::SceneManager& scenes, mb::Transform& parent, const char* name, glm::vec3 pos,
                      glm::vec3 size, glm::vec4 color, const char* material) {
  mb::GameObject* go = scenes.create(name, &parent);
  go->transform().setLocalPosition(pos);
  go->transform().setLocalScale(size);
  auto* r = go->addComponent<mb::MeshRenderer>();
  static const std::shared_ptr<mb::Mesh> unitBox = mb::primitives::box();  // every bar's, one batch
  r->setMesh(unitBox);
  auto mat = mb::Material::shared(color, material);
  // The flag is set on the shared material itself, so everything drawn with that material is unlit
  // too.
  mat->unlit = true;
  r->setMaterial(mat);
  return r;
}

ParticleTemplate poof() {
  ParticleLook look;
  look.color = {0.85f, 0.85f, 0.8f, 0.9f};
  look.colorAtEnd = {0.6f, 0.6f, 0.6f, 0.f};
  look.burst = 14;
  look.speed = {0.6f, 1.6f};
  look.size = {0.35f, 0.7f};
  look.lifetime = {0.3f, 0.6f};
  look.radius = 0.3f;
  look.destroyAfter = 1.f;
  return MakeParticleTemplate(look);
}

mb::ParticleSystem* burst(mb::SceneManager& scenes, mb::Transform& parent, const char* name, glm::vec3 at,
                          glm::vec4 color, int count, glm::vec2 speed, glm::vec2 size, float gravity) {
  mb::GameObject* go = scenes.create(name, &parent);
  go->transform().setLocalPosition(at);
  auto* ps = go->addComponent<mb::ParticleSystem>();
  // Nothing plays at creation: the burst waits until the behaviour that holds the returned pointer
  // plays it.
  ps->playOnAwake = false;
  ps->bursts = {{0.f, count}};
  ps->duration = 0.3f;
  ps->startSpeed = speed;
  ps->startSize = size;
  ps->startLifetime = {0.4f, 0.9f};
  ps->startColor = color;
  // The argument is a multiple of earth gravity: 1.5 for the coin blast becomes 14.7.
  ps->gravity = gravity * 9.8f;
  ps->look.texture = mb::EffectLook::softDot();
  return ps;
}

// The floating coin sign over the head: a coin and the coins paid.
void coinSign(mb::SceneManager& scenes, mb::Transform& root, float height, CoinSign& sign) {
  mb::GameObject* info = scenes.create("GoldInfo", &root);
  info->transform().setLocalPosition({0.f, height, 0.f});
  mb::GameObject* coin = scenes.create("Coin", &info->transform());
  coin->transform().setLocalPosition({-0.25f, 0.f, 0.f});
  auto* sprite = coin->addComponent<mb::SpriteRenderer>();
  sprite->size = glm::vec2(0.45f);
  sprite->setSprite("coin");
  // The kind's own parentGoldInfo and imageGold are references into this sign, so filling it here
  // fills them as well.
  sign.imageGold.emplace_back(sprite);
  mb::GameObject* text = scenes.create("Amount", &info->transform());
  // The coin, 0.45 wide around -0.25, ends at -0.025. The text starts at 0.05 and is anchored on
  // its left, so longer amounts grow away from the coin.
  text->transform().setLocalPosition({0.05f, 0.f, 0.f});
  auto* label = text->addComponent<mb::TextMesh>();
  label->characterSize = 0.42f;
  label->color = {1.f, 0.88f, 0.3f, 1.f};
  label->anchor = mb::TextAnchor::MiddleLeft;
  sign.label = label;
  sign.parentGoldInfo = &info->transform();
}

// A small bar: a dark back and a fill scaled along x from its left end; `forward` puts it in
// front of what it hangs on.
mb::Transform* lifeBarAt(mb::SceneManager& scenes, mb::Transform& parent, const char* name, glm::vec3 at,
                         glm::vec4 fill, const char* material, mb::Ref<mb::Transform>& fillOut, float forward = 0.f) {
  mb::GameObject* bar = scenes.create(name, &parent);
  bar->transform().setLocalPosition(at);
  // The back spans 0.03 to 0.01 behind `forward` and the fill 0 to 0.02 in front of it, so their
  // faces never share a plane and flicker.
  box(scenes, bar->transform(), "Back", {0.f, 0.f, forward - 0.02f}, {0.9f, 0.14f, 0.02f}, {0.1f, 0.1f, 0.1f, 1.f},
      "enemy-life-back");
  mb::GameObject* fillPivot = scenes.create("Fill", &bar->transform());
  // The pivot stands at the fill's left end and the box is centred 0.42 to its right, so scaling
  // the pivot in x shortens the bar from the right only. At x scale 0.5 the fill runs from -0.42
  // to 0 instead of to 0.42. The back is 0.9 wide against 0.84, which leaves a rim of 0.03 at each
  // end.
  fillPivot->transform().setLocalPosition({-0.42f, 0.f, forward});
  box(scenes, fillPivot->transform(), "FillBox", {0.42f, 0.f, 0.01f}, {0.84f, 0.09f, 0.02f}, fill, material);
  fillOut = &fillPivot->transform();
  // Bars start hidden; whoever shows life must activate them.
  bar->setActive(false);
  return &bar->transform();
}

// The class chosen here must match the unchecked static_casts in BuildEnemy's last switch: adding
// a kind means changing both.
EnemyBehaviour* addClass(mb::GameObject& root, const EnemyData& record) {
  switch (record.kind) {
    case EnemyClass::Cargo: return root.addComponent<Enemy_Cargo>();
    case EnemyClass::Drone: return root.addComponent<Enemy_Drone>();
    case EnemyClass::Giant: return root.addComponent<Enemy_Giant>();
    case EnemyClass::Hydra: return root.addComponent<Enemy_Hydra>();
    case EnemyClass::MiniBoss: return root.addComponent<Enemy_MiniBoss>();
    case EnemyClass::Shield: return root.addComponent<Enemy_Shield>();
    case EnemyClass::Speedy: return root.addComponent<Enemy_Speedy>();
    case EnemyClass::DoubleAgent:
      // The double agent class is only a marker beside a basic walker. The walker is what is
      // returned, which is why BuildEnemy can cast this kind to Enemy_Basic.
      root.addComponent<Enemy_DoubleAgent>();
      return root.addComponent<Enemy_Basic>();
    case EnemyClass::Basic:
    case EnemyClass::Helicopter:
    case EnemyClass::Tank: break;
  }
  return root.addComponent<Enemy_Basic>();
}

constexpr const auto& kClassNames = authored_names::kEnemyClasses;  // in the order of EnemyClass

}  // namespace

// Gives the class for a type when a record names none of its own. Hydra and Tank are never
// returned, so those kinds must be set explicitly.
EnemyClass DefaultClassOf(EnemyBehaviour::Type type) {
  using T = EnemyBehaviour::Type;
  switch (type) {
    case T::Big: return EnemyClass::Giant;
    case T::Speedy: return EnemyClass::Speedy;
    case T::Shield: return EnemyClass::Shield;
    case T::Cargot: return EnemyClass::Cargo;
    case T::BOSS: return EnemyClass::Helicopter;
    case T::Drone: return EnemyClass::Drone;
    case T::MiniBoss: return EnemyClass::MiniBoss;
    case T::UA: return EnemyClass::DoubleAgent;
    case T::Normal: break;
  }
  return EnemyClass::Basic;
}

// On an unknown name this returns false and leaves `out` as it was, so a caller can preset its
// fallback.
bool enemyClassFromName(std::string_view name, EnemyClass& out) {
  for (size_t i = 0; i < kClassNames.size(); ++i)
    if (kClassNames[i] == name) {
      // The position in the table is the enum value, so reordering either one alone would give
      // names the wrong class.
      out = static_cast<EnemyClass>(i);
      return true;
    }
  return false;
}

std::string_view enemyClassName(EnemyClass kind) {
  const auto i = static_cast<size_t>(kind);
  // A value beyond the table gets the first name rather than reading past the end.
  return i < kClassNames.size() ? kClassNames[i] : kClassNames[0];
}

// Each case changes only what differs from a default EnemySkin; no type sets darkColor, and Normal
// and BOSS change nothing. BuildEnemy takes its bulk from the record, not from here.
EnemySkin DefaultSkinOf(EnemyBehaviour::Type type) {
  using T = EnemyBehaviour::Type;
  EnemySkin skin;
  switch (type) {
    case T::Normal: break;
    case T::Big:
      skin.look = EnemyLook::Brute;
      skin.bulk = 1.25f;
      skin.skinColor = {0.5f, 0.62f, 0.4f, 1.f};
      break;
    case T::Speedy:
      skin.look = EnemyLook::Runner;
      skin.bulk = 0.85f;
      skin.skinColor = {0.66f, 0.78f, 0.46f, 1.f};
      break;
    case T::Shield: skin.look = EnemyLook::Shielded; break;
    case T::Cargot:
      skin.look = EnemyLook::Truck;
      skin.skinColor = {0.58f, 0.55f, 0.36f, 1.f};  // the canvas
      break;
    case T::Drone:
      skin.look = EnemyLook::Drone;
      skin.skinColor = {1.f, 0.3f, 0.2f, 1.f};  // the lamp
      break;
    case T::MiniBoss:
      skin.look = EnemyLook::Chief;
      skin.bulk = 1.3f;
      skin.skinColor = {0.45f, 0.58f, 0.36f, 1.f};
      break;
    case T::UA:
      skin.look = EnemyLook::Agent;
      skin.skinColor = {0.86f, 0.7f, 0.56f, 1.f};  // a human among raiders
      break;
    case T::BOSS: break;
  }
  return skin;
}

mb::GameObject* BuildEnemy(mb::SceneManager& scenes, const EnemyData& record, mb::Transform* parent) {
  // Bosses leave before anything is created, so the cases for these two kinds in the switches
  // below exist only to keep them complete.
  if (record.kind == EnemyClass::Helicopter || record.kind == EnemyClass::Tank)
    return BuildBoss(scenes, record, parent);
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Enemy", parent);
  root->setLayer(GameLayers::Enemy);
  EnemyBehaviour* enemy = addClass(*root, record);
  enemy->typeEnemy = record.type;
  enemy->lifePointMax = record.lifePointMax;
  enemy->currentLifePoint = record.lifePointMax;
  enemy->lifeLevelInit = record.lifeLevelInit;
  // Rounds to the nearest coin, halves away from zero: 2.5 pays 3.
  enemy->amountGoldDead = static_cast<int>(std::lround(record.coinValue));
  enemy->pourcentActivateLife = record.pourcentActivateLife;
  enemy->BlockShoot = record.BlockShoot;
  // A missing or negative bulk counts as 1; zero would flatten the model and give the capsule no
  // radius.
  const float bulk = record.bulk > 0.f ? record.bulk : 1.f;
  const bool truck = record.kind == EnemyClass::Cargo;
  const bool drone = record.kind == EnemyClass::Drone;
  enemy->HumanBehaviour = !truck && !drone;
  // The drone flies at this height; its collider and bar fly with it.
  constexpr float kHover = 1.7f;
  // The top of the figure, from which the bar and coin sign are hung. A raider gives 1.3, so its
  // bar is at 1.65 and its sign at 2.05; the drone gives 1.7 + 0.3 = 2.0, so 2.35 and 2.75.
  const float height = truck ? 1.6f : drone ? kHover + 0.3f : kHeight;

  // What shooters find on the enemy layer; the rigid body's shape when it is blown away.
  auto* capsule = root->addComponent<mb::CapsuleCollider>();
  // Bulk widens the capsule but does not raise it: at 1.25 the radius is 0.4375 and the height
  // still 1.3. For walkers and the truck the centre is half the height, which puts the foot of the
  // capsule on the ground.
  capsule->setRadius(truck ? 0.75f : drone ? 0.5f : 0.35f * bulk);
  capsule->setHeight(truck ? 1.6f : drone ? 1.f : kHeight);
  capsule->setCenter({0.f, truck ? 0.8f : drone ? kHover : kHeight / 2.f, 0.f});
  enemy->collider = capsule;
  auto* body = root->addComponent<mb::Rigidbody>();
  // While kinematic, the body follows its transform and ignores forces; anything that blows the
  // enemy away has to clear this first.
  body->setKinematic(true);
  body->setUseGravity(false);
  body->setMass(1.f);
  enemy->rigd = body;
  auto* agent = root->addComponent<mb::NavMeshAgent>();
  agent->speed = record.agentSpeed;
  agent->radius = truck ? 0.75f : 0.35f * bulk;
  // The agent starts switched off, so a freshly built enemy does not steer until its behaviour
  // enables it.
  agent->setEnabled(false);
  enemy->agent = agent;

  // An empty holder: no mesh is added to it here. Bars, signs and bursts hang on the root instead,
  // so scaling or swaying the model leaves them alone.
  mb::GameObject* model = scenes.create("Model3D", &root->transform());
  model->setLayer(GameLayers::Enemy);
  model->transform().setLocalScale(glm::vec3(bulk));  // brutes are bigger than their skin
  if (drone) model->transform().setLocalPosition({0.f, kHover, 0.f});
  enemy->model3D = model;
  // Only the hydra gets a look of its own here; other kinds keep the default of EnemyBehaviour.
  if (record.kind == EnemyClass::Hydra) enemy->ownLook = static_cast<int>(EnemyLook::Hydra);

  // A small bar over the head. The enemy faces the camera along its +z: the fill stands in
  // front of the back.
  enemy->lifeBar = lifeBarAt(scenes, root->transform(), "LifeBar", {0.f, height + 0.35f, 0.f},
                             {0.9f, 0.15f, 0.12f, 1.f}, "enemy-life-fill", enemy->lifeRemaning);

  // Hit flashes at chest height; one plays per unit hit.
  for (const glm::vec4& color : {glm::vec4(1.f, 0.85f, 0.4f, 1.f), glm::vec4(1.f, 0.5f, 0.3f, 1.f)}) {
    mb::GameObject* flash = scenes.create("HitFlash", &root->transform());
    flash->transform().setLocalPosition({0.f, drone ? kHover : 0.8f, 0.f});
    auto* ps = flash->addComponent<mb::ParticleSystem>();
    ps->playOnAwake = false;
    ps->bursts = {{0.f, 6}};
    ps->duration = 0.2f;
    ps->startSpeed = {1.f, 2.5f};
    ps->startSize = {0.08f, 0.18f};
    ps->startLifetime = {0.1f, 0.25f};
    ps->startColor = color;
    ps->look.texture = mb::EffectLook::softDot();
    ps->look.additive = true;
    enemy->hitParticules.emplace_back(ps);
  }
  enemy->poofParticules = poof();

  // The rule of each kind.
  const float signHeight = height + 0.75f;
  switch (record.kind) {
    case EnemyClass::Basic:
    case EnemyClass::DoubleAgent:
      coinSign(scenes, root->transform(), signHeight, static_cast<Enemy_Basic*>(enemy)->sign);
      break;
    case EnemyClass::Speedy: {
      auto* speedy = static_cast<Enemy_Speedy*>(enemy);
      coinSign(scenes, root->transform(), signHeight, speedy->sign);
      // The sway moves the model holder, not the root, so the collider and the agent keep to the
      // path.
      speedy->modeMove = &model->transform();
      break;
    }
    case EnemyClass::Drone:
      coinSign(scenes, root->transform(), signHeight, static_cast<Enemy_Drone*>(enemy)->sign);
      break;
    case EnemyClass::Shield: {
      auto* shield = static_cast<Enemy_Shield*>(enemy);
      coinSign(scenes, root->transform(), signHeight, shield->sign);
      shield->lifeShield = record.lifeShield;
      // Replaces the value copied from the record above, so it has to come after that copy.
      shield->BlockShoot = true;  // until the shield breaks
      // Built on the root, moved onto the shield at Init; steel blue, in front of the slab.
      mb::Ref<mb::Transform> fill;
      mb::Transform* bar = lifeBarAt(scenes, root->transform(), "LifeBarShield", {0.f, 0.f, 0.f},
                                     {0.45f, 0.75f, 1.f, 1.f}, "enemy-shield-fill", fill, 0.08f);
      shield->LifeBarShield = &bar->gameObject();
      // `fill` is a local that lifeBarAt wrote to; the shield keeps its own reference to the same
      // pivot.
      shield->reamingLifeSHield = fill;
      shield->shieldExplose = burst(scenes, root->transform(), "ShieldBreak", {0.f, 0.7f, 0.5f},
                                    {0.75f, 0.78f, 0.85f, 1.f}, 18, {2.f, 4.f}, {0.1f, 0.22f}, 1.f);
      break;
    }
    case EnemyClass::Giant: {
      auto* giant = static_cast<Enemy_Giant*>(enemy);
      giant->maxSize = record.maxSize;
      // By default a giant at full life of level 1 stands 1.5 times a raider's size.
      giant->lifeSizeFactor = record.lifeSizeFactor > 0.f ? record.lifeSizeFactor
                                                          : 1.5f / std::max(record.lifePointMax, 1.f);
      break;
    }
    case EnemyClass::Hydra: {
      auto* hydra = static_cast<Enemy_Hydra*>(enemy);
      hydra->divisionLevel = record.divisionLevel;
      // The child is a copy of the whole record, so it is a hydra as well, with undivided life and
      // coins. Making its template does not build it, otherwise each hydra would build another
      // without end.
      EnemyData child = record;
      child.divisionLevel = 0;  // set by the parent on each child it makes
      hydra->divisionSpawn = MakeEnemyTemplate(child);
      ParticleLook look;
      look.color = {0.55f, 0.85f, 0.35f, 0.9f};
      look.colorAtEnd = {0.3f, 0.55f, 0.2f, 0.f};
      look.burst = 16;
      look.speed = {0.8f, 2.f};
      look.size = {0.3f, 0.6f};
      look.lifetime = {0.3f, 0.6f};
      look.radius = 0.3f;
      look.destroyAfter = 1.f;
      hydra->puffEffect = MakeParticleTemplate(look);
      break;
    }
    case EnemyClass::MiniBoss:
      static_cast<Enemy_MiniBoss*>(enemy)->coinBlast =
          burst(scenes, root->transform(), "CoinBlast", {0.f, 1.2f, 0.f}, {1.f, 0.82f, 0.2f, 1.f}, 40, {3.f, 6.f},
                {0.12f, 0.24f}, 1.5f);
      break;
    case EnemyClass::Cargo: {
      auto* cargo = static_cast<Enemy_Cargo*>(enemy);
      // The limits are kept as floats because the behaviour holds them as a vec2: x the fewest, y
      // the most.
      cargo->randomCountSpawnEnemy = {static_cast<float>(record.minPassengers),
                                      static_cast<float>(record.maxPassengers)};
      for (EnemyBehaviour::Type passenger : {EnemyBehaviour::Type::Normal, EnemyBehaviour::Type::Speedy}) {
        // Passengers start from a blank record, not a copy of the truck's: only the life, coins
        // and speed set below come from it, and the rest stays at EnemyData's defaults.
        EnemyData p;
        p.type = passenger;
        p.kind = DefaultClassOf(passenger);
        p.lifePointMax = record.passengerLife;
        p.coinValue = record.passengerCoins;
        p.agentSpeed = record.agentSpeed;
        cargo->possibleSpawnEnemy.push_back(MakeEnemyTemplate(p));
      }
      cargo->dieEffect = burst(scenes, root->transform(), "Wreck", {0.f, 1.f, 0.f}, {1.f, 0.55f, 0.2f, 1.f}, 30,
                               {2.f, 5.f}, {0.25f, 0.5f}, 0.3f);
      break;
    }
    case EnemyClass::Helicopter:
    case EnemyClass::Tank: break;
  }

  // The impostor of the plain walker: an upright quad the registry's filmed picture is shown
  // on. Other kinds are always drawn in 3D.
  if (record.kind != EnemyClass::Basic || record.type != EnemyBehaviour::Type::Normal) return root;
  // Both kind and type must be plain to get this far: a double agent shares the walker's class but
  // returned above without a quad.
  mb::GameObject* plane = scenes.create("PlaneOpti", &root->transform());
  mb::GameObject* quad = scenes.create("Quad", &plane->transform());
  quad->transform().setLocalPosition({0.f, 0.f, 0.f});
  // The shared plane is 10 units wide, so this scale makes it 1.6 units at bulk 1 and 2 at bulk
  // 1.25. Slimmer figures keep the full 1.6.
  quad->transform().setLocalScale(glm::vec3(1.6f * std::max(bulk, 1.f) / 10.f));
  auto* quadRenderer = quad->addComponent<mb::MeshRenderer>();
  // One quad mesh for every enemy, so all impostors showing a level share a batch.
  static const std::shared_ptr<mb::Mesh> quadMesh = mb::primitives::plane(10.f);
  quadRenderer->setMesh(quadMesh);
  plane->transform().setLocalPosition({0.f, 0.75f, 0.f});
  // Enemies start out in 3D. The quad has no material yet either, so one must be set before the
  // plane is shown.
  plane->setActive(false);
  enemy->planeOpti = plane;
  return root;
}

// The lambda captures nothing, as the template carries the record and passes it back on each
// build. No parent is given, so the caller must place the new enemy itself.
EnemyTemplate MakeEnemyTemplate(EnemyData record) {
  return EnemyTemplate(record,
                       [](mb::SceneManager& scenes, const EnemyData& r) { return BuildEnemy(scenes, r); });
}
