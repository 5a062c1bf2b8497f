/*
 * Builds the hero upgrade screen in code and attaches it to the title menu, hidden.
 * CreateHeroUpgradeScreen makes the window, the close button and the hero preview, then calls
 * BuildBlock once for each row of kBlocks. Each block ties its labels, coin button and video
 * button to one BoutonUpgradeUI, which points back to the shared HeroUpgradeUI. The title panel
 * must already be known to the UIController, or nothing is built.
 */
#include "screens/HeroUpgradeSetup.h"

#include <string>

#include "hero/BoutonUpgradeUI.h"
#include "hero/HeroPreview.h"
#include "hero/HeroUpgradeUI.h"
#include "monetization/RewardedUpgradeLVLUP.h"
#include "platform/log.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"
#include "screens/UiBurst.h"

namespace {

using namespace menu_ui;
using menu_setup::OnClick;

constexpr glm::vec2 kWindowSize{980.f, 1400.f};
constexpr float kWindowY = -40.f;  // a little low, clear of the coin balance at the top
constexpr glm::vec2 kPreviewSize{440.f, 440.f};
// With the 440 height the picture ends at -580, 30 above the first block.
constexpr float kPreviewTop = -140.f;
constexpr glm::vec2 kBlockSize{900.f, 236.f};
constexpr float kFirstBlockTop = -610.f;
// Leaves 20 units between blocks 236 high: tops at -610, -866 and -1122, the last one ending at
// -1358 inside the 1400 window. A fourth row would start at -1378 and not fit.
constexpr float kBlockStep = 256.f;
constexpr glm::vec2 kBuySize{300.f, 170.f};
// A deep blue, so the price reads in yellow when affordable and in red when not.
constexpr glm::vec4 kBuyColor{0.13f, 0.36f, 0.66f, 1.f};
// The preview's stage: far below the battlefield, away from the pop-ups' stages.
constexpr glm::vec3 kPreviewStage{-200.f, -2000.f, 0.f};

// What sets one upgrade block apart from the others. The button name also goes into the block's
// node name, so it should differ from row to row.
struct BlockLook {
  Hero::typeUpgrade type;
  const char* button;  // click name of the coin button; the video's adds "-video"
  const char* title;
  const char* icon;
  const char* suffix;
};

// The order here is the order from top to bottom and in listUpgradeBouton.
constexpr BlockLook kBlocks[] = {
    {Hero::typeUpgrade::Damage, "upgrade-damage", "Damage", "fire", " 点"},
    {Hero::typeUpgrade::Bullet, "upgrade-bullet", "Bullet Capacity", "crosshairs", " 发"},
    {Hero::typeUpgrade::Reload, "upgrade-reload", "Reload Speed", "hourglass", " 秒"},
};

BoutonUpgradeUI* BuildBlock(mb::SceneManager& scenes, HeroUpgradeUI& screen, mb::GameObject* window,
                            const BlockLook& look, int index) {
  mb::GameObject* go = Node(scenes, std::string("Block_") + look.button, window, {0.5f, 1.f},
                            {0.f, kFirstBlockTop - kBlockStep * static_cast<float>(index)}, kBlockSize);
  go->addComponent<mb::UiImage>()->setSprite("panel").color = kWindowPlate;
  BoutonUpgradeUI* block = go->addComponent<BoutonUpgradeUI>();
  block->type = look.type;
  block->scriptParent = &screen;
  block->textToAddAtEnd = look.suffix;

  mb::UiImage* badge = Image(scenes, "Badge", go, "circle", kBlue, {0.f, 0.5f}, {28.f, 0.f}, {164.f, 164.f});
  badge->setRaycastTarget(false);
  Image(scenes, "Icon", &badge->gameObject(), look.icon, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f})
      ->setRaycastTarget(false);
  Label(scenes, "Title", go, look.title, 44.f, kGold, {0.f, 1.f}, {222.f, -16.f}, {330.f, 56.f},
        mb::TextAnchor::MiddleLeft);
  // Value, level and price start as empty labels; the block keeps pointers to them so their text
  // can be set later.
  block->currentValue = Label(scenes, "Value", go, "", 62.f, kWhite, {0.f, 0.5f}, {222.f, 0.f}, {330.f, 80.f},
                              mb::TextAnchor::MiddleLeft);
  block->currentLVL = Label(scenes, "Level", go, "", 38.f, {0.75f, 0.8f, 0.88f, 1.f}, {0.f, 0.f}, {222.f, 20.f},
                            {330.f, 56.f}, mb::TextAnchor::MiddleLeft);

  // Coins: "升级" over the coin and the price; the price (coin and all) leaves at the last level.
  mb::Button* buy = MakeButton(scenes, look.button, go, kBuyColor, {1.f, 0.5f}, {-28.f, 0.f}, kBuySize);
  mb::GameObject* b = &buy->gameObject();
  Label(scenes, "Label", b, "Upgrade", 44.f, kWhite, {0.5f, 1.f}, {0.f, -14.f}, {260.f, 60.f});
  block->currentPrice = Label(scenes, "Price", b, "", 48.f, BoutonUpgradeUI::kPriceAffordable, {0.5f, 0.f},
                              {24.f, 18.f}, {190.f, 70.f}, mb::TextAnchor::MiddleLeft);
  // The coin spans -62 to -6 from the left edge of the price, a gap of 6. With the price shifted
  // right by 24, the pair sits roughly in the middle of the button.
  Image(scenes, "Coin", &block->currentPrice->gameObject(), "coin", kWhite, {0.f, 0.5f}, {-62.f, 0.f},
        {56.f, 56.f})
      ->setRaycastTarget(false);
  block->currentPrice->outlineWidth = 3.f;
  buy->setDisabledTint({0.5f, 0.5f, 0.55f, 1.f});  // greyed at the last level
  block->Button_LvlUP = b;
  // The coin path calls LevelUp(false) directly. The video button gets no click handler here; its
  // RewardedUpgradeLVLUP is given the upgrade type and the block instead.
  OnClick<BoutonUpgradeUI>(buy, block, [](BoutonUpgradeUI& u) { u.LevelUp(false); });

  // The video: in the coin button's place, when the coins fall short and a video is ready.
  mb::Button* video = MakeButton(scenes, std::string(look.button) + "-video", go, kOrange, {1.f, 0.5f},
                                 {-28.f, 0.f}, kBuySize);
  mb::GameObject* v = &video->gameObject();
  Image(scenes, "Video", v, "video", kWhite, {0.5f, 1.f}, {0.f, -16.f}, {70.f, 70.f})->setRaycastTarget(false);
  Label(scenes, "Label", v, "Free Upgrade", 42.f, kWhite, {0.5f, 0.f}, {0.f, 18.f}, {270.f, 60.f});
  RewardedUpgradeLVLUP* rewarded = v->addComponent<RewardedUpgradeLVLUP>();
  rewarded->upgrade = look.type;
  rewarded->block = block;
  v->setActive(false);
  block->Button_LvlUP_Rewarded = v;

  // The sparkle rises from the middle of the value.
  mb::GameObject* sparks = Node(scenes, "Sparks", go, {0.f, 0.5f}, {330.f, 0.f}, {10.f, 10.f});
  block->effectLvlUP = sparks->addComponent<UiBurst>();
  return block;
}

}  // namespace

HeroUpgradeUI* CreateHeroUpgradeScreen(mb::SceneManager& scenes, UIController* ui) {
  // A null controller and a missing title panel end the same way: an error is logged, null is
  // returned and no object is created.
  Menu_PANEL* menu = ui ? ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN) : nullptr;
  if (!menu) {
    mb::log::error("Hero upgrade screen: no menu to put it on");
    return nullptr;
  }
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = Fill(scenes, "HeroUpgradePanel", &menu->gameObject());
  Shade(scenes, root);
  HeroUpgradeUI* screen = root->addComponent<HeroUpgradeUI>();
  screen->panelMenu = menu;
  mb::GameObject* window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, kWindowY}, kWindowSize);
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Label(scenes, "Title", window, "Hero Upgrade", 68.f, kGold, {0.5f, 1.f}, {0.f, -34.f}, {600.f, 100.f});
  mb::Button* close = MakeButton(scenes, "upgrade-close", window, kGrey, {1.f, 1.f}, {-24.f, -24.f}, {100.f, 100.f});
  Image(scenes, "Cross", &close->gameObject(), "close", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {62.f, 62.f});
  OnClick<HeroUpgradeUI>(close, screen, [](HeroUpgradeUI& s) { s.DisplayHeroUpgrade(false); });

  // The picture starts without a sprite and is handed to the preview, whose animator the screen
  // then keeps.
  mb::UiImage* picture = Image(scenes, "HeroPicture", window, "", kWhite, {0.5f, 1.f}, {0.f, kPreviewTop}, kPreviewSize);
  picture->setRaycastTarget(false);
  HeroPreview* preview = HeroPreview::Build(scenes, *picture, kPreviewStage);
  screen->heroAnim = preview->animator;

  int index = 0;
  for (const BlockLook& look : kBlocks) screen->listUpgradeBouton.push_back(BuildBlock(scenes, *screen, window, look, index++));

  root->setActive(false);
  // Set last, so the menu does not point to a half-built screen.
  menu->panelUpgrade = screen;
  return screen;
}
