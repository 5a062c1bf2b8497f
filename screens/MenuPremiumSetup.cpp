// The premium soldiers' offer on the menu: a narrow panel at the right edge, below the endless
// tutorial's bubble and above the hero upgrade's and the rising text of a refused purchase, with one button
// per premium kind. A button puts that soldier on the field after a video; while no video is ready it
// reads as out of use.
#include "combat/PremiumRoster.h"
#include "monetization/RewardedPremiumUnit.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

constexpr glm::vec2 kPanelSize{210.f, 540.f};
constexpr glm::vec2 kPanelAt{-14.f, 0.f};  // from the middle of the right edge
constexpr glm::vec2 kButtonSize{186.f, 136.f};
constexpr float kTitleHeight = 70.f;
constexpr float kButtonGap = 18.f;

constexpr glm::vec4 kKindColors[] = {
    {0.36f, 0.33f, 0.5f, 1.f},  // the spy: night purple
    {0.9f, 0.42f, 0.16f, 1.f},  // the flamethrower: fire
    {0.16f, 0.62f, 0.8f, 1.f},  // the ray gun: its beam's blue
};

}  // namespace

void BuildPremiumOffer(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* panel = Node(scenes, "PremiumOffer", parent, {1.f, 0.5f}, kPanelAt, kPanelSize);
  panel->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  menu.ListButtons.push_back(&panel->transform());
  menu.premiumOffer = panel;
  Label(scenes, "Title", panel, "Special Forces", 38.f, kGold, {0.5f, 1.f}, {0.f, -8.f},
        {kPanelSize.x, kTitleHeight - 10.f});
  float top = kTitleHeight;
  for (size_t i = 0; i < PremiumRoster::kKinds.size(); ++i) {
    const PremiumRoster::Kind& kind = PremiumRoster::kKinds[i];
    mb::Button* button = MakeButton(scenes, std::string(kind.button), panel, kKindColors[i], {0.5f, 1.f},
                                    {0.f, -top}, kButtonSize);
    mb::GameObject* face = &button->gameObject();
    Image(scenes, "Badge", face, "diamond", kWhite, {0.5f, 1.f}, {0.f, -10.f}, {60.f, 60.f})->setRaycastTarget(false);
    Label(scenes, "Label", face, std::string(kind.label), 34.f, kWhite, {0.5f, 0.f}, {0.f, 8.f},
          {kButtonSize.x - 10.f, 56.f});
    Image(scenes, "Video", face, "video", kWhite, {0.f, 1.f}, {8.f, -8.f}, {46.f, 46.f})
        ->setRaycastTarget(false);
    RewardedPremiumUnit* offer = face->addComponent<RewardedPremiumUnit>();
    offer->premiumId = kind.id;
    offer->look = face->addComponent<mb::CanvasGroup>();
    top += kButtonSize.y + kButtonGap;
  }
}

}  // namespace menu_setup
