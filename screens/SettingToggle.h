#pragma once
// An on/off switch of the settings panel, bound to one player setting: its image shows the
// switch's ON or OFF sprite, its face the matching colour.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class SettingToggle : public mb::Component {
 public:
  static constexpr glm::vec4 kOnColor{0.3f, 0.72f, 0.3f, 1.f};
  static constexpr glm::vec4 kOffColor{0.45f, 0.47f, 0.5f, 1.f};

  // Named in the error line when a reference is missing ("ToggleVibration", ...).
  std::string toggleName = "SettingToggle";
  std::function<bool()> read;
  // Saves the new value and does what the switch does at once (vibration, ambience).
  std::function<void(bool)> write;
  mb::Ref<mb::UiImage> ButtonImage;
  const mb::Sprite* ON = nullptr;
  const mb::Sprite* OFF = nullptr;
  mb::Ref<mb::UiImage> face;

  void Toggle();
  // Shows the stored value.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};
