#include "screens/KeyboardShortcuts.h"

#include <array>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/publisher.h"
#include "platform/ui.h"

namespace keyboard_shortcuts {

namespace {

using namespace std::string_view_literals;

constexpr std::array kBuy{"buy"sv};
constexpr std::array kStart{"start"sv};
constexpr std::array kSpeed{"speed"sv};
constexpr std::array kNuke{"nuke"sv};
constexpr std::array kSettings{"settings"sv, "settings-close"sv};
// The close buttons of every pop-up and panel that opens over the menu or the fight.
constexpr std::array kCloseButtons{"settings-close"sv, "upgrade-close"sv, "shop-close"sv, "cta-close"sv,
                                   "close"sv};

// B and N stay the fight's developer keys (a level down, a level up), M too: no shortcut
// uses them, so a player's habit cannot reload the level.
constexpr std::array kAll{
    Shortcut{"space", kBuy},  Shortcut{"return", kStart}, Shortcut{"keypad enter", kStart},
    Shortcut{"s", kStart},    Shortcut{"f", kSpeed},      Shortcut{"q", kNuke},
    Shortcut{"o", kSettings}, Shortcut{"f1", kSettings},
};

// Presses the first of `buttons` that a tap could reach.
bool PressFirst(mb::Engine& engine, std::span<const std::string_view> buttons) {
  mb::CanvasSystem* canvases = mb::CanvasSystem::find(engine);
  if (!canvases) return false;
  for (std::string_view name : buttons)
    if (mb::Button* b = canvases->findTappableButton(name)) return b->click();
  return false;
}

// A full-screen ad or the platform's exit dialog has the screen: keys press nothing under it.
bool ScreenTaken() { return mb::AdService::showing() || mb::ExitDialog::showing(); }

}  // namespace

std::span<const Shortcut> All() { return kAll; }

bool CloseTopPanel(mb::Engine& engine) { return !ScreenTaken() && PressFirst(engine, kCloseButtons); }

}  // namespace keyboard_shortcuts

void KeyboardShortcuts::Update() {
  using namespace keyboard_shortcuts;
  mb::Engine& e = engine();
  const mb::Input& input = e.input();
  if (ScreenTaken()) return;
  for (const Shortcut& s : All())
    if (input.getKeyDown(s.key)) PressFirst(e, s.buttons);
}

void CreateKeyboardShortcuts(mb::SceneManager& scenes) {
  scenes.create("KeyboardShortcuts")->addComponent<KeyboardShortcuts>();
}
