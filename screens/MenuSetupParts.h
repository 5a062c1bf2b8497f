#pragma once
// The parts CreateMenuPanels puts together: the menu with its pages, tutorial and settings,
// the pop-ups over it, and the two result screens.
#include <functional>
#include <string>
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

Menu_PANEL* BuildMenu(mb::SceneManager& scenes, mb::GameObject* root);
// The pop-ups under the menu, hidden, and their stage for the unit preview.
void BuildPopUps(mb::SceneManager& scenes, Menu_PANEL& menu);
// The settings panel and the notification request under the menu, hidden.
void BuildSettings(mb::SceneManager& scenes, Menu_PANEL& menu);
GameOver_PANEL* BuildGameOver(mb::SceneManager& scenes, mb::GameObject* root);
Success_PANEL* BuildSuccess(mb::SceneManager& scenes, mb::GameObject* root);
// The pending reward and its plain "collect" button.
MiniGameCurrencyUI* BuildRewardWheel(mb::SceneManager& scenes, mb::GameObject* parent);
// A speech bubble of the tutorial.
mb::GameObject* Bubble(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, std::string text);
// A pointing hand that bobs while shown.
mb::GameObject* Finger(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 position, float size);

}  // namespace menu_setup
