/*
 * Builds the treasure-key side of the game scene: the key manager, a strip on the menu showing the
 * road to the chest room, and an object that holds the level-won and key components.
 * CreateTreasureKeys is the way in; it looks the panels up on the UIController and hands their
 * objects to BuildRoad and BuildSuccessCounter. Those create the widgets and store them in the
 * fields of the TR_ components, which use them at run time. ChestRoomOfferChooser listens to the
 * key manager and picks which of the two buttons into the room is offered.
 */
#include "screens/TreasureKeysSetup.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "screens/Success_PANEL.h"
#include "screens/UIController.h"
#include "shop/TR_GameplayKeyDisplayer.h"
#include "shop/TR_Key.h"
#include "shop/TR_KeyManager.h"
#include "shop/TR_KeyOnLevelWon.h"
#include "shop/TR_KeyRewardedButtons.h"
#include "shop/TR_ManageDisplaying.h"
#include "shop/TR_RoadToChestRoomOverlay.h"
#include "shop/TR_RoomButtons.h"

namespace {

using namespace menu_ui;
using mb::GameObject;
using mb::SceneManager;

// The road takes the top row of the menu, right of the coin balance (the fight's life plate
// has that place only during a fight).
constexpr glm::vec2 kRoadAt{-30.f, -36.f};  // from the top right corner
constexpr glm::vec2 kRoadSize{660.f, 100.f};
// Together with the gap a step takes 124 units, so the steps start at x = 30, 154, 278 and so on.
constexpr float kStepWidth = 110.f;
constexpr float kStepGap = 14.f;
constexpr glm::vec4 kPlate{0.07f, 0.09f, 0.16f, 0.72f};
constexpr glm::vec4 kRoomButtonColor{0.95f, 0.72f, 0.12f, 1.f};

// Shows the plain way in once the road is full, the rewarded one before.
class ChestRoomOfferChooser : public mb::Component {
 protected:
  // The event is static and the lambda holds `this`, so the listener's id is kept for OnDestroy;
  // left registered, it would call into a destroyed component.
  void Awake() override {
    listener_ = TR_KeyManager::OnKeyUsedEvent.add([this] { Choose(); });
  }
  // The event only reports later key use, so the state at scene start needs a choice of its own.
  void Start() override { Choose(); }
  void OnDestroy() override { TR_KeyManager::OnKeyUsedEvent.remove(listener_); }

 private:
  // Does nothing while no TR_ManageDisplaying instance is set. The key manager is used without a
  // null check, so it must exist by the time this runs; CreateTreasureKeys creates it ahead of the
  // road.
  void Choose() {
    TR_ManageDisplaying* offers = TR_ManageDisplaying::Instance.get();
    if (!offers) return;
    if (TR_KeyManager::Instance()->canOpenChestRoom())
      offers->EnableGoToChestRoomButton();
    else
      offers->EnableChestRoomRewarded();
  }
  int listener_ = 0;
};

void BuildRoad(SceneManager& s, GameObject* menuRoot) {
  GameObject* road = Node(s, "RoadToChestRoom", menuRoot, {1.f, 1.f}, kRoadAt, kRoadSize);
  mb::UiImage* plate = road->addComponent<mb::UiImage>();
  plate->setSprite("bar");
  plate->color = kPlate;
  plate->setRaycastTarget(false);
  // Added before the loop, which reads the overlay's disabled colour and fills its two lists. Each
  // pass appends one entry to both, so an index means the same step in either list.
  TR_RoadToChestRoomOverlay* overlay = road->addComponent<TR_RoadToChestRoomOverlay>();
  for (int i = 0; i < TR_RoadToChestRoomOverlay::kFullRoad; ++i) {
    const float x = 30.f + static_cast<float>(i) * (kStepWidth + kStepGap);
    mb::UiImage* step = Image(s, "RoadStep", road, "bar", overlay->_roadStepDisabledColor, {0.f, 0.5f},
                              {x, 0.f}, {kStepWidth, 34.f});
    step->setRaycastTarget(false);
    overlay->_roadStepsFill.emplace_back(step);
    // Centred on its step: 110 / 2 - 36 leaves 19 units on either side of the 72-unit icon.
    mb::UiImage* key = Image(s, "Trophy", road, "key", kWhite, {0.f, 0.5f},
                             {x + kStepWidth * 0.5f - 36.f, 0.f}, {72.f, 72.f});
    key->setRaycastTarget(false);
    overlay->_trophysEnabled.emplace_back(key);
  }
  // The room at the road's end.
  const float finalX = 30.f + 3.f * (kStepWidth + kStepGap);
  // x is 30 + 3 * 124 = 402, where a fourth step would start. The factor 3 is written out, so
  // changing kFullRoad changes the number of steps but does not move this circle.
  mb::UiImage* final = Image(s, "FinalStep", road, "circle", overlay->_roadStepDisabledColor, {0.f, 0.5f},
                             {finalX, 0.f}, {84.f, 84.f});
  final->setRaycastTarget(false);
  overlay->_finalStepFill = final;
  Image(s, "Chest", &final->gameObject(), "gift", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {54.f, 54.f})
      ->setRaycastTarget(false);

  // The ways in, right of the road's end: plain with a full road, after a video before.
  TR_ManageDisplaying* offers = road->addComponent<TR_ManageDisplaying>();
  // Has the same place and size as the rewarded button below, so the two are alternatives and
  // would cover each other if both were shown.
  mb::Button* go =
      MakeButton(s, "chest-room", road, kRoomButtonColor, {1.f, 0.5f}, {-12.f, 0.f}, {150.f, 80.f});
  Label(s, "Label", &go->gameObject(), "Open", 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 70.f});
  go->gameObject().addComponent<TR_GoToChestRoomButton>();
  // Pulses between normal size and 1.1 without end, 0.45 seconds each way, in unscaled time so
  // that a paused game does not freeze it.
  mb::Engine::get()
      .tweens()
      .scale(go->transform(), 1.1f, 0.45f)
      .setEase(mb::Ease::InOutSine)
      .setLoops(-1, mb::LoopType::Yoyo)
      .setUpdate(true);
  offers->_goToChestRoomButton = &go->gameObject();

  mb::Button* ad = MakeButton(s, "chest-room-ad", road, kOrange, {1.f, 0.5f}, {-12.f, 0.f}, {150.f, 80.f});
  Image(s, "Video", &ad->gameObject(), "video", kWhite, {0.f, 0.5f}, {10.f, 0.f}, {52.f, 52.f})
      ->setRaycastTarget(false);
  Label(s, "Label", &ad->gameObject(), "Open", 40.f, kWhite, {1.f, 0.5f}, {-8.f, 0.f}, {84.f, 70.f});
  TR_GoToChestRoomRewardButton* reward = ad->gameObject().addComponent<TR_GoToChestRoomRewardButton>();
  reward->SetInteractableOFF = true;  // the offer switcher shows and hides it
  offers->_rewardedButtonChestRoom = &ad->gameObject();
  road->addComponent<ChestRoomOfferChooser>();
}

// "钥匙 n / 3" and the key icons, right of the success screen's trophy.
TR_GameplayKeyDisplayer* BuildSuccessCounter(SceneManager& s, GameObject* successRoot) {
  GameObject* plate = Node(s, "KeyCounter", successRoot, {0.5f, 1.f}, {270.f, -650.f}, {300.f, 150.f});
  mb::UiImage* back = plate->addComponent<mb::UiImage>();
  back->setSprite("panel");
  back->color = kPlate;
  back->setRaycastTarget(false);
  TR_GameplayKeyDisplayer* counter = plate->addComponent<TR_GameplayKeyDisplayer>();
  counter->_currentKeyRecoltedText =
      Label(s, "Count", plate, "0 / 3", 50.f, kGold, {0.5f, 1.f}, {0.f, -10.f}, {280.f, 64.f});
  // The icons sit at x = -90, 0 and 90 from the plate's middle and are stored left to right.
  for (int i = 0; i < 3; ++i) {
    mb::UiImage* icon = Image(s, "Key", plate, "key", kWhite, {0.5f, 0.f},
                              {-90.f + 90.f * static_cast<float>(i), 14.f}, {70.f, 70.f});
    icon->setRaycastTarget(false);
    counter->_keyIcons.emplace_back(icon);
  }
  return counter;
}

}  // namespace

void CreateTreasureKeys(SceneManager& s, UIController* ui) {
  SceneManager::BuildScope scope(s);
  s.create("TR_KeyManager")->addComponent<TR_KeyManager>();
  // Without a controller only the key manager exists: the function leaves before the road and
  // before the TR_Key object.
  if (!ui) {
    mb::log::error("Treasure keys: no screen controller, the road and the key counter are not built");
    return;
  }
  if (Menu_PANEL* menu = ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN))
    BuildRoad(s, &menu->gameObject());
  else
    mb::log::error("Treasure keys: no menu panel, the road to the chest room is not built");

  // Built whether or not the menu panel was found; a missing panel costs only the widgets that
  // belong on it.
  GameObject* giver = s.create("TR_Key");
  TR_KeyOnLevelWon* onWin = giver->addComponent<TR_KeyOnLevelWon>();
  onWin->key = giver->addComponent<TR_Key>();
  if (Success_PANEL* success = ui->PanelAs<Success_PANEL>(UIPanelName::LEVEL_SUCCESS))
    onWin->counter = BuildSuccessCounter(s, &success->gameObject());
  else
    mb::log::error("Treasure keys: no success panel, won keys are not shown");
}
