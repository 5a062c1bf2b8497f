// The two result screens over a dark shade: a big title, the fight's kills, and the way
// out — the reward and its "collect" (a won level, an ended endless run) or "return" (a
// lost level). The more-games button sits at the very bottom.
#include "economy/MiniGameCurrencyUI.h"
#include "screens/GameOver_PANEL.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Success_PANEL.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

mb::GameObject* PanelRoot(mb::SceneManager& scenes, std::string name, mb::GameObject* root) {
  mb::GameObject* go = Fill(scenes, std::move(name), root);
  go->addComponent<mb::CanvasGroup>();
  mb::UiImage* shade = go->addComponent<mb::UiImage>();
  shade->color = {0.04f, 0.05f, 0.08f, 0.82f};
  return go;
}

mb::Text* KillsRow(mb::SceneManager& scenes, mb::GameObject* page, float y) {
  Label(scenes, "KillsLabel", page, "歼敌数：", 56.f, kWhite, {0.5f, 1.f}, {-190.f, y}, {360.f, 90.f},
        mb::TextAnchor::MiddleRight);
  return Label(scenes, "Kills", page, "0", 64.f, kGold, {0.5f, 1.f}, {160.f, y}, {300.f, 90.f},
               mb::TextAnchor::MiddleLeft);
}

mb::GameObject* MoreGames(mb::SceneManager& scenes, mb::GameObject* panel) {
  mb::Button* more =
      MakeButton(scenes, "more-games", panel, kGrey, {0.5f, 0.f}, {0.f, 110.f}, {400.f, 110.f});
  Label(scenes, "Label", &more->gameObject(), "更多游戏", 44.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {360.f, 90.f});
  more->gameObject().setActive(false);
  return &more->gameObject();
}

}  // namespace

MiniGameCurrencyUI* BuildRewardWheel(mb::SceneManager& scenes, mb::GameObject* parent) {
  mb::GameObject* go = Node(scenes, "MiniGameCurrencyUI", parent, {0.5f, 0.f}, {0.f, 290.f}, {720.f, 440.f});
  go->addComponent<mb::UiImage>()->setSprite("panel").color = kPanel;
  MiniGameCurrencyUI* wheel = go->addComponent<MiniGameCurrencyUI>();
  Label(scenes, "Title", go, "本局收益", 44.f, kWhite, {0.5f, 1.f}, {0.f, -24.f}, {500.f, 70.f});
  Image(scenes, "Coin", go, "coin", kWhite, {0.5f, 0.5f}, {-150.f, 40.f}, {100.f, 100.f});
  wheel->normalCurrency = Label(scenes, "Amount", go, "0", 84.f, kGold, {0.5f, 0.5f}, {60.f, 40.f},
                                {300.f, 110.f}, mb::TextAnchor::MiddleLeft);
  mb::Button* collect = MakeButton(scenes, "collect", go, kGreen, {0.5f, 0.f}, {0.f, 30.f}, {460.f, 140.f});
  Label(scenes, "Label", &collect->gameObject(), "领取", 60.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {420.f, 110.f});
  OnClick<MiniGameCurrencyUI>(collect, wheel, [](MiniGameCurrencyUI& w) { w.CollectCurrencyNormal(); });
  wheel->buttonNormalCollect = &collect->gameObject();
  return wheel;
}

GameOver_PANEL* BuildGameOver(mb::SceneManager& scenes, mb::GameObject* root) {
  mb::GameObject* go = PanelRoot(scenes, "GameOver_PANEL", root);
  GameOver_PANEL* panel = go->addComponent<GameOver_PANEL>();
  panel->PanelName = UIPanelName::GAME_OVER;

  mb::GameObject* normal = Fill(scenes, "Panel_NormalGO", go);
  Label(scenes, "Title", normal, "失败", 150.f, kRed, {0.5f, 1.f}, {0.f, -300.f}, {900.f, 190.f});
  Label(scenes, "Subtitle", normal, "基地被摧毁", 56.f, kWhite, {0.5f, 1.f}, {0.f, -500.f}, {900.f, 80.f});
  panel->enemyKill.push_back(KillsRow(scenes, normal, -640.f));
  mb::Button* back = MakeButton(scenes, "return", normal, kOrange, {0.5f, 0.f}, {0.f, 340.f}, {520.f, 160.f});
  Image(scenes, "Icon", &back->gameObject(), "refresh", kWhite, {0.f, 0.5f}, {40.f, 0.f}, {80.f, 80.f});
  Label(scenes, "Label", &back->gameObject(), "重新挑战", 60.f, kWhite, {0.5f, 0.5f}, {40.f, 0.f},
        {360.f, 110.f});
  panel->btnReturn = back;
  panel->Panel_NormalGO = normal;

  mb::GameObject* endless = Fill(scenes, "Panel_EndlessGO", go);
  Label(scenes, "Title", endless, "无尽模式结束", 100.f, kGold, {0.5f, 1.f}, {0.f, -300.f}, {960.f, 140.f});
  Label(scenes, "Subtitle", endless, "基地被摧毁", 56.f, kWhite, {0.5f, 1.f}, {0.f, -460.f}, {900.f, 80.f});
  panel->enemyKill.push_back(KillsRow(scenes, endless, -590.f));
  mb::GameObject* best = Node(scenes, "BestObj", endless, {0.5f, 1.f}, {0.f, -710.f}, {640.f, 110.f});
  Image(scenes, "Trophy", best, "trophy", kGold, {0.f, 0.5f}, {20.f, 0.f}, {96.f, 96.f});
  Label(scenes, "Label", best, "最高纪录！", 72.f, kGold, {0.5f, 0.5f}, {50.f, 0.f}, {500.f, 100.f});
  best->setActive(false);
  panel->BestObj = best;
  panel->posMoneySpawn =
      &Node(scenes, "posMoneySpawn", endless, {0.5f, 0.5f}, {0.f, -150.f}, {10.f, 10.f})->transform();
  panel->miniGameEndLess = BuildRewardWheel(scenes, endless);
  endless->setActive(false);
  panel->Panel_EndlessGO = endless;

  mb::GameObject* more = MoreGames(scenes, go);
  OnClick<GameOver_PANEL>(more->getComponent<mb::Button>(), panel,
                          [](GameOver_PANEL& p) { p.OpenMoreGame(); });
  panel->btnOpenMoreGame = more;
  return panel;
}

Success_PANEL* BuildSuccess(mb::SceneManager& scenes, mb::GameObject* root) {
  mb::GameObject* go = PanelRoot(scenes, "Success_PANEL", root);
  Success_PANEL* panel = go->addComponent<Success_PANEL>();
  panel->PanelName = UIPanelName::LEVEL_SUCCESS;
  Label(scenes, "Title", go, "胜利！", 150.f, kGold, {0.5f, 1.f}, {0.f, -300.f}, {900.f, 190.f});
  Label(scenes, "Subtitle", go, "关卡完成", 60.f, kWhite, {0.5f, 1.f}, {0.f, -500.f}, {900.f, 90.f});
  Image(scenes, "Trophy", go, "trophy", kGold, {0.5f, 1.f}, {0.f, -620.f}, {280.f, 280.f});
  panel->minGame = BuildRewardWheel(scenes, go);
  mb::GameObject* more = MoreGames(scenes, go);
  OnClick<Success_PANEL>(more->getComponent<mb::Button>(), panel, [](Success_PANEL& p) { p.OpenMoreGame(); });
  panel->btnOpenMoreGame = more;
  return panel;
}

}  // namespace menu_setup
