/*
 * Switches the listed objects and cameras on or off with the component, passing over empty
 * references, and turns the turntable by elapsed time.
 */
#include "shop/ShopScenery.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"

void ShopScenery::Apply(bool shown) {
  for (const mb::Ref<mb::GameObject>& go : scenery)
    if (mb::GameObject* g = go.get()) g->setActive(shown);
  for (const mb::Ref<mb::Camera>& camera : cameras)
    if (mb::Camera* c = camera.get()) c->setEnabled(shown);
}

void ShopTurntable::Update() {
  // At 30 degrees a second, a frame of 0.02 s turns it by 0.6 degrees.
  transform().rotate({0.f, degreesPerSecond * engine().time().unscaledDeltaTime(), 0.f});
}
