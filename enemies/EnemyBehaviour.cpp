/*
 * Carries one enemy from Init to its removal as a small state machine. Init registers it, puts on
 * the skin, scales life and coins by life level and starts the walk; Update moves it by hand until
 * it is near enough for the navigation agent, then calls Attack on arrival. The GetHit family
 * stores what kind of hit it was and passes the damage to EditLife, which ends in Die, directly or
 * through Explose. Both Attack and Die take the enemy out of the registry, and current_State keeps
 * a death from being counted twice.
 */
#include "enemies/EnemyBehaviour.h"

#include <array>
#include <cmath>

#include "combat/Unit.h"
#include "data/AuthoredNames.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemiesManager.h"
#include "enemies/SkinEnemy.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "settings/SoundManager.h"

namespace {

constexpr const auto& kTypeNames = authored_names::kEnemyTypes;  // in the order of Type

// Falls back when the vector is too short to have a direction; dividing by a length near zero
// would put NaN or huge values into the heading.
glm::vec3 unitOr(glm::vec3 v, glm::vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

}  // namespace

float UnitDamage(const Unit& unit) { return unit.damageUnit; }

// The order matters: the skin must be on before SetStadeLife, which tints it, and the walk starts
// last. A BOSS skips the skin, the level scaling and the hand-driven approach, so it keeps its
// authored life and its agent from the start.
void EnemyBehaviour::Init(bool activateLife) {
  lifeOn = activateLife;
  gm = GameManager_Game::Get();
  enemyM = EnemiesManager::instance;
  if (EnemiesManager* registry = enemyM.get()) registry->Register(*this);
  if (typeEnemy != Type::BOSS) {
    SetWorldSkin();
    SetStadeLife();
    rigd = gameObject().getComponent<mb::Rigidbody>();
    if (mb::Rigidbody* body = rigd.get()) {
      body->setKinematic(true);
      body->setUseGravity(false);
    }
    visible = false;
    // Off during the straight approach, when Update writes the position itself; Update enables it
    // once the enemy is close enough.
    if (mb::NavMeshAgent* a = agent.get()) a->setEnabled(false);
    glm::vec3 p = transform().position();
    // StartRun uses the height as the vertical part of the heading, so zero here keeps the
    // approach level.
    p.y = 0.f;
    transform().setPosition(p);
    if (const EnemiesManager* registry = enemyM.get()) {
      distanceToStopOpti = registry->distanceStopOpti;
      distanceToStartNavMesh = registry->distanceToStartNavMesh;
      if (registry->Opti) SetOpti(true);
    }
  }
  // Read only after SetStadeLife has multiplied the maximum: an authored 10 at life level 3 starts
  // with 30.
  currentLifePoint = lifePointMax;
  StartRun();
}

void EnemyBehaviour::LevelUp() { lifeLevelInit += 1; }

void EnemyBehaviour::SetWorldSkin() {
  mb::GameObject* holder = model3D.get();
  if (!holder) return;
  mb::SceneManager& scenes = gameObject().scenes();
  // Walks a copy of the child list, so destroying children cannot disturb the loop.
  for (mb::Transform* child : std::vector<mb::Transform*>(holder->transform().children()))
    scenes.destroy(&child->gameObject());
  const EnemiesManager* registry = enemyM.get();
  if (!registry) return;
  const GameManager_Game* game = gm.get();
  const SkinEnemyTemplate* skin =
      game && game->endless ? registry->GetSkinEndless(typeEnemy) : registry->GetSkin(typeEnemy);
  if (!skin) return;
  mb::Transform& at = holder->transform();
  mb::GameObject* made = nullptr;
  if (ownLook >= 0) {
    // Works on a copy of the record, so the figure changes for this enemy only while the colours
    // of its type stay.
    EnemySkin look = skin->record;
    look.look = static_cast<EnemyLook>(ownLook);
    made = BuildSkinEnemy(scenes, look);
    if (made) made->transform().setParent(&at, false);
  } else {
    made = skin->instantiate(scenes, at.position(), at.rotation(), &at);
  }
  if (!made) return;
  // Both ways of building end here, so the skin sits exactly on the holder whatever pose it was
  // made with.
  made->transform().setLocalPosition(glm::vec3(0.f));
  made->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  made->transform().setLocalScale(glm::vec3(1.f));
  skinScript = made->getComponent<SkinEnemy>();
  if (SkinEnemy* s = skinScript.get()) {
    // The renderer list is always replaced, while the plain renderer and the animator keep their
    // earlier values when the skin brings none.
    skinnedModelRenderer = s->skinnedLMeshRenderer;
    if (s->meshRenderer) modelRenderer = s->meshRenderer;
    if (s->animSkin) anim = s->animSkin;
  }
}

// Multiplies the authored values in place, so it must run once per enemy: at level 2 a second call
// would turn 10 into 40 instead of 20.
void EnemyBehaviour::SetStadeLife() {
  const int level = lifeLevelInit;
  amountGoldDead *= level;
  lifePointMax *= static_cast<float>(level);
  InitLifePoint();
  if (const EnemiesManager* registry = enemyM.get()) ChangeMatSkin(registry->GetMaterialLife(level));
}

void EnemyBehaviour::InitLifePoint() {
  DisplayLifePoint(false);
  if (!lifeOn) return;
  clampScaleLife = 1.f;
  if (mb::Transform* fill = lifeRemaning.get()) fill->setLocalScale(glm::vec3(1.f));
  // Exactly 100 shows the bar from the start; with a lower value it stays hidden until EditLife
  // finds life at or under that percentage.
  if (pourcentActivateLife == 100.f) DisplayLifePoint(true);
}

void EnemyBehaviour::ChangeMatSkin(glm::vec4 mat) {
  const SkinEnemy* skin = skinScript.get();
  // Without a skin script only slot 0 is painted. The life-level colour and the corpse colour both
  // go through here, so they cover the same slots.
  const std::vector<int> slots = skin ? skin->indexSkinColor : std::vector<int>{0};
  auto paint = [&](mb::MeshRenderer* r) {
    if (!r) return;
    for (int slot : slots) r->setTint(slot, mat);
  };
  if (HumanBehaviour) {
    for (const mb::Ref<mb::MeshRenderer>& r : skinnedModelRenderer) paint(r.get());
  } else {
    paint(modelRenderer.get());
  }
}

void EnemyBehaviour::SetOpti(bool opti) {
  mb::GameObject* plane = planeOpti.get();
  // Returning before isOpti is written keeps it false for an enemy without a plane, so Update
  // never tries to swap it.
  if (!plane) return;
  isOpti = opti;
  if (opti) {
    if (const EnemiesManager* registry = enemyM.get())
      if (auto* renderer = plane->getComponentInChildren<mb::MeshRenderer>(true))
        if (auto mat = registry->getMatOpti(typeEnemy, lifeLevelInit)) renderer->setMaterial(mat);
    FaceImpostorToCamera();
  }
  plane->setActive(opti);
  if (mb::GameObject* model = model3D.get()) model->setActive(!opti);
  // The model was inactive while the plane stood in for it, so the walk is requested again once it
  // is back.
  if (!opti && current_State == State::WALK)
    if (mb::Animator* a = anim.get()) a->setBool("Run", true);
}

void EnemyBehaviour::FaceImpostorToCamera() {
  mb::GameObject* plane = planeOpti.get();
  const mb::Camera* cam = mb::Camera::main();
  if (!plane || !cam) return;
  // The plane's face (its +y) turned toward the camera, upright.
  const glm::quat look = cam->transform().rotation();
  plane->transform().setRotation(look * mb::quatFromEuler({-90.f, 0.f, 0.f}));
}

void EnemyBehaviour::StartRun() {
  // Starting point for the progress check in Update, which compares later positions with this one.
  posPreviousMove = transform().position();
  previousTimeCheckMove = engine().time().time();
  if (mb::Animator* a = anim.get()) a->setBool("Run", true);
  const glm::vec3 p = transform().position();
  const GameManager_Game* game = gm.get();
  // Without a game manager the enemy heads 40 units straight down -z, at ground height.
  posToGoFinal = game ? game->GetPositionEnemyToGo(p) : glm::vec3(p.x, 0.f, p.z - 40.f);
  directionToGo = unitOr(glm::vec3(posToGoFinal.x - p.x, p.y, posToGoFinal.z - p.z), {0.f, 0.f, -1.f});
  transform().lookAt(p + directionToGo);
  if (typeEnemy == Type::BOSS) CheckDistanceToArrived();
  // Runs while the state is not yet WALK, so an override must not test for WALK at once;
  // Enemy_Speedy tests it when its first sway ends.
  SpecialBehaviourMovement();
  current_State = State::WALK;
}

// Gives the agent a nearer point on the line to the final target by halving the distance until it
// is 45 or less: a target 100 units away becomes 50, then 25.
void EnemyBehaviour::CheckDistanceToArrived() {
  const glm::vec3 p = transform().position();
  glm::vec3 t = posToGoFinal;
  while (glm::distance(t, p) > 45.f) t = (t + p) * 0.5f;
  posToGoTMP = t;
  transform().lookAt(p + unitOr(glm::vec3(t.x - p.x, p.y, t.z - p.z), {0.f, 0.f, -1.f}));
  if (mb::NavMeshAgent* a = agent.get()) a->setDestination(t);
}

void EnemyBehaviour::Update() {
  if (current_State == State::DEAD) {
    // Checked all the while the body lies: it falls backward, and a blast can throw it onto
    // the field late.
    if (!leavingField_ && BodyOnTheField()) LeaveTheField();
    return;
  }
  if (current_State != State::WALK) return;
  const double now = engine().time().time();
  glm::vec3 p = transform().position();
  // Enemies advance toward -z, so z must have dropped since the last check. Going from 30 to 24 in
  // the two seconds passes; still being at 30 counts as stuck. That death goes through Die, so it
  // pays coins and frees the wave from waiting for it.
  if (now - previousTimeCheckMove > static_cast<double>(timerCheckMovement)) {
    if (p.z < posPreviousMove.z) {
      previousTimeCheckMove = now;
      posPreviousMove = p;
    } else {
      Die(false);  // stuck: it has not come any nearer since the last check
      return;
    }
  }
  if (!visible) {
    // Borrowing the enemy's own x leaves sideways offset out: from (5, 0, 30) to a target at the
    // origin this gives 30, not 30.4. A whole row thus hands over to its agents at the same depth.
    const float d = glm::distance(p, glm::vec3(p.x, posToGoFinal.y, posToGoFinal.z));
    if (d < distanceToStartNavMesh) {
      visible = true;
      if (mb::NavMeshAgent* a = agent.get()) {
        // Enabled before the destination is given, and only once, since visible is now true.
        a->setEnabled(true);
        a->setDestination(posToGoFinal);
      }
    } else {
      const float speed = enemyM ? enemyM->speedWaveEnemy : 3.f;
      p += glm::normalize(directionToGo) * engine().time().deltaTime() * speed;
      transform().setPosition(p);
    }
  }
  distanceToEnd = glm::distance(p, posToGoFinal);
  if (isOpti) {
    // Close to the goal the real model returns for good; until then the plane is turned again each
    // frame to follow the camera.
    if (distanceToEnd < distanceToStopOpti) SetOpti(false);
    else FaceImpostorToCamera();
  }
  if (distanceToEnd <= 0.5f) Attack();
}

void EnemyBehaviour::Attack() {
  // Leaves the registry first: the last enemy of a wave wins the level before it harms the base.
  if (EnemiesManager* registry = enemyM.get()) registry->UnRegister(*this, false);
  // The base loses the maximum life, not what is left, so wounding an enemy does not soften its
  // arrival; the fraction is dropped, 12.5 costing 12. Die is not involved, so no coins are paid.
  if (GameManager_Game* game = gm ? gm.get() : GameManager_Game::Get())
    game->EditLife(-static_cast<int>(lifePointMax));
  DestroyEnemy();
}

void EnemyBehaviour::EditLife(float dmg) {
  currentLifePoint -= dmg;
  if (lifeOn) {
    // With a threshold of 50 and a maximum of 40, the bar appears once life is 20 or less. The
    // state test keeps it from reappearing on a corpse or a dancing enemy.
    if (!lifeActivate && current_State == State::WALK &&
        currentLifePoint * 100.f / lifePointMax <= pourcentActivateLife)
      DisplayLifePoint(true);
    TweenLifeBar();
  }
  if (currentLifePoint <= 0.f) {
    if (exploseDie) Explose();
    else Die(false);
  }
}

void EnemyBehaviour::TweenLifeBar() {
  // Only one tween may drive the fill. The new one starts from the scale reached so far, so quick
  // hits flow into each other; 15 of 20 life aims at 0.75, and overkill is held at 0.
  lifeDotTween.kill();
  const float target = lifePointMax > 0.f ? glm::max(currentLifePoint, 0.f) / lifePointMax : 0.f;
  lifeDotTween = engine().tweens().to<float>(
      this, [this] { return clampScaleLife; },
      [this](float v) {
        clampScaleLife = v;
        if (mb::Transform* fill = lifeRemaning.get()) fill->setLocalScale({v, 1.f, 1.f});
      },
      target, 0.1f);
}

// Goes round EditLife, so a kind that absorbs damage there, such as Enemy_Shield, dies all the
// same.
void EnemyBehaviour::EditLifeNuke() {
  currentLifePoint = 0.f;
  if (lifeOn) TweenLifeBar();
  Explose();
}

void EnemyBehaviour::GetHit(Unit& unitHitting) {
  EditLife(UnitDamage(unitHitting));
  if (!hitParticules.empty()) {
    // The upper bound of an integer range is excluded, so the size itself is a valid limit.
    const int i = engine().random().range(0, static_cast<int>(hitParticules.size()));
    if (mb::ParticleSystem* ps = hitParticules[static_cast<size_t>(i)].get()) ps->Play();
  }
}

void EnemyBehaviour::GetHit(float dmg) {
  // A blast that was survived leaves the flag set; clearing it makes a death by this hit an
  // ordinary fall.
  exploseDie = false;
  EditLife(dmg);
}

void EnemyBehaviour::GetHitExplosion(float dmg, mb::Transform& trans, float forceExplose, float raduisImpact,
                                     bool isNuke) {
  // Stored before the damage is dealt, because a fatal hit reaches Explose within the same call
  // and reads these fields.
  posEjecter = trans.position();
  forceExplosion = forceExplose;
  raduis = raduisImpact;
  exploseDie = true;
  if (isNuke) EditLifeNuke();
  else EditLife(dmg);
}

void EnemyBehaviour::Explose() {
  // Comes first so that the agent is stopped before physics takes the body. On a corpse Die
  // returns at once, yet the push below still applies, so a later blast can move it.
  Die(true);
  // Init fills rigd only for kinds other than BOSS, hence the lookup.
  mb::Rigidbody* body = rigd ? rigd.get() : gameObject().getComponent<mb::Rigidbody>();
  if (!body) return;
  body->setKinematic(false);
  body->setUseGravity(true);
  mb::Random& random = engine().random();
  const glm::vec3 p = transform().position();
  const float r1 = random.range(0.8f, 1.2f);
  const float r2 = random.range(-0.1f, 0.1f);
  const float r3 = random.range(-0.1f, 0.1f);
  const glm::vec3 away = unitOr(p - posEjecter, {0.f, 0.f, 1.f});
  const glm::vec3 d =
      away + glm::vec3(0.f, 1.f, 0.f) * r1 + transform().right() * r2 + transform().forward() * r3;
  // Full force at the centre, 1 % at the radius; a body just past it (its collider reached
  // into the blast) is not pulled in.
  const float strength =
      glm::max(forceExplosion * (1.01f - glm::distance(p, posEjecter) / (raduis != 0.f ? raduis : 1.f)), 0.f);
  // With force 10, radius 4 and a body 2 units away, strength is 10 * (1.01 - 0.5) = 5.1. The
  // direction is not unit length: it has an extra upward part of 0.8 to 1.2.
  body->addImpulse(d * strength);
}

void EnemyBehaviour::Die(bool instante) {
  // Several hits can land on a dying enemy; this keeps coins, sound and registry removal to one
  // time.
  if (current_State == State::DEAD) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudioDeathEnemy();
  // Brings the real model back, since the death animation and the corpse colour play on it.
  if (isOpti) SetOpti(false);
  if (lifeOn) DisplayLifePoint(false);
  current_State = State::DEAD;
  if (mb::NavMeshAgent* a = agent.get(); a && a->enabled()) {
    a->Stop();
    a->setEnabled(false);
  }
  if (instante) {
    DieEffect();
  } else {
    // The small random delay keeps enemies killed together from falling in step.
    Invoke("DieEffect", engine().random().range(0.f, 0.1f), [this] { DieEffect(); });
  }
  if (CurrencyManager* coins = CurrencyManager::Instance.get())
    coins->AddTMPCurrency(static_cast<float>(amountGoldDead));
  if (mb::Collider* c = collider.get()) {
    // Blown away, the body keeps its shape to tumble on but leaves the enemy layer.
    if (exploseDie) gameObject().setLayer(0);
    else c->setEnabled(false);
  }
  // Comes after the coins are added, so they are already counted if this removal ends the wave.
  if (EnemiesManager* registry = enemyM ? enemyM.get() : EnemiesManager::instance.get())
    registry->UnRegister(*this, true);
}

void EnemyBehaviour::DieEffect() {
  if (mb::Animator* a = anim.get()) a->setTrigger("Die");
  ChangeMatSkin(deadEnemyMat);
  // The corpse lies for two seconds unless LeaveTheField takes it away sooner.
  Invoke("DestroyEnemy", 2.f, [this] { DestroyEnemy(); });
}

bool EnemyBehaviour::BodyOnTheField() const {
  mb::Physics* physics = mb::Physics::find(engine());
  if (!physics) return false;
  const GameManager_Game* game = gm.get();
  const uint32_t cases =
      game && game->layerTiles != 0 ? game->layerTiles : GameLayers::Mask(GameLayers::Tiles);
  // Where the body is: its feet, and its chest once it has fallen (or been thrown) away from them.
  glm::vec3 points[2] = {transform().position(), transform().position()};
  if (const mb::Animator* a = anim.get())
    if (const mb::Transform* chest = a->bone("chest")) points[1] = chest->position();
  // A ball half a unit wide dropped three units from above each point: it meets a case the body
  // lies on, lies across or rests over (on a soldier's head, say).
  constexpr float kRadius = 0.5f, kDrop = 3.f;
  for (const glm::vec3& p : points) {
    // Lifting the centre by the radius puts the ball's underside at the point: for a point at
    // height 1 the centre sweeps from 1.5 down to -1.5.
    const mb::Ray down{p + glm::vec3(0.f, kRadius, 0.f), glm::vec3(0.f, -1.f, 0.f)};
    if (!physics->sphereCastAll(down, kRadius, kDrop, cases, false).empty()) return true;
  }
  return false;
}

void EnemyBehaviour::LeaveTheField() {
  // Set first, so Update starts this only once while the shrinking runs.
  leavingField_ = true;
  if (mb::Rigidbody* body = rigd.get()) {
    // Physics must let go of the body, or it would go on falling or sliding while it shrinks.
    body->setKinematic(true);
    body->setUseGravity(false);
  }
  if (mb::Collider* c = collider.get()) c->setEnabled(false);
  engine().tweens().scale(transform(), 0.f, 0.35f).setEase(mb::Ease::InBack).onComplete([this] {
    DestroyEnemy();
  });
}

// Does not touch the registry, so whoever leads here must already have unregistered the enemy, as
// Attack and Die do.
void EnemyBehaviour::DestroyEnemy() {
  DisplayLifePoint(false);
  if (poofParticules.valid())
    poofParticules.instantiate(gameObject().scenes(), transform().position() + transform().forward() * 0.5f,
                               glm::quat(1.f, 0.f, 0.f, 0.f));
  gameObject().scenes().destroy(&gameObject());
}

void EnemyBehaviour::Dance() {
  if (typeEnemy == Type::BOSS) return;
  DisplayLifePoint(false);
  if (current_State == State::DEAD) return;
  // Leaving WALK also stops the progress check in Update, which would otherwise kill an enemy for
  // standing still.
  current_State = State::WIN;
  if (mb::Animator* a = anim.get()) {
    a->setBool("Run", false);
    // Gives 1, 2 or 3, as the upper bound is excluded.
    a->setFloat("DanceIndex", static_cast<float>(engine().random().range(1, 4)));
    a->setTrigger("Dance");
  }
  if (mb::NavMeshAgent* a = agent.get(); a && a->enabled()) a->Stop();
}

void EnemyBehaviour::DisplayLifePoint(bool display) {
  lifeActivate = display;
  // A hidden bar needs no running tween; the next hit starts a new one from clampScaleLife.
  if (!display) lifeDotTween.kill();
  if (mb::Transform* bar = lifeBar.get()) bar->gameObject().setActive(display);
}

// The tween's callbacks hold a plain pointer to this enemy and must not outlive it.
void EnemyBehaviour::OnDestroy() { lifeDotTween.kill(); }

std::string_view enemyTypeName(EnemyBehaviour::Type type) {
  // A negative value turns into a huge index here, so it also falls back to "Normal".
  const auto i = static_cast<size_t>(type);
  return i < kTypeNames.size() ? kTypeNames[i] : "Normal";
}

bool enemyTypeFromName(std::string_view name, EnemyBehaviour::Type& out) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) {
      // The index is the enum value, so the name table must keep the order of Type.
      out = static_cast<EnemyBehaviour::Type>(i);
      return true;
    }
  return false;
}
