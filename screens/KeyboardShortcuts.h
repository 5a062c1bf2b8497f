#pragma once
// Keys beside the mouse on a desktop: each shortcut presses the button it stands for, as a tap
// on that button would (its sounds, tweens, tutorial steps and rules are the button's own), and
// only while a tap could reach it: shown, interactable and not covered by a pop-up, a shade or
// a tutorial's cover. Keys come from Input, so scripted and headless runs press them alike.
#include <span>
#include <string_view>

#include "platform/scene.h"

namespace mb {
class Engine;
}

namespace keyboard_shortcuts {

// One key's buttons, tried in order: the first a tap could reach is pressed, the rest are not
// (so one press of O opens the settings and the next closes them).
struct Shortcut {
  std::string_view key;  // as Input names it (lower case: "space", "return", "f1")
  std::span<const std::string_view> buttons;
};

// Every shortcut of the game scene, in the order they are listed to the player.
std::span<const Shortcut> All();

// The back key's part (Escape): presses the close button of the pop-up or panel on top, when
// one is open. False when none is: the key is then the ad manager's (the exit dialog).
bool CloseTopPanel(mb::Engine& engine);

}  // namespace keyboard_shortcuts

// The game scene's reader of the shortcut keys, once per frame.
class KeyboardShortcuts : public mb::Component {
 protected:
  void Update() override;
};

void CreateKeyboardShortcuts(mb::SceneManager& scenes);
