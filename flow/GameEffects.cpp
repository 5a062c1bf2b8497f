/*
 * Wraps each record in a template whose build function creates a fresh object from the record's
 * values: a particle burst or an empty 3D label.
 */
#include "flow/GameEffects.h"

#include "platform/effects.h"

BurstTemplate MakeBurstTemplate(BurstRecord record) {
  return BurstTemplate(record, [](mb::SceneManager& scenes, const BurstRecord& r) {
    mb::GameObject* go = scenes.create("Burst");
    mb::SceneManager::BuildScope scope(scenes);
    mb::ParticleSystem* ps = go->addComponent<mb::ParticleSystem>();
    ps->duration = 0.1f;
    // One burst at time 0 emits the whole count at once.
    ps->bursts = {{0.f, r.count}};
    ps->startSpeed = r.speed;
    ps->startSize = r.size;
    ps->startLifetime = r.lifetime;
    ps->startColor = r.color;
    ps->gravity = r.gravity;
    ps->drag = 1.5f;
    ps->shape = mb::ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.2f;
    ps->sizeAtEnd = 0.3f;
    ps->colorAtEnd = {1.f, 1.f, 1.f, 0.f};
    ps->look.texture = mb::EffectLook::softDot();
    ps->look.additive = r.additive;
    // The upper lifetime bound plus a margin lets the longest-lived particle finish: with the
    // default 0.8 the object goes after 1.1. The label below gets no such timer, so its user must
    // destroy it.
    scenes.destroy(go, r.lifetime.y + 0.3f);
    return go;
  });
}

FloatingTextTemplate MakeFloatingTextTemplate(FloatingTextRecord record) {
  return FloatingTextTemplate(record, [](mb::SceneManager& scenes, const FloatingTextRecord& r) {
    mb::GameObject* go = scenes.create("FloatingText");
    mb::TextMesh* text = go->addComponent<mb::TextMesh>();
    text->color = r.color;
    text->characterSize = r.characterSize;
    return go;
  });
}
