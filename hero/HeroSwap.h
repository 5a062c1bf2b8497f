#pragma once
// The hero with three weapons — rifle, gun and bazooka — and a wheel to choose between
// them: a touch on the hero opens the wheel, a touch elsewhere closes it, a button of the
// wheel sets the mode. Each mode brings its own model, animator controller, muzzle flash,
// projectile, base damage and range; in bazooka mode every shot also launches a rocket that
// explodes where it lands.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "hero/Hero.h"
#include "platform/animation.h"
#include "platform/ui_event.h"

class HeroSwap : public Hero {
 public:
  enum class Mode : int { Rifle = 0, Gun = 1, Bazooka = 2 };
  using OnModeChangedDelegate = mb::UiEvent<Mode>;

  // What a mode fights with, before the hero's damage upgrade.
  struct ModeStats {
    float damageInit = 12.f;
    float rangeInit = 14.f;
  };

  // One weapon set: what SwitchMode puts first in the shooter's lists. The muzzle, its aiming
  // rig and its animator belong to the set's model, so they swap with it.
  struct WeaponSet {
    std::shared_ptr<const mb::AnimatorController> animatorController;
    mb::Ref<mb::GameObject> model;
    ProjectileTemplate projectile;
    mb::Ref<mb::ParticleSystem> effect;
    mb::Ref<mb::Animator> animator;
    mb::Ref<mb::Transform> muzzle;
    mb::Ref<IkUnit> aim;
  };

  static constexpr float kWheelTweenSeconds = 0.5f;

  // The authored start mode (set before the hero starts; afterwards use CurrentMode).
  Mode currentMode = Mode::Rifle;
  OnModeChangedDelegate OnModeChanged;
  uint32_t hero = 0;  // the hero's own physics layer, for the touch test
  mb::Ref<mb::Animator> animator;
  WeaponSet rifle, gun, bazooka;
  // Damage and range per mode, by Mode value (the gun is the rifle's twin unless authored).
  std::array<ModeStats, 3> modeStats{};
  mb::Ref<mb::GameObject> weaponWheel;
  bool isWeaponWheelOpen = false;

  Mode CurrentMode() const { return currentMode; }
  // Stores a new mode and raises OnModeChanged; the mode in hand raises nothing.
  void CurrentMode(Mode mode);

  void SwitchToRifle() { CurrentMode(Mode::Rifle); }
  void SwitchToGun() { CurrentMode(Mode::Gun); }
  void SwitchToBazooka() { CurrentMode(Mode::Bazooka); }
  // OnModeChanged's handler: the mode's set and stats, ready again, wheel closed.
  void SwitchMode(Mode newMode);

  // A touch at a screen point: on the hero it opens the wheel, anywhere else it closes it.
  // True when it was on the hero.
  bool HandleClick(glm::vec2 screenPosition);
  bool TakesTouch(glm::vec2 screenPosition) override;
  void OpenWeaponWheel();
  void CloseWeaponWheel();
  // The end of an open or close tween: the flag takes the state the wheel has reached.
  void UpdateWeaponWheelState();
  // Where the wheel is going (true: open), from the last open or close.
  bool WheelHeadingOpen() const { return wheelTarget_; }

  void Init() override;
  void Shoot() override;
  void ReadyToFight() override;

  // The damage a shot of the current mode deals: the mode's base damage scaled by the
  // damage upgrade (its current value over its level-0 value).
  float ModeDamage() const;
  // The damage upgrade's share: 1 at level 0 or without the upgrade.
  float DamageUpgradeFactor() const;
  // Rockets launched so far (bazooka shots times muzzles).
  int rocketsLaunched = 0;

  static const char* ModeName(Mode mode);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  WeaponSet* Set(Mode mode);
  // The mode's set first in the shooter's lists, its stats in damageInit and rangeInit, and
  // those in currentDamage and currentRange.
  void ApplyMode(Mode mode);
  void ApplyStats();
  void LaunchRockets(glm::vec3 aim, glm::vec3 aimForward);

  int modeListener_ = 0;
  bool wheelTarget_ = false;
  mb::TweenHandle wheelTween_;
};
