// The two bosses' objects: a gunship and a heavy tank, low-poly, with their rocket mounts,
// damage smoke and fire, collider and navigation agent.
#include <glm/gtc/matrix_transform.hpp>

#include "enemies/BossBehaviour.h"
#include "enemies/EnemyModel.h"
#include "flow/GameLayers.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace {

// Composes translate, yaw, pitch, roll, scale, so a vertex is scaled first along the primitive's
// own axes and moved last. A rod scaled {0.4, 2.6, 0.4} and pitched 90 degrees therefore gets its
// 2.6 along z.
glm::mat4 at(glm::vec3 p, glm::vec3 s, glm::vec3 eulerDeg = glm::vec3(0.f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p);
  if (eulerDeg.y != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.y), {0, 1, 0});
  if (eulerDeg.x != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
  if (eulerDeg.z != 0.f) m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(m, s);
}

// Boss colours through the enemy slots: Body the hull, Skin the trim, Dark, Accent glass/steel.
mb::MeshRenderer* part(mb::SceneManager& scenes, mb::Transform& parent, const char* name, glm::vec3 pos,
                       const std::vector<mb::MeshPart>& parts, glm::vec4 hull, glm::vec4 trim) {
  mb::GameObject* go = scenes.create(name, &parent);
  go->setLayer(GameLayers::Enemy);
  go->transform().setLocalPosition(pos);
  auto* r = go->addComponent<mb::MeshRenderer>();
  r->setMesh(mb::primitives::combine(parts, std::string("boss-") + name));
  r->setMaterials(EnemyModel::materials());
  // Only these two slots are tinted, so Dark and Accent parts show whatever
  // EnemyModel::materials() gives them.
  r->setTint(EnemyModel::Body, hull);
  r->setTint(EnemyModel::Skin, trim);
  return r;
}

// Makes a looping emitter that stays idle, because playOnAwake is off. BuildBoss files the
// returned system in a low or critical health list and does not start it.
mb::ParticleSystem* smoke(mb::SceneManager& scenes, mb::Transform& parent, glm::vec3 pos, glm::vec4 color, float rate,
                          glm::vec2 size) {
  mb::GameObject* go = scenes.create("DamageSmoke", &parent);
  go->transform().setLocalPosition(pos);
  // The -90 degree pitch turns the object's +z axis to the model's up.
  go->transform().setLocalRotation(mb::quatFromEuler({-90.f, 0.f, 0.f}));
  auto* ps = go->addComponent<mb::ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = true;
  ps->rateOverTime = rate;
  ps->shape = mb::ParticleSystem::Shape::Cone;
  ps->coneAngle = 15.f;
  ps->startSpeed = {1.f, 2.f};
  ps->startSize = size;
  ps->sizeAtEnd = 2.f;
  ps->startLifetime = {0.6f, 1.2f};
  ps->startColor = color;
  ps->look.texture = mb::EffectLook::softDot();
  return ps;
}

ParticleTemplate bigBlast() {
  ParticleLook look;
  look.color = {1.f, 0.62f, 0.2f, 1.f};
  look.colorAtEnd = {0.3f, 0.28f, 0.26f, 0.f};
  look.burst = 60;
  look.speed = {3.f, 8.f};
  look.size = {0.5f, 1.2f};
  look.lifetime = {0.4f, 1.f};
  look.radius = 1.f;
  look.ringSize = 4.f;
  // Twice the longest particle lifetime of 1, so a burst emitted at the start has faded out before
  // the object goes.
  look.destroyAfter = 2.f;
  return MakeParticleTemplate(look);
}

// The explosion settings travel inside the look. Those not set here, such as its lifetime and
// radius, keep the defaults of ProjectileLook.
ProjectileTemplate rocket() {
  ProjectileLook look;
  look.color = {0.85f, 0.2f, 0.15f, 1.f};
  look.size = 0.35f;
  look.trail = true;
  look.withSound = false;  // the rockets have no thrower to take a sound from
  look.electric = true;    // moved by the boss, never by itself
  look.rotator = false;
  look.explosion.color = {1.f, 0.6f, 0.2f, 1.f};
  look.explosion.burst = 40;
  look.explosion.speed = {3.f, 7.f};
  look.explosion.size = {0.4f, 0.9f};
  look.explosion.ringSize = 3.f;
  return MakeProjectileTemplate(look);
}

}  // namespace

// Puts the behaviour, collider, agent and audio on the root and hangs the visible model below it
// as Model3D, then ModelGO. Only EnemyClass::Tank gives the tank; every other kind builds the
// helicopter. The two branches add meshes, smoke and the animation component, and fill the mounts
// for the shared loop at the end.
mb::GameObject* BuildBoss(mb::SceneManager& scenes, const EnemyData& record, mb::Transform* parent) {
  mb::SceneManager::BuildScope scope(scenes);
  const bool tank = record.kind == EnemyClass::Tank;
  mb::GameObject* root = scenes.create(tank ? "TankBOSS" : "HelicopterBOSS", parent);
  root->setLayer(GameLayers::Enemy);
  // The casts give both arms of the conditional one type, since neither boss pointer converts to
  // the other. The shared fields are then set once through the base.
  BossBehaviour* boss = tank ? static_cast<BossBehaviour*>(root->addComponent<TankBOSS>())
                             : static_cast<BossBehaviour*>(root->addComponent<HelicopterBOSS>());
  boss->typeEnemy = EnemyBehaviour::Type::BOSS;
  boss->typeBoss = tank ? BossBehaviour::BossType::Tank : BossBehaviour::BossType::Helico;
  boss->HumanBehaviour = false;
  boss->lifePointMax = record.lifePointMax;
  boss->currentLifePoint = record.lifePointMax;
  // Rounds to the nearest whole coin, halves away from zero: 2.5 becomes 3, where a plain cast
  // would give 2.
  boss->amountGoldDead = static_cast<int>(std::lround(record.coinValue));
  boss->timerAttack = record.timerAttack;
  boss->RocketAttack = rocket();
  boss->poofParticules = bigBlast();

  // The lift goes on ModelGO and not on the root, so the root and its agent stay at ground level
  // while the helicopter's hull hangs 3.4 above.
  const float flight = tank ? 0.f : 3.4f;
  auto* capsule = root->addComponent<mb::CapsuleCollider>();
  capsule->setRadius(tank ? 1.5f : 1.4f);
  capsule->setHeight(tank ? 3.2f : 4.2f);
  // The centre is in the root's space, so it has to use the same lift as ModelGO; changing only
  // one would part the collider from the hull.
  capsule->setCenter({0.f, tank ? 1.f : flight, 0.f});
  boss->collider = capsule;
  // Both fields hold the one capsule, so there is no second collider to keep in step.
  boss->ColliderBoss = capsule;
  auto* agent = root->addComponent<mb::NavMeshAgent>();
  agent->speed = record.agentSpeed;
  agent->radius = 1.2f;
  boss->agent = agent;
  auto* audio = root->addComponent<mb::AudioSource>();
  boss->audioS = audio;

  // The behaviour gets this outer object and the animation component gets the inner ModelGO, whose
  // local height already carries the flight lift.
  mb::GameObject* model = scenes.create("Model3D", &root->transform());
  model->setLayer(GameLayers::Enemy);
  boss->model3D = model;
  mb::GameObject* modelGO = scenes.create("ModelGO", &model->transform());
  modelGO->transform().setLocalPosition({0.f, flight, 0.f});
  mb::Transform& m = modelGO->transform();

  namespace prim = mb::primitives;
  const auto box = prim::box();
  // Rod, ball and cone are 1 across, so the scale passed to at() is the finished size: a ball
  // scaled {1.7, 1.5, 3} is 1.7 wide, 1.5 high and 3 long.
  const auto rod = prim::cylinder(0.5f, 1.f, 10);
  const auto ball = prim::sphere(0.5f, 12, 8);
  const auto cone = prim::cone(0.5f, 1.f, 10);
  using EnemyModel::Accent, EnemyModel::Body, EnemyModel::Dark, EnemyModel::Skin;
  const glm::vec4 hull = tank ? glm::vec4(0.42f, 0.45f, 0.3f, 1.f) : glm::vec4(0.3f, 0.34f, 0.3f, 1.f);
  const glm::vec4 trim{0.75f, 0.22f, 0.16f, 1.f};  // the raiders' red

  std::vector<glm::vec3> mounts;
  if (!tank) {
    // The nose points along +z. The tail boom is 2.6 long around z -2.1, so it runs from -3.4 to
    // -0.8 and overlaps the body, which ends at -1.1.
    part(scenes, m, "Hull", {0.f, 0.f, 0.f},
         {{ball, at({0, 0, 0.4f}, {1.7f, 1.5f, 3.f}), Body},
          {ball, at({0, 0.15f, 1.55f}, {1.1f, 0.9f, 1.2f}), Accent},  // the canopy
          {rod, at({0, 0.2f, -2.1f}, {0.4f, 2.6f, 0.4f}, {90.f, 0.f, 0.f}), Body},
          {box, at({0, 0.75f, -3.3f}, {0.12f, 1.1f, 0.7f}), Skin},  // the fin
          {box, at({0, 0.78f, 0.3f}, {0.5f, 0.3f, 0.9f}), Dark},    // the engine
          {box, at({0, -0.2f, 0.3f}, {3.f, 0.12f, 0.6f}), Dark},    // the stub wings
          {box, at({-0.55f, -0.95f, 0.3f}, {0.1f, 0.1f, 2.6f}), Dark},
          {box, at({0.55f, -0.95f, 0.3f}, {0.1f, 0.1f, 2.6f}), Dark},
          {box, at({-0.55f, -0.75f, 0.3f}, {0.08f, 0.4f, 0.08f}), Dark},
          {box, at({0.55f, -0.75f, 0.3f}, {0.08f, 0.4f, 0.08f}), Dark},
          {box, at({0, 0.1f, 0.9f}, {1.72f, 0.18f, 0.3f}), Skin}},  // a red band
         hull, trim);
    // A separate object because it spins; blades merged into the hull mesh could not turn alone.
    mb::GameObject* rotor = scenes.create("Rotor", &m);
    rotor->transform().setLocalPosition({0.f, 1.f, 0.3f});
    auto* blades = rotor->addComponent<mb::MeshRenderer>();
    blades->setMesh(prim::combine({{box, at({0, 0, 0}, {6.4f, 0.05f, 0.3f}), Dark},
                                   {box, at({0, 0, 0}, {0.3f, 0.05f, 6.4f}), Dark},
                                   {rod, at({0, -0.1f, 0}, {0.3f, 0.3f, 0.3f}), Dark}},
                                  "boss-rotor"));
    blades->setMaterials(EnemyModel::materials());
    // Each loop is one full turn, so the restart lands on the starting pose without a jump, and
    // linear easing keeps the speed even across loops.
    mb::Engine::get()
        .tweens()
        .localRotate(rotor->transform(), {0.f, 360.f, 0.f}, 0.3f)
        .setRelative()
        .setEase(mb::Ease::Linear)
        .setLoops(-1, mb::LoopType::Restart);
    // Just below the stub wings, whose underside is at -0.26 and whose tips are at 1.5 either
    // side. The outer pair comes first, and the boss receives the mounts in this order.
    mounts = {{-1.35f, -0.35f, 0.5f}, {1.35f, -0.35f, 0.5f}, {-1.05f, -0.35f, 0.5f}, {1.05f, -0.35f, 0.5f}};
    auto* anim = root->addComponent<HelicopterAnimations>();
    anim->ModelGO = &m;
    anim->LowHealthParticles.emplace_back(smoke(scenes, m, {0.f, 0.9f, -0.2f}, {0.35f, 0.35f, 0.35f, 0.8f}, 12.f, {0.4f, 0.7f}));
    anim->CriticalHealthParticles.emplace_back(smoke(scenes, m, {0.f, 0.9f, 0.3f}, {1.f, 0.5f, 0.15f, 0.9f}, 20.f, {0.35f, 0.6f}));
    anim->CriticalHealthParticles.emplace_back(smoke(scenes, m, {0.f, 0.4f, -2.5f}, {0.15f, 0.15f, 0.15f, 0.85f}, 16.f, {0.5f, 0.9f}));
    // The cast is unchecked; it holds because this branch runs only when a HelicopterBOSS was
    // added above.
    static_cast<HelicopterBOSS*>(boss)->scriptAnimation = anim;
  } else {
    part(scenes, m, "Hull", {0.f, 0.f, 0.f},
         {{box, at({-1.1f, 0.45f, 0}, {0.7f, 0.8f, 4.4f}), Dark},  // the tracks
          {box, at({1.1f, 0.45f, 0}, {0.7f, 0.8f, 4.4f}), Dark},
          {box, at({0, 0.95f, 0}, {2.6f, 0.7f, 4.f}), Body},
          {box, at({0, 0.95f, 2.1f}, {2.4f, 0.5f, 0.4f}, {-30.f, 0.f, 0.f}), Body},  // the glacis
          {box, at({-1.1f, 0.95f, 0}, {0.75f, 0.12f, 4.5f}), Skin},  // red track guards
          {box, at({1.1f, 0.95f, 0}, {0.75f, 0.12f, 4.5f}), Skin}},
         hull, trim);
    mb::GameObject* turretGO = scenes.create("TurretGO", &m);
    // Height 1.3 is the top of the hull box, 0.95 plus half of 0.7, so the turret sits flush on
    // it. Being its own object, it can turn apart from the hull.
    turretGO->transform().setLocalPosition({0.f, 1.3f, -0.3f});
    part(scenes, turretGO->transform(), "Turret", {0.f, 0.f, 0.f},
         {{box, at({0, 0.35f, 0}, {1.8f, 0.7f, 2.f}), Body},
          {rod, at({0, 0.4f, 2.f}, {0.3f, 2.6f, 0.3f}, {90.f, 0.f, 0.f}), Dark},  // the gun
          {rod, at({0, 0.4f, 3.3f}, {0.42f, 0.4f, 0.42f}, {90.f, 0.f, 0.f}), Dark},
          {rod, at({0.4f, 0.8f, -0.3f}, {0.6f, 0.15f, 0.6f}), Dark},  // the hatch
          {box, at({-1.05f, 0.45f, 0.1f}, {0.35f, 0.45f, 1.2f}), Skin},  // rocket boxes
          {box, at({1.05f, 0.45f, 0.1f}, {0.35f, 0.45f, 1.2f}), Skin},
          {cone, at({0, 0.95f, -0.6f}, {0.08f, 0.8f, 0.08f}), Dark}},  // an aerial
         hull, trim);
    // Written in the turret's space, 0.1 ahead of the rocket boxes, whose front faces are at z
    // 0.7.
    mounts = {{-1.05f, 0.5f, 0.8f}, {1.05f, 0.5f, 0.8f}};
    auto* anim = root->addComponent<TankAnimations>();
    anim->ModelGO = &m;
    anim->TurretGO = &turretGO->transform();
    anim->LowHealthParticles.emplace_back(smoke(scenes, m, {0.6f, 1.4f, -1.6f}, {0.3f, 0.3f, 0.3f, 0.8f}, 12.f, {0.4f, 0.7f}));
    anim->CriticalHealthParticles.emplace_back(smoke(scenes, m, {-0.5f, 1.4f, -1.2f}, {1.f, 0.5f, 0.15f, 0.9f}, 22.f, {0.35f, 0.6f}));
    anim->CriticalHealthParticles.emplace_back(smoke(scenes, m, {0.f, 1.6f, 0.5f}, {0.15f, 0.15f, 0.15f, 0.85f}, 16.f, {0.5f, 1.f}));
    static_cast<TankBOSS*>(boss)->scriptAnimation = anim;
    // The mounts become children of ModelGO, so the turret's local position is added here: {1.05,
    // 0.5, 0.8} becomes {1.05, 1.8, 0.5}. Keep this offset equal to the position given to
    // TurretGO.
    for (glm::vec3& p : mounts) p += glm::vec3(0.f, 1.3f, -0.3f);  // on the turret's boxes
  }
  for (const glm::vec3& p : mounts) {
    mb::GameObject* mount = scenes.create("RocketMount", &m);
    mount->transform().setLocalPosition(p);
    boss->spawnRocketAttack.emplace_back(&mount->transform());
  }
  return root;
}
