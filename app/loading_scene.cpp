#include "app/loading_scene.h"

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/LoadingController.h"

namespace mb::app {

namespace {

Text* label(SceneManager& s, GameObject* parent, const char* name, std::string text, float size, glm::vec2 pos,
            glm::vec2 box, glm::vec4 color) {
  GameObject* go = ui::create(s, name, parent);
  go->getComponent<RectTransform>()->anchorAt({0.5f, 0.5f}).setSize(box).setPosition(pos);
  Text* t = go->addComponent<Text>();
  t->setText(std::move(text));
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  return t;
}

}  // namespace

void buildLoadingScene(SceneManager& s, const std::string& gameScene, const std::string& crashAppId) {
  // A camera that only clears to the loading screen's sky colour behind the interface.
  GameObject* cam = s.create("Main Camera");
  cam->addComponent<Camera>()->backgroundColor = {0.33f, 0.56f, 0.82f, 1.f};
  RenderSettings::current().fog = false;

  GameObject* canvas = ui::createCanvas(s, "LoadingCanvas");
  GameObject* sky = ui::create(s, "Background", canvas);
  sky->getComponent<RectTransform>()->stretch();
  sky->addComponent<UiImage>()->color = {0.33f, 0.56f, 0.82f, 1.f};

  // The title on a shield.
  GameObject* badge = ui::create(s, "Badge", canvas);
  badge->getComponent<RectTransform>()->anchorAt({0.5f, 0.5f}).setSize({360, 360}).setPosition({0, 420});
  UiImage* shield = badge->addComponent<UiImage>();
  shield->setSprite("shield");
  shield->color = {1.f, 0.86f, 0.3f, 1.f};
  shield->preserveAspect = true;
  Text* title = label(s, canvas, "Title", "Merge Bastion", 150.f, {0, 90}, {1000, 200}, {1, 1, 1, 1});
  title->outlineColor = {0.12f, 0.2f, 0.4f, 1.f};
  title->outlineWidth = 8.f;
  label(s, canvas, "Subtitle", "Merge. Defend. Win.", 56.f, {0, -40}, {1000, 90}, {1.f, 0.93f, 0.7f, 1.f});

  // The bar: a dark track with a bright fill that grows from the left.
  GameObject* track = ui::create(s, "LoadingBar", canvas);
  track->getComponent<RectTransform>()->anchorAt({0.5f, 0.f}).setSize({820, 70}).setPosition({0, 420});
  UiImage* trackImage = track->addComponent<UiImage>();
  trackImage->setSprite("bar");
  trackImage->color = {0.1f, 0.18f, 0.35f, 0.85f};
  GameObject* fillObject = ui::create(s, "Fill", track);
  fillObject->getComponent<RectTransform>()->stretch(8, 8, 8, 8);
  UiImage* fill = fillObject->addComponent<UiImage>();
  fill->setSprite("white");
  fill->type = UiImage::Type::Filled;
  fill->fillMethod = UiImage::FillMethod::Horizontal;
  fill->fillAmount = 0.f;
  fill->color = {1.f, 0.8f, 0.2f, 1.f};
  GameObject* textObject = ui::create(s, "LoadingText", canvas);
  textObject->getComponent<RectTransform>()->anchorAt({0.5f, 0.f}).setSize({900, 80}).setPosition({0, 320});
  Text* loadingText = textObject->addComponent<Text>();
  loadingText->setText("正在加载中......");
  loadingText->fontSize = 46.f;
  loadingText->alignment = TextAnchor::MiddleCenter;

  LoadingController* loader = s.create("Loader")->addComponent<LoadingController>();
  loader->sceneName = gameScene;
  // The desktop's services are ready at once; 0.7 s shows the title (it needs no fade to read)
  // and keeps a window start within a second of the interactive menu.
  loader->servicesMaxLoadTime = 0.7f;
  loader->crashAppId = crashAppId;
  loader->fill_image = fill;
}

}  // namespace mb::app
