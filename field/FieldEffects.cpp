/*
 * Turns a ParticleLook, a plain set of numbers, into a scene object with a configured particle
 * system and, on request, a flat ring beneath it. MakeParticleTemplate pairs a look with that
 * builder, so each instantiation builds a fresh object from the stored look.
 */
#include "field/FieldEffects.h"

#include "platform/sprite_atlas.h"

mb::GameObject* BuildParticles(mb::SceneManager& scenes, const ParticleLook& look) {
  mb::GameObject* go = scenes.create("Particles");
  go->transform().setLocalEulerAngles(look.euler);
  auto* ps = go->addComponent<mb::ParticleSystem>();
  ps->looping = look.looping;
  // A one-shot effect lasts as long as its longest-lived particle: lifetime {0.4, 0.8} gives 0.8
  // seconds. A looping one uses a cycle of 1 second.
  ps->duration = look.looping ? 1.f : look.lifetime.y;
  ps->rateOverTime = look.rateOverTime;
  if (look.burst > 0) ps->bursts = {{0.f, look.burst}};
  ps->startSpeed = look.speed;
  ps->startSize = look.size;
  ps->startLifetime = look.lifetime;
  ps->startColor = look.color;
  ps->colorAtEnd = look.colorAtEnd;
  ps->gravity = look.gravity;
  ps->shape = mb::ParticleSystem::Shape::Sphere;
  ps->shapeRadius = look.radius;
  ps->look.texture = mb::EffectLook::softDot();
  ps->look.additive = true;
  if (look.ringSize > 0.f) {
    mb::GameObject* ring = scenes.create("Ring", &go->transform());
    auto* sr = ring->addComponent<mb::SpriteRenderer>();
    const mb::Sprite& circle = mb::SpriteAtlas::interfaceAtlas().get("circle");
    sr->texture = mb::SpriteAtlas::interfaceAtlas().sharedTexture();
    // The atlas gives two corners, while uvRect wants a corner and a size: (0.25, 0.5, 0.5, 0.75)
    // becomes (0.25, 0.5, 0.25, 0.25).
    sr->uvRect = {circle.uv.x, circle.uv.y, circle.uv.z - circle.uv.x, circle.uv.w - circle.uv.y};
    sr->size = {look.ringSize, look.ringSize};
    sr->color = look.color;
    sr->billboard = false;
    sr->additive = true;
    // Lying flat on the case: the sprite's plane is its x-y, so tip it over.
    ring->transform().setLocalEulerAngles({90.f, 0.f, 0.f});
  }
  // The ring is a child and goes with the object. With destroyAfter at 0 whoever instantiated the
  // effect has to destroy it.
  if (look.destroyAfter > 0.f) scenes.destroy(go, look.destroyAfter);
  return go;
}

ParticleTemplate MakeParticleTemplate(const ParticleLook& look) {
  return ParticleTemplate(look, [](mb::SceneManager& s, const ParticleLook& l) { return BuildParticles(s, l); });
}
