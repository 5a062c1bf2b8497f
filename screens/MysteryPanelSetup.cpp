/*
 * Builds the gift window, the 3D stand where the won hat turns and the manager, all from code in
 * one call. CreateMysteryGifts looks up the success screen first, because the window hangs under
 * the same parent; without it nothing is built and null comes back. Widgets that change later are
 * handed to the panel through its fields, while BuildStand gives the manager the holder and the
 * panel the camera, stage and confetti. The panel is registered and hidden last, once those fields
 * are filled.
 */
#include "screens/MysteryPanelSetup.h"

#include "economy/Extender.h"
#include "monetization/RB_UnlockDance.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Success_PANEL.h"
#include "screens/UIController.h"
#include "shop/MysteryItemPannel.h"
#include "shop/MysteryManager.h"

using namespace menu_ui;
using menu_setup::OnClick;

namespace {

constexpr glm::vec2 kWindowSize{900.f, 1360.f};
constexpr glm::vec2 kGiftSize{320.f, 320.f};
constexpr float kGiftY = -470.f;  // the gift's centre, down from the window's top
constexpr glm::vec2 kStandImageSize{440.f, 440.f};
constexpr glm::vec2 kGaugeSize{720.f, 84.f};
constexpr float kGaugeY = -800.f;
constexpr glm::vec2 kMainButtonSize{560.f, 160.f};
constexpr float kMainButtonBottom = 230.f;
constexpr glm::vec2 kNoThanksSize{360.f, 100.f};
constexpr float kNoThanksBottom = 80.f;
// One full turn takes 360 / 45 = 8 seconds.
constexpr float kTurnDegreesPerSecond = 45.f;

constexpr glm::vec4 kGiftColor{0.93f, 0.3f, 0.36f, 1.f};
constexpr glm::vec4 kTrack{0.05f, 0.05f, 0.08f, 0.9f};
constexpr glm::vec4 kGaugeFill{1.f, 0.72f, 0.2f, 1.f};

// Turns the won hat slowly on its stand, on real time like the panel's fades.
class TurnOnStand : public mb::Component {
 protected:
  void Update() override {
    transform().rotate({0.f, kTurnDegreesPerSecond * engine().time().unscaledDeltaTime(), 0.f});
  }
};

// Places a node by its centre, with y measured from the parent's top edge. The gift at -470 with
// height 320 spans -310 to -630; the taller stand image, 440, spans -250 to -690 round the same
// middle.
mb::GameObject* Centered(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, float y,
                         glm::vec2 size) {
  mb::GameObject* go = Node(scenes, std::move(name), parent, {0.5f, 1.f}, {0.f, y + size.y * 0.5f}, size);
  go->getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f}).setPosition({0.f, y});
  return go;
}

// The stand: a pedestal with the hat's holder on top, a camera facing it, and the confetti
// that bursts around the hat.
void BuildStand(mb::SceneManager& scenes, MysteryManager& manager, MysteryItemPannel& panel) {
  namespace prim = mb::primitives;
  mb::GameObject* stage = scenes.create("MysteryStand");
  stage->transform().setPosition(mystery_setup::kStandAt);

  mb::GameObject* pedestal = scenes.create("Pedestal", &stage->transform());
  pedestal->transform().setLocalPosition({0.f, -0.15f, 0.f});
  mb::MeshRenderer* stone = pedestal->addComponent<mb::MeshRenderer>();
  stone->setMesh(prim::cylinder(0.42f, 0.3f, 20));
  stone->setMaterials({mb::Material::shared({0.86f, 0.74f, 0.42f, 1.f}, "mystery-stand")});
  mb::GameObject* rim = scenes.create("Rim", &stage->transform());
  rim->transform().setLocalPosition({0.f, -0.33f, 0.f});
  mb::MeshRenderer* rimRenderer = rim->addComponent<mb::MeshRenderer>();
  rimRenderer->setMesh(prim::cylinder(0.5f, 0.08f, 20));
  rimRenderer->setMaterials({mb::Material::shared({0.62f, 0.48f, 0.24f, 1.f}, "mystery-stand-rim")});

  mb::GameObject* holder = scenes.create("_mysteryGiftHolder", &stage->transform());
  // The holder turns, not the hat, so whatever is parented under it turns too, with no script of
  // its own.
  holder->addComponent<TurnOnStand>();
  manager._mysteryGiftHolder = &holder->transform();

  mb::GameObject* confetti = scenes.create("Confetti", &stage->transform());
  confetti->transform().setLocalPosition({0.f, 0.2f, 0.f});
  auto* ps = confetti->addComponent<mb::ParticleSystem>();
  // The confetti waits for an explicit play. All 60 particles leave at time 0 and live 1.6 s at
  // most, so a burst is over soon after its 1.2 s duration.
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 1.2f;
  ps->bursts = {{0.f, 60}};
  ps->startSpeed = {1.2f, 2.4f};
  ps->startSize = {0.07f, 0.12f};
  ps->startLifetime = {1.f, 1.6f};
  ps->startColor = {1.f, 0.9f, 0.3f, 1.f};  // gold turning pink as it falls
  ps->colorAtEnd = {1.f, 0.35f, 0.6f, 0.5f};
  ps->look.additive = true;  // bright over the window's dark blue
  ps->gravity = 2.5f;
  ps->shape = mb::ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.1f;
  panel._confettiParticles = ps;

  mb::GameObject* eye = scenes.create("MysteryCamera", &stage->transform());
  eye->transform().setLocalPosition({0.f, 0.95f, -2.7f});
  // Needs the eye's position set first and takes a world point, hence kStandAt in the sum. The eye
  // is 0.87 above the aim and 2.7 away along z, so it looks down about 18 degrees from some 2.8
  // units, well inside the clip planes.
  eye->transform().lookAt(mystery_setup::kStandAt + glm::vec3(0.f, 0.08f, 0.f));
  mb::Camera* camera = eye->addComponent<mb::Camera>();
  camera->fieldOfView = 34.f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 20.f;
  camera->backgroundColor = kWindow;  // the stand seems to stand in the window itself
  camera->depth = -10.f;
  camera->setEnabled(false);
  panel.previewCamera = camera;
  panel.standObject = stage;
  // Done last, because a walk down the children reaches only those that exist by now; a model
  // added to the holder later is not covered.
  Extender::ChangeLayersRecursively(stage->transform(), "UI");
}

mb::Button* Labelled(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec4 color,
                     glm::vec2 position, glm::vec2 size, std::string text, float fontSize) {
  mb::Button* button = MakeButton(scenes, std::move(name), parent, color, {0.5f, 0.f}, position, size);
  Label(scenes, "Label", &button->gameObject(), std::move(text), fontSize, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        size - glm::vec2(30.f, 20.f));
  // Scale zero hides the button and its children while the object stays active; it has to be
  // scaled up to be seen.
  button->gameObject().transform().setLocalScale(glm::vec3(0.f));
  return button;
}

}  // namespace

MysteryManager* CreateMysteryGifts(mb::SceneManager& scenes, UIController* ui) {
  mb::SceneManager::BuildScope scope(scenes);
  // A null controller is tolerated here and leaves success null, so the single check below covers
  // a missing controller, screen or parent. Past it, ui is known to be non-null, which the
  // AddPanel call relies on.
  Success_PANEL* success = ui ? ui->PanelAs<Success_PANEL>(UIPanelName::LEVEL_SUCCESS) : nullptr;
  mb::Transform* panels = success ? success->transform().parent() : nullptr;
  if (!panels) {
    mb::log::error("Mystery gifts: no success screen to stand over, the gift panel is not built");
    return nullptr;
  }

  // A sibling of the success screen, so deactivating that screen does not take this panel with it.
  mb::GameObject* root = Fill(scenes, "MysteryItemPannel", &panels->gameObject());
  root->addComponent<mb::CanvasGroup>();
  Shade(scenes, root);
  MysteryItemPannel* panel = root->addComponent<MysteryItemPannel>();
  panel->PanelName = UIPanelName::MYSTERY;

  mb::GameObject* window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, 0.f}, kWindowSize);
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Label(scenes, "Title", window, "Mystery Gift", 84.f, kGold, {0.5f, 1.f}, {0.f, -40.f}, {800.f, 120.f});
  Label(scenes, "Hint", window,
        "每通过 " + std::to_string(mystery_setup::kStepsPerGift) + " 关可打开一个礼物", 40.f,
        {0.85f, 0.88f, 0.92f, 1.f}, {0.5f, 1.f}, {0.f, -165.f}, {800.f, 70.f});

  mb::GameObject* gift = Centered(scenes, "_mysteryImage", window, kGiftY, kGiftSize);
  mb::UiImage* box = gift->addComponent<mb::UiImage>();
  box->setSprite("gift");
  box->color = kGiftColor;
  box->setRaycastTarget(false);
  panel->_mysteryImage = gift;

  // Shares the gift's centre so the two pictures can swap in place; the stand starts inactive and
  // the box is seen first.
  mb::GameObject* stand = Centered(scenes, "_previewImage", window, kGiftY, kStandImageSize);
  mb::UiImage* standImage = stand->addComponent<mb::UiImage>();
  standImage->setSprite("circle");
  standImage->setRaycastTarget(false);
  stand->setActive(false);
  panel->_previewImage = stand;

  mb::GameObject* gauge = Centered(scenes, "Gauge", window, kGaugeY, kGaugeSize);
  mb::UiImage* track = gauge->addComponent<mb::UiImage>();
  track->setSprite("bar");
  track->color = kTrack;
  track->setRaycastTarget(false);
  panel->_mysteryFillingImage =
      HorizontalFill(scenes, "_mysteryFillingImage", gauge, kGaugeFill, kGaugeSize - glm::vec2(12.f));
  // A notch between two steps, so the gauge reads as levels.
  const float inner = kGaugeSize.x - 12.f;
  // Five steps need four dividers, so i runs from 1 to 4. With inner = 720 - 12 = 708, x is 141.6
  // - 354 = -212.4 for the first and 212.4 for the last, measured from the gauge's middle.
  for (int i = 1; i < mystery_setup::kStepsPerGift; ++i) {
    const float x =
        inner * static_cast<float>(i) / static_cast<float>(mystery_setup::kStepsPerGift) - inner * 0.5f;
    mb::UiImage* notch = Image(scenes, "Step" + std::to_string(i), gauge, "white", kTrack, {0.5f, 0.5f},
                               {x, 0.f}, {6.f, kGaugeSize.y - 12.f});
    notch->preserveAspect = false;
    notch->setRaycastTarget(false);
  }
  // Created after the fill and the notches so that it draws over them; the outline keeps it
  // readable on both the bright fill and the dark track.
  mb::Text* percentage = Label(scenes, "_mysteryItemPercentage", gauge, "0%", 60.f, kWhite, {0.5f, 0.5f},
                               {0.f, 0.f}, kGaugeSize);
  percentage->outlineColor = {0.06f, 0.07f, 0.12f, 1.f};
  percentage->outlineWidth = 4.f;
  panel->_mysteryItemPercentage = percentage;

  mb::Button* unlock = Labelled(scenes, "mystery-unlock", window, kGreen, {0.f, kMainButtonBottom},
                                kMainButtonSize, "Open Gift", 62.f);
  Image(scenes, "Video", &unlock->gameObject(), "video", kWhite, {0.f, 0.5f}, {36.f, 0.f}, {80.f, 80.f})
      ->setRaycastTarget(false);
  unlock->gameObject().addComponent<RB_UnlockDance>();
  panel->_unlockMysteryUnlockableButton = &unlock->gameObject();

  // Takes exactly the place and size of the unlock button, so only one of the two should be scaled
  // up at a time.
  mb::Button* next = Labelled(scenes, "mystery-continue", window, kBlue, {0.f, kMainButtonBottom},
                              kMainButtonSize, "Continue", 62.f);
  panel->_continueButton = &next->gameObject();
  mb::Button* noThanks = Labelled(scenes, "mystery-nothanks", window, kGrey, {0.f, kNoThanksBottom},
                                  kNoThanksSize, "No Thanks", 46.f);
  panel->_noThanksButton = &noThanks->gameObject();

  // The manager lives on an object of its own, so hiding the panel does not stop it.
  MysteryManager* manager = scenes.create("MysteryManager")->addComponent<MysteryManager>();
  manager->MysteryItemPannel = panel;
  // The same constant drives the hint's text and the notches, so the three agree.
  manager->totalStepsToGetGift = mystery_setup::kStepsPerGift;
  manager->mysteryAnimationTime = mystery_setup::kGaugeSeconds;
  for (mb::Button* leave : {next, noThanks})
    OnClick<MysteryManager>(leave, manager, [](MysteryManager& m) { m.ContinueToNextLevel(); });
  BuildStand(scenes, *manager, *panel);

  ui->AddPanel(*panel);
  panel->HideInstantly();
  return manager;
}
