/*
 * Base for the screen tests: the constructor clears static state and makes the canvas, and the
 * helpers then build elements, panels and finally a controller over those panels. Panels have to
 * exist before controller() is called, since it takes them as its list.
 */
#pragma once
// A headless engine with one canvas, tiny panels and a screen controller built over them.
#include <initializer_list>
#include <string>
#include <vector>

#include "flow/GlobalDate.h"
#include "platform/ui.h"
#include "screens/UIController.h"
#include "screens/UIPanel.h"
#include "support/engine_fixture.h"

namespace mb::test {

class ScreensTest : public EngineTest {
 protected:
  ScreensTest() {
    // These statics outlive a test, so values left by an earlier one would otherwise leak into the
    // next.
    UIController::lastBottomOffset = 0.f;
    UIController::lastBottomOffsetPIXELS = 0.f;
    GlobalDate::gameState = GlobalDate::GameState::NONE;
    canvas = ui::createCanvas(scenes(), "Canvas");
  }

  GameObject* element(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = ui::create(scenes(), name, parent ? parent : canvas);
    go->getComponent<RectTransform>()->stretch();
    return go;
  }

  template <class P = UIPanel>
  P* panel(const std::string& name, UIPanelName id) {
    GameObject* go = element(name);
    go->addComponent<CanvasGroup>();
    P* p = go->addComponent<P>();
    p->PanelName = id;
    return p;
  }

  // A controller that wakes with these panels (and the optional parts) already set.
  UIController* controller(std::initializer_list<UIPanel*> panels, RectTransform* offset = nullptr,
                           UiImage* flash = nullptr) {
    SceneManager::BuildScope scope(scenes());
    UIController* c = scenes().create("UIController")->addComponent<UIController>();
    for (UIPanel* p : panels) c->UIPanels.emplace_back(p);
    c->ScreenOffset = offset;
    c->FlashImage = flash;
    return c;
  }

  // All three conditions must hold, so a panel still fading or not yet taking input does not count
  // as visible. The alpha limit leaves room for rounding at the end of a fade.
  static bool visible(UIPanel* p) {
    return p->gameObject().activeSelf() && p->PanelCanvasGroup()->alpha() > 0.999f &&
           p->PanelCanvasGroup()->interactable();
  }

  GameObject* canvas = nullptr;
};

}  // namespace mb::test
