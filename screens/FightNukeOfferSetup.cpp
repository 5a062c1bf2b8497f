#include "screens/FightNukeOfferSetup.h"

#include "monetization/RewardedNuke.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/MenuWidgets.h"

namespace {

using namespace menu_ui;

// Right column, from the vertical middle: the nuke button spans -70 to 150; the offer sits
// above it, under the bonus column (from 420 up), where only the nuke tutorial's pointer
// goes, and that shows only while the nuke is charged, when the offer is hidden.
constexpr glm::vec2 kOfferSize{220.f, 96.f};
constexpr glm::vec2 kOfferAt{-30.f, 218.f};
constexpr glm::vec4 kInk{0.06f, 0.07f, 0.12f, 1.f};

}  // namespace

mb::GameObject* BuildNukeOffer(mb::SceneManager& scenes, Gameplay_PANEL& panel, mb::GameObject* root) {
  mb::Button* offer = MakeButton(scenes, "nuke-rewarded", root, kOrange, {1.f, 0.5f}, kOfferAt, kOfferSize);
  mb::GameObject* go = &offer->gameObject();
  Image(scenes, "Video", go, "video", kWhite, {0.f, 0.5f}, {10.f, 0.f}, {52.f, 52.f})
      ->setRaycastTarget(false);
  mb::Text* label =
      Label(scenes, "Label", go, "Free Nuke", 36.f, kWhite, {1.f, 0.5f}, {-8.f, 0.f}, {146.f, 70.f});
  label->outlineColor = kInk;
  label->outlineWidth = 3.f;
  // Shown and hidden by the fight display (SetNuke); the monetization manager only makes it
  // pressable.
  RewardedNuke* nuke = go->addComponent<RewardedNuke>();
  nuke->SetInteractableOFF = true;
  nuke->gamePlay = &panel;
  go->setActive(false);
  panel.nukeRewarded = go;
  return go;
}
