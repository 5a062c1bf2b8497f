#pragma once
// The ray gun's beam as it shows: a bright core whose striped texture runs along it, inside
// a wider glow whose width flickers every frame.
#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"

class LaserBeamController : public mb::Component {
 public:
  float horizontalPanSpeed = -6.f;  // texture lengths a second along the beam
  float verticalPanSpeed = 0.f;
  float glowNoise = 0.08f;  // world units either side of the glow's width
  mb::Ref<mb::LineRenderer> beamRenderer;
  mb::Ref<mb::LineRenderer> glowRenderer;
  float initialGlowWidth = 1.f;

  // Shows or hides both renderers.
  void Display(bool show);
  bool Displayed() const;

 protected:
  void Start() override;
  void Update() override;
};

// A beam controller on a new object under `parent`, its two renderers hidden, in world space.
LaserBeamController* BuildLaserBeam(mb::SceneManager& scenes, mb::Transform& parent);
