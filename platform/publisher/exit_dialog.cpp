// The platform's exit confirmation, drawn in game above everything but the ads.
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"

namespace mb {

namespace {

// The canvas of the open dialog, and the only record that one is open: it reads null once the
// object is gone.
Ref<GameObject> dialog;

// x is the offset from the middle of the parent's bottom edge. The dialog passes -190 and 190:
// centres 380 apart with buttons 300 wide leave a gap of 80.
GameObject* button(SceneManager& scenes, GameObject* parent, std::string name, std::string label, float x,
                   glm::vec4 color, std::function<void()> onClick) {
  GameObject* go = ui::create(scenes, std::move(name), parent);
  go->getComponent<RectTransform>()->anchorAt({0.5f, 0.f}).setSize({300, 130}).setPosition({x, 120});
  go->addComponent<UiImage>()->color = color;
  go->addComponent<Button>()->onClick.add(std::move(onClick));
  GameObject* text = ui::create(scenes, "Text", go);
  text->getComponent<RectTransform>()->stretch();
  Text* t = text->addComponent<Text>();
  t->setText(std::move(label));
  t->fontSize = 56.f;
  t->alignment = TextAnchor::MiddleCenter;
  return go;
}

}  // namespace

void ExitDialog::show() {
  // A second show() keeps the dialog that is already up.
  if (dialog.get()) return;
  if (!Engine::exists()) {
    log::error("Exit dialog not shown: no engine is running");
    return;
  }
  SceneManager& scenes = Engine::get().scenes();
  GameObject* canvas = ui::createCanvas(scenes, "ExitDialog");
  // Below the ad canvases, which sit at 9999 and 10000.
  canvas->getComponent<Canvas>()->sortingOrder = 9990;
  scenes.dontDestroyOnLoad(*canvas);
  GameObject* shade = ui::create(scenes, "ExitShade", canvas);
  shade->getComponent<RectTransform>()->stretch();
  shade->addComponent<UiImage>()->color = {0.f, 0.f, 0.f, 0.6f};
  GameObject* panel = ui::create(scenes, "ExitPanel", canvas);
  panel->getComponent<RectTransform>()->setSize({860, 520});
  panel->addComponent<UiImage>()->color = {0.96f, 0.93f, 0.86f, 1.f};
  GameObject* question = ui::create(scenes, "ExitQuestion", panel);
  question->getComponent<RectTransform>()->stretch(40, 60, 40, 260);
  Text* q = question->addComponent<Text>();
  q->setText("确定要退出游戏吗？");
  q->fontSize = 64.f;
  q->color = {0.2f, 0.15f, 0.1f, 1.f};
  q->alignment = TextAnchor::MiddleCenter;
  // Confirming closes the dialog and raises a flag; nothing ends inside the click handler, so the
  // current frame can finish.
  button(scenes, panel, "ExitConfirm", "确定", -190, {0.85f, 0.35f, 0.25f, 1.f}, [] {
    log::info("Exit confirmed");
    ExitDialog::hide();
    ProcessExit::request();
  });
  button(scenes, panel, "ExitCancel", "取消", 190, {0.4f, 0.6f, 0.85f, 1.f}, [] { ExitDialog::hide(); });
  dialog = canvas;
}

void ExitDialog::hide() {
  // Destroyed through the object's own scene manager, so hide() does not need to ask whether an
  // engine exists.
  if (GameObject* go = dialog.get()) go->scenes().destroy(go);
  // Cleared at once, so showing() is false and show() can build a new dialog straight away.
  dialog = {};
}

bool ExitDialog::showing() { return dialog.get() != nullptr; }

}  // namespace mb
