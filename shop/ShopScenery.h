#pragma once
// The shop's 3D scenery follows its screen: the stand with the dressed soldier and the shelf
// of hat previews exist (and their cameras draw) only while the shop is on screen.
#include <memory>
#include <vector>

#include "platform/scene.h"

namespace mb {
class Camera;
struct Sprite;
}  // namespace mb

class ShopScenery : public mb::Component {
 public:
  std::vector<mb::Ref<mb::GameObject>> scenery;  // the stand (SHOP_WORLD_GO) and the shelf
  std::vector<mb::Ref<mb::Camera>> cameras;
  // The hat previews' pieces of the shelf camera's picture, used by the grid's images.
  std::vector<std::unique_ptr<mb::Sprite>> sprites;

  void Apply(bool shown);

 protected:
  void OnEnable() override { Apply(true); }
  void OnDisable() override { Apply(false); }
};

// Turns its object about its own up axis, on unscaled time (it turns while the game is paused).
class ShopTurntable : public mb::Component {
 public:
  float degreesPerSecond = 30.f;

 protected:
  void Update() override;
};
