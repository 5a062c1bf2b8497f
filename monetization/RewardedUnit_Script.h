#pragma once
// One card of the choose-a-unit reward pop-up: the unit on offer with its name, its stars and
// its model standing in a small preview (a plain icon when the unit has no model). Its
// RewardedChooseUnit places that unit after a video.
#include <memory>
#include <vector>

#include "combat/Unit.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"

class RewardedChooseUnit;

class RewardedUnit_Script : public mb::Component {
 public:
  // Holds the shown model; it stands on a stage of its own far from the battlefield, where
  // only the card's preview camera looks.
  mb::Ref<mb::Transform> posSpawnUnit;
  mb::Ref<RewardedChooseUnit> scriptButton;
  std::vector<mb::Ref<mb::GameObject>> starts;  // star icons
  UnitTemplate unitToSpawn;
  mb::Ref<mb::GameObject> trans;  // the model shown now

  mb::Ref<mb::Text> nameText;
  mb::Ref<mb::Camera> previewCamera;
  mb::Ref<mb::UiImage> previewImage;
  mb::Ref<mb::GameObject> previewIcon;  // the stand-in for a unit without a model

  // Shows the card with `unit` on offer.
  void InitUnit(const UnitTemplate& unit);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EnsurePreviewTarget();
  void UpdateCamera();
  std::unique_ptr<mb::Sprite> previewSprite_;
};
