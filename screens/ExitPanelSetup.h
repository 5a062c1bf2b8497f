#pragma once
// The game's own "really quit?" panel, for platforms without an exit dialog of their own:
// 确定 (button "ExitConfirm") and 取消 ("ExitCancel") over a shade that swallows taps.
#include <functional>

#include "platform/scene.h"

namespace exit_panel {

// The hidden panel under `parent`.
mb::GameObject* Build(mb::SceneManager& scenes, mb::GameObject* parent, std::function<void()> onConfirm,
                      std::function<void()> onCancel);

// Shows the panel with its window popping in on unscaled time (the game is paused under it).
void Show(mb::GameObject& panel);

}  // namespace exit_panel
