#pragma once
// The parts CreateMenuPanels puts together: the menu with its pages, tutorial and settings,
// the pop-ups over it, and the two result screens.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class GameOver_PANEL;
class Menu_PANEL;
class MiniGameCurrencyUI;
class Success_PANEL;

namespace menu_setup {

// Calls `action` on a click while `owner` lives.
template <class T>
void OnClick(mb::Button* button, T* owner, std::type_identity_t<std::function<void(T&)>> action) {
  if (!button) return;
  mb::Ref<T> ref(owner);
  button->onClick.add([ref, action = std::move(action)] {
    if (T* target = ref.get()) action(*target);
  });
}

// The menu under `root`, its pop-ups and settings under `modals` (the menu itself when null).
Menu_PANEL* BuildMenu(mb::SceneManager& scenes, mb::GameObject* root, mb::GameObject* modals);
// The pop-ups under `parent`, hidden, and their stage for the unit preview.
void BuildPopUps(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent);
// The premium soldiers' buttons under `parent` (the menu's normal page).
void BuildPremiumOffer(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent);
// The settings panel and the notification request under `parent`, hidden.
void BuildSettings(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent);
GameOver_PANEL* BuildGameOver(mb::SceneManager& scenes, mb::GameObject* root);
Success_PANEL* BuildSuccess(mb::SceneManager& scenes, mb::GameObject* root);
// The pending reward and its plain "collect" button.
MiniGameCurrencyUI* BuildRewardWheel(mb::SceneManager& scenes, mb::GameObject* parent);
// A speech bubble of the tutorial.
mb::GameObject* Bubble(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, std::string text);
// A pointing hand centred at `center` from `anchor`, bobbing along `towards` (the way its
// sprite points) while shown.
mb::GameObject* Finger(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 center, float size, std::string_view sprite, glm::vec2 towards);

}  // namespace menu_setup
