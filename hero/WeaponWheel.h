#pragma once
// The hero's weapon wheel on the fight display: three round buttons in an arc over the
// hero's head — rifle, gun, bazooka, each with its weapon's silhouette and name — the one in
// hand lit gold. It follows the hero's place on the screen every frame.
#include <array>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class HeroSwap;

class WeaponWheel : public mb::Component {
 public:
  mb::Ref<HeroSwap> hero;
  // Per mode (by its value): the button's disc, its gold ring, and the silhouette's pieces.
  std::array<mb::Ref<mb::UiImage>, 3> discs;
  std::array<mb::Ref<mb::UiImage>, 3> rings;
  std::array<std::vector<mb::Ref<mb::UiImage>>, 3> icons;
  // The wheel's centre above the hero's feet: world height, then canvas units up from there.
  float headHeight = 2.2f;
  float liftCanvas = 170.f;

  // Lights the button of the mode in hand.
  void Highlight();
  // Puts the wheel over the hero as the main camera sees it.
  void Place();

 protected:
  void LateUpdate() override;
};

// The wheel for `hero`, closed (scale zero, inactive), under `parent` (an interface rect
// filling the screen; without one, a canvas of its own). Its buttons are named "hero-rifle",
// "hero-gun" and "hero-bazooka".
mb::GameObject* BuildWeaponWheel(mb::SceneManager& scenes, HeroSwap& hero, mb::GameObject* parent);
