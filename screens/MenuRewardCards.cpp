#include "screens/MenuRewardCards.h"

#include <string>

#include "monetization/RewardedUnitButtons.h"
#include "monetization/RewardedUnit_Script.h"
#include "platform/render.h"
#include "screens/MenuWidgets.h"
#include "screens/PopUP_Reward.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

constexpr glm::vec2 kCardSize{280.f, 500.f};
constexpr float kCardStep = 300.f;
constexpr float kCardsY = -50.f;  // under the header, with the window's margin below
constexpr glm::vec2 kPreviewSize{230.f, 230.f};
constexpr float kPreviewY = 40.f;  // from the card's middle
// Each card's model stands on a stage of its own, far below the battlefield and far from the
// new-unit pop-up's stage and from each other, so that each preview camera sees one model.
constexpr glm::vec3 kFirstStage{200.f, -2000.f, 0.f};
constexpr glm::vec3 kStageStep{100.f, 0.f, 0.f};

}  // namespace

RewardedUnit_Script* BuildRewardCard(mb::SceneManager& scenes, PopUP_Reward& popUp, mb::GameObject* window,
                                     int index) {
  const float x = kCardStep * static_cast<float>(index - 1);
  mb::Button* card = MakeButton(scenes, "reward-unit-" + std::to_string(index + 1), window, kBlue,
                                {0.5f, 0.5f}, {x, kCardsY}, kCardSize);
  mb::GameObject* c = &card->gameObject();
  RewardedUnit_Script* script = c->addComponent<RewardedUnit_Script>();
  script->nameText = Label(scenes, "Name", c, "", 40.f, kWhite, {0.5f, 1.f}, {0.f, -20.f}, {260.f, 70.f});

  mb::UiImage* preview =
      Image(scenes, "Preview", c, "", kWhite, {0.5f, 0.5f}, {0.f, kPreviewY}, kPreviewSize);
  preview->setRaycastTarget(false);
  preview->gameObject().setActive(false);
  script->previewImage = preview;
  mb::UiImage* icon =
      Image(scenes, "Icon", c, "user", kWhite, {0.5f, 0.5f}, {0.f, kPreviewY}, {170.f, 170.f});
  icon->setRaycastTarget(false);
  script->previewIcon = &icon->gameObject();

  mb::GameObject* stars = Node(scenes, "Stars", c, {0.5f, 0.f}, {0.f, 130.f}, {260.f, 60.f});
  std::vector<mb::Ref<mb::GameObject>> marks;
  for (int i = 0; i < 3; ++i) {
    mb::UiImage* mark = Image(scenes, "Mark" + std::to_string(i + 1), stars, "star", kGold, {0.5f, 0.5f},
                              {-62.f + 62.f * static_cast<float>(i), 0.f}, {54.f, 54.f});
    mark->setRaycastTarget(false);
    marks.push_back(&mark->gameObject());
  }
  script->starts = std::move(marks);
  Image(scenes, "Video", c, "video", kWhite, {0.5f, 0.f}, {-80.f, 30.f}, {60.f, 60.f})
      ->setRaycastTarget(false);
  Label(scenes, "Free", c, "Claim Free", 34.f, kWhite, {0.5f, 0.f}, {30.f, 30.f}, {170.f, 60.f});

  // The stage: the model stands on it and the card's camera draws it into the preview.
  const glm::vec3 at = kFirstStage + kStageStep * static_cast<float>(index);
  mb::GameObject* stage = scenes.create("RewardCardStage" + std::to_string(index + 1));
  stage->transform().setPosition(at);
  mb::GameObject* spawn = scenes.create("posSpawnUnit", &stage->transform());
  spawn->transform().setLocalEulerAngles({0.f, 150.f, 0.f});
  script->posSpawnUnit = &spawn->transform();
  mb::GameObject* eye = scenes.create("PreviewCamera", &stage->transform());
  // Closer than the new-unit pop-up's camera: the soldier fills the card's smaller preview.
  eye->transform().setLocalPosition({0.f, 1.15f, -2.9f});
  eye->transform().lookAt(at + glm::vec3(0.f, 0.85f, 0.f));
  mb::Camera* camera = eye->addComponent<mb::Camera>();
  camera->fieldOfView = 38.f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 40.f;
  camera->backgroundColor = {0.18f, 0.36f, 0.6f, 1.f};  // the card's blue, a shade darker
  camera->depth = -10.f;
  camera->setEnabled(false);
  script->previewCamera = camera;

  // The press: shown and hidden with the card by the pop-up, so the monetization manager only
  // makes it pressable.
  RewardedChooseUnit* choose = c->addComponent<RewardedChooseUnit>();
  choose->SetInteractableOFF = true;
  choose->popUP = &popUp;
  choose->rewardParent = script;
  script->scriptButton = choose;
  c->setActive(false);
  return script;
}

}  // namespace menu_setup
