/*
 * Takes the bomb from drop to removal in one chain: Launch casts a ray for the floor and starts
 * the fall, the end of the fall calls Land, and Land settles the nuke's charge with the UI around
 * a call to Blast. Blast hits the enemies in range, shows the explosion and scorch marks and
 * schedules the object's removal. BuildNuke assembles the parts that Blast switches on or off, and
 * leaves the marks hidden and the explosion idle until then.
 */
#include "economy/Nuke.h"

#include <glm/gtc/matrix_transform.hpp>

#include "enemies/EnemyBehaviour.h"
#include "enemies/ShakeCamera.h"
#include "flow/GameLayers.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "screens/UIController.h"
#include "settings/SoundManager.h"
#include "settings/VibrationManager.h"

void Nuke::Launch() {
  launched = true;
  transform().setLocalScale(glm::vec3(0.f));
  const GameManager_Game* game = GameManager_Game::Get();
  // A mask of 0 on the game manager counts as unset, as does having no manager; the Floor layer is
  // used then.
  const uint32_t floor = game && game->layerFloor != 0 ? game->layerFloor : GameLayers::Mask(GameLayers::Floor);
  mb::Physics* physics = mb::Physics::find(engine());
  // Without physics, hit stays empty and the bomb takes the same early return as over a missing
  // floor.
  if (physics)
    hit = physics->raycast({transform().position(), glm::vec3(0.f, -1.f, 0.f)}, mb::Physics::kInfinity, floor);
  if (!hit) {
    mb::log::error("Floor not detected !! SOUCIS");
    return;  // the bomb stays, unseen; the charge is already spent
  }
  mb::TweenManager& tweens = engine().tweens();
  tweens.scale(transform(), 1.f, 0.3f);
  mb::Ref<Nuke> self(this);
  // The scale-up ends after 0.3 s while the fall lasts 1 s and speeds up towards the ground. The
  // callback goes through a Ref because the bomb may be gone before the tween ends.
  tweens.move(transform(), hit->point, 1.f).setEase(mb::Ease::InQuad).onComplete([self] {
    if (Nuke* nuke = self.get()) nuke->Land();
  });
}

void Nuke::Land() {
  landed = true;
  GameManager_Game* game = GameManager_Game::Get();
  UIController* ui = UIController::Instance.get();
  const bool normalFight = game && !game->endless;
  // Landing after the fight's end was decided: the charge is given back for the next level.
  if (normalFight && game->gameEND && ui) ui->SetNukeAvailable();
  // Has to run between the two gameEND tests: its kills can end the fight, so the flag is read
  // again afterwards. In endless mode neither test passes and only the blast and its sound happen.
  Blast();
  SoundManager::Play("nukeLaunch", 1.f);
  // Kills count again toward the new target (the blast's own kills are not counted). Not over
  // a result screen: a fight the blast ended shows no button.
  if (normalFight && !game->gameEND && ui) ui->StartBackNukeCount();
}

void Nuke::Blast() {
  VibrationManager::VibrateHeavy();
  if (mb::Camera* cam = mb::Camera::main()) ShakeCamera::On(cam->gameObject(), 0.7f, 0.2f);
  const GameManager_Game* game = GameManager_Game::Get();
  const uint32_t enemies = game && game->layerEnemy != 0 ? game->layerEnemy : GameLayers::Mask(GameLayers::Enemy);
  if (mb::Physics* physics = mb::Physics::find(engine()))
    for (mb::Collider* c : physics->overlapSphere(transform().position(), raduisExplosion, enemies)) {
      // The collider may sit on a child of the enemy, so the behaviour is looked up through the
      // parents; a collider without one is skipped.
      EnemyBehaviour* enemy = c ? c->gameObject().getComponentInParent<EnemyBehaviour>() : nullptr;
      if (enemy) enemy->GetHitExplosion(damage, transform(), forceExplosion, raduisExplosion, true);
    }
  if (mb::ParticleSystem* ps = explosion.get()) {
    // Detached in place, so that it does not vanish with the bomb after 2 s; its own 3 s outlast
    // the longest particle life of 1.6 s.
    ps->transform().setParent(nullptr, true);
    ps->Play();
    gameObject().scenes().destroy(&ps->gameObject(), 3.f);
  }
  // Only the model is hidden: the root must stay active because the scorch marks are its children.
  if (mb::GameObject* model = model3D.get()) model->setActive(false);
  if (mb::GameObject* scorch = dmgFloor.get()) {
    scorch->setActive(true);
    for (const mb::Ref<mb::SpriteRenderer>& s : spriteDmgFloor) {
      mb::SpriteRenderer* sprite = s.get();
      if (!sprite) continue;
      mb::Ref<mb::SpriteRenderer> ref(sprite);
      // Fades from the sprite's own alpha, 0.85 as built, to 0.
      engine().tweens().value(sprite, sprite->color.a, 0.f, 2.f, [ref](float a) {
        if (mb::SpriteRenderer* sr = ref.get()) sr->color.a = a;
      });
    }
  }
  // The delay equals the 2 s fade of the marks; a shorter one would cut it off.
  gameObject().scenes().destroy(&gameObject(), 2.f);
}

// ---------------------------------------------------------------- the template

mb::GameObject* BuildNuke(mb::SceneManager& scenes, const NukeLook& look) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create("Nuke");
  Nuke* nuke = root->addComponent<Nuke>();
  nuke->damage = look.damage;
  nuke->raduisExplosion = look.raduisExplosion;
  nuke->forceExplosion = look.forceExplosion;

  // A fat bomb falling nose first: olive body, red band, steel fins.
  namespace prim = mb::primitives;
  // Scales first and moves second, so positions are not stretched: a fin placed at y 1.2 stays at
  // 1.2.
  auto at = [](glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.f), p), s); };
  mb::GameObject* model = scenes.create("Bomb", &root->transform());
  model->transform().setLocalPosition({0.f, 1.4f, 0.f});
  auto* r = model->addComponent<mb::MeshRenderer>();
  // Built on the first call and shared by later bombs.
  static const std::shared_ptr<mb::Mesh> bomb = [&] {
    const auto box = prim::box();
    const auto ball = prim::sphere(0.5f, 12, 8);
    // The last number of each part picks its material from the list set below: 0 body, 1 band, 2
    // fins.
    return prim::combine({{ball, at({0, 0, 0}, {1.f, 2.2f, 1.f}), 0},
                          {prim::cylinder(0.5f, 1.f, 12), at({0, 0.35f, 0}, {1.02f, 0.22f, 1.02f}), 1},
                          {box, at({0, 1.2f, 0}, {1.1f, 0.6f, 0.08f}), 2},
                          {box, at({0, 1.2f, 0}, {0.08f, 0.6f, 1.1f}), 2},
                          {prim::cylinder(0.5f, 1.f, 12), at({0, 1.48f, 0}, {0.8f, 0.06f, 0.8f}), 2}},
                         "nuke-bomb");
  }();
  r->setMesh(bomb);
  r->setMaterials({mb::Material::shared({0.36f, 0.4f, 0.26f, 1.f}, "nuke-body"),
                   mb::Material::shared({0.85f, 0.2f, 0.15f, 1.f}, "nuke-band"),
                   mb::Material::shared({0.62f, 0.65f, 0.7f, 1.f}, "nuke-fins")});
  nuke->model3D = model;

  // Scorch marks lying on the ground, hidden until the blast.
  mb::GameObject* scorch = scenes.create("DmgFloor", &root->transform());
  scorch->transform().setLocalPosition({0.f, 0.05f, 0.f});
  scorch->transform().setLocalRotation(mb::quatFromEuler({90.f, 0.f, 0.f}));  // lying on the ground, face up
  // The marks get x -0.7, 0, 0.7 and y 0, 0.4, 0, with the middle one larger. After the 90 degree
  // turn local -z points up, so each mark lies 0.01 above the one before and overlapping sprites
  // do not share a plane.
  for (int i = 0; i < 3; ++i) {
    mb::GameObject* mark = scenes.create("Scorch", &scorch->transform());
    mark->transform().setLocalPosition({0.7f * static_cast<float>(i - 1), 0.4f * static_cast<float>(i % 2), -0.01f * static_cast<float>(i)});
    auto* sprite = mark->addComponent<mb::SpriteRenderer>();
    sprite->billboard = false;
    sprite->setSprite("circle");
    sprite->size = glm::vec2(i == 1 ? 6.f : 3.5f);
    sprite->color = {0.08f, 0.06f, 0.05f, 0.85f};
    nuke->spriteDmgFloor.emplace_back(sprite);
  }
  scorch->setActive(false);
  nuke->dmgFloor = scorch;

  // The blast: a wide fireball with a ring of light on the ground.
  mb::GameObject* blast = scenes.create("Explosion", &root->transform());
  auto* ps = blast->addComponent<mb::ParticleSystem>();
  // Blast starts it, not the creation of the bomb.
  ps->playOnAwake = false;
  ps->bursts = {{0.f, 160}};
  ps->duration = 0.5f;
  ps->startSpeed = {4.f, 14.f};
  ps->startSize = {1.5f, 3.5f};
  ps->startLifetime = {0.6f, 1.6f};
  ps->look.additive = true;
  ps->startColor = {1.f, 0.62f, 0.2f, 1.f};
  ps->colorAtEnd = {0.25f, 0.22f, 0.2f, 0.f};
  ps->sizeAtEnd = 1.8f;
  ps->drag = 1.5f;
  ps->shapeRadius = 1.f;
  ps->look.texture = mb::EffectLook::softDot();
  nuke->explosion = ps;
  return root;
}

NukeTemplate MakeNukeTemplate(const NukeLook& look) { return NukeTemplate(look, BuildNuke); }
