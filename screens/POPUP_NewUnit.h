#pragma once
// The pop-up that shows a unit type and level reached for the first time: its name, a line
// about it, its power, range and speed in stars, and its model turning in a preview.
#include <memory>
#include <vector>

#include "combat/Unit.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"
#include "screens/PopUP.h"

class POPUP_NewUnit : public PopUP {
 public:
  // Holds the preview model; it stands on a stage far from the battlefield, where only the
  // preview camera looks (the renderer has no per-camera layer culling).
  mb::Ref<mb::Transform> spawnUnit;
  mb::Ref<mb::Text> nameUnit;
  mb::Ref<mb::Text> infoPlus;
  std::vector<mb::Ref<mb::GameObject>> starsPower;
  std::vector<mb::Ref<mb::GameObject>> starsRange;
  std::vector<mb::Ref<mb::GameObject>> starsSpeed;

  // The preview: a camera drawing the stage into a texture that an image shows; a plain
  // icon stands in when the unit has no model.
  mb::Ref<mb::Camera> previewCamera;
  mb::Ref<mb::UiImage> previewImage;
  mb::Ref<mb::GameObject> previewIcon;

  void Display(bool display) override;
  void Init(const UnitData& unit);

  // The model shown now (null when the icon stands in).
  mb::GameObject* previewModel() const { return model_.get(); }

 protected:
  void Update() override;

 private:
  void EnsurePreviewTarget();
  void ShowPreview(bool hasModel);
  mb::Ref<mb::GameObject> model_;
  std::unique_ptr<mb::Sprite> previewSprite_;
};
