#pragma once
// An on/off switch of the settings panel, bound to one player setting.
#include <functional>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class SettingToggle : public mb::Component {
 public:
  static constexpr glm::vec4 kOnColor{0.3f, 0.72f, 0.3f, 1.f};
  static constexpr glm::vec4 kOffColor{0.45f, 0.47f, 0.5f, 1.f};

  std::function<bool()> read;
  std::function<void(bool)> write;
  mb::Ref<mb::Text> stateText;  // "开" / "关"
  mb::Ref<mb::UiImage> face;

  void Toggle();
  // Shows the stored value.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};
