/*
 * Builds a confirm-or-cancel window that starts hidden, then shows it with a short pop. Build adds
 * one callback to the click event of each button and nothing that hides the panel, so closing it
 * is up to the callbacks. Show finds the window again by the child name set in Build.
 */
#include "screens/ExitPanelSetup.h"

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/MenuWidgets.h"

namespace exit_panel {

namespace {

constexpr glm::vec2 kWindowSize{860.f, 520.f};
constexpr glm::vec2 kButtonSize{300.f, 130.f};
constexpr float kPopSeconds = 0.2f;

}  // namespace

mb::GameObject* Build(mb::SceneManager& scenes, mb::GameObject* parent, std::function<void()> onConfirm,
                      std::function<void()> onCancel) {
  using namespace menu_ui;
  mb::GameObject* root = Fill(scenes, "ExitPanel", parent);
  Shade(scenes, root);
  mb::GameObject* window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, 0.f}, kWindowSize);
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Label(scenes, "ExitQuestion", window, "Quit the game?", 60.f, kWhite, {0.5f, 1.f}, {0.f, -90.f},
        {kWindowSize.x - 80.f, 160.f});
  // The centres at -190 and 190 and the 300 width leave 80 units between the buttons.
  mb::Button* confirm =
      MakeButton(scenes, "ExitConfirm", window, kRed, {0.5f, 0.f}, {-190.f, 120.f}, kButtonSize);
  Label(scenes, "Text", &confirm->gameObject(), "Confirm", 56.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, kButtonSize);
  confirm->onClick.add(std::move(onConfirm));
  mb::Button* cancel =
      MakeButton(scenes, "ExitCancel", window, kBlue, {0.5f, 0.f}, {190.f, 120.f}, kButtonSize);
  Label(scenes, "Text", &cancel->gameObject(), "Cancel", 56.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, kButtonSize);
  cancel->onClick.add(std::move(onCancel));
  root->setActive(false);
  return root;
}

void Show(mb::GameObject& panel) {
  panel.setActive(true);
  mb::Transform* window = panel.transform().find("Window");
  if (!window) return;
  mb::TweenManager& tweens = mb::Engine::get().tweens();
  // Ends a pop still running from an earlier call; two scale tweens on one window would fight over
  // its size.
  tweens.kill(window);
  window->setLocalScale(glm::vec3(0.8f));
  tweens.scale(*window, 1.f, kPopSeconds).setEase(mb::Ease::OutBack).setUpdate(true);
}

}  // namespace exit_panel
