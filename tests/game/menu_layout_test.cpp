// The menu's layout as a player sees it on a 540 × 960 screen, measured on the real game
// scene: the tutorial's bubbles and fingers sit beside what they are about, clear of the hero,
// the field with its level label and every control or label shown; a window over the menu (a
// pop-up, the settings) is drawn over everything else, dims it and puts the tutorial away; a
// refused purchase's text rises clear of every button; the settings window is opaque and
// filled.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "combat/Unit.h"
#include "economy/BonusManager.h"
#include "economy/MiniGameCurrencyUI.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "hero/Hero.h"
#include "hero/HeroUpgradeUI.h"
#include "platform/effects.h"
#include "platform/mesh.h"
#include "platform/publisher.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "play.h"
#include "screens/EffectUP_UI.h"
#include "screens/Menu_PANEL.h"
#include "screens/POPUP_NewUnit.h"
#include "screens/Success_PANEL.h"
#include "screens/UIController.h"
#include "support/temp_dir.h"

namespace {

using game_test::caseWithUnit;
using game_test::json;
using game_test::Play;
using game_test::Session;
using mb::GameObject;
using mb::UiRect;

bool overlap(const UiRect& a, const UiRect& b) {
  return !a.empty() && !b.empty() && !UiRect::intersect(a, b).empty();
}
UiRect unite(const UiRect& a, const UiRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
std::string describe(const UiRect& r) {
  return "(" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) +
         ")-(" + std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) +
         ")";
}

bool under(const GameObject* go, const GameObject* ancestor) {
  for (const mb::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

// The groups' alpha down to the object times its graphic's own.
float shownAlpha(const GameObject& go) {
  if (!go.activeInHierarchy()) return 0.f;
  float alpha = 1.f;
  if (const mb::Graphic* g = go.getComponent<mb::Graphic>()) alpha = g->color.a;
  for (const mb::Transform* t = &go.transform(); t; t = t->parent())
    if (const mb::CanvasGroup* group = t->gameObject().getComponent<mb::CanvasGroup>())
      alpha *= group->alpha();
  return alpha;
}

// The tutorial's layer (its bubbles and fingers) is on screen.
bool tutorialShown(const Menu_PANEL& menu) { return menu.objTutoMenu && shownAlpha(*menu.objTutoMenu) > 0.f; }

// Something the player sees, by name, where it is on screen (window pixels).
struct Area {
  std::string name;
  UiRect rect;
  const GameObject* object = nullptr;  // the interface object, when it is one
};

// Looks at the running game scene as a player would.
class Screen {
 public:
  explicit Screen(Play& play) : play_(play) {}

  mb::Engine& engine() { return play_.session().engine(); }
  Menu_PANEL& menu() {
    Menu_PANEL* menu = UIController::Instance->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN);
    EXPECT_TRUE(menu);
    return *menu;
  }
  UiRect screen() { return {glm::vec2(0.f), glm::vec2(engine().screen().size())}; }

  UiRect rectOf(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return {};
    const mb::RectTransform* rect = go->getComponent<mb::RectTransform>();
    return rect ? rect->screenRect() : UiRect{};
  }

  // The projection of the meshes under `root` (inactive ones left out).
  static UiRect projected(const GameObject& root) {
    UiRect r;
    const mb::Camera* camera = mb::Camera::main();
    if (!camera) return r;
    for (mb::MeshRenderer* m : root.getComponentsInChildren<mb::MeshRenderer>()) {
      if (!m->mesh() || m->mesh()->empty()) continue;
      const mb::Bounds& b = m->mesh()->bounds();
      const glm::mat4 world = m->transform().localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                               i & 4 ? b.max.z : b.min.z};
        const glm::vec3 p = camera->worldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.f)));
        r = unite(r, {glm::vec2(p.x, p.y) - 0.5f, glm::vec2(p.x, p.y) + 0.5f});
      }
    }
    return r;
  }
  UiRect hero() { return projected(Hero::instance->gameObject()); }
  // The field's shown cases: the open ones and the locked one with its padlock.
  UiRect field() {
    UiRect r;
    for (const auto& c : FieldManager::instance->listFieldCase)
      if (c && (!c->isLock || (c->lockObj && c->lockObj->activeInHierarchy())))
        r = unite(r, projected(c->gameObject()));
    return r;
  }
  // The same cases one by one: what lies between them (the sand beside the far, narrower rows)
  // is free.
  std::vector<Area> fieldCases() {
    std::vector<Area> out;
    for (const auto& c : FieldManager::instance->listFieldCase)
      if (c && (!c->isLock || (c->lockObj && c->lockObj->activeInHierarchy())))
        out.push_back({"field case " + c->gameObject().name(), projected(c->gameObject())});
    return out;
  }
  // The level label over the locked case ("第4关"), empty when no case shows one.
  UiRect lockLabel() {
    UiRect r;
    const mb::Camera* camera = mb::Camera::main();
    for (const auto& c : FieldManager::instance->listFieldCase) {
      if (!c || !c->lockObj || !c->lockObj->activeInHierarchy() || !c->textLvl) continue;
      mb::EffectDrawList quads;
      c->textLvl->appendGeometry(*camera, quads);
      for (const mb::EffectVertex& v : quads.vertices) {
        const glm::vec3 p = camera->worldToScreenPoint(v.position);
        r = unite(r, {glm::vec2(p.x, p.y), glm::vec2(p.x, p.y) + 0.01f});
      }
    }
    return r;
  }

  // Every button and label of the interface the player can see now, outside `except`.
  std::vector<Area> controlsAndLabels(const std::vector<const GameObject*>& except) {
    std::vector<Area> out;
    auto excluded = [&](const GameObject* go) {
      return std::any_of(except.begin(), except.end(), [&](const GameObject* e) { return under(go, e); });
    };
    for (mb::Button* b : engine().scenes().findObjectsOfType<mb::Button>())
      if (!excluded(&b->gameObject()) && shownAlpha(b->gameObject()) > 0.f)
        out.push_back({"button " + b->gameObject().name(), rectOf(&b->gameObject()), &b->gameObject()});
    for (mb::Text* t : engine().scenes().findObjectsOfType<mb::Text>())
      if (!t->text.empty() && !excluded(&t->gameObject()) && shownAlpha(t->gameObject()) > 0.f)
        out.push_back({"label \"" + t->text + "\"", rectOf(&t->gameObject()), &t->gameObject()});
    std::erase_if(out, [](const Area& a) { return a.rect.empty(); });
    return out;
  }

  // Lets a second pass while recording the union of where each object was drawn, so that a
  // bobbing finger or a pulsing button is measured over its whole course.
  std::map<const GameObject*, UiRect> sweep(const std::vector<const GameObject*>& objects,
                                            float seconds = 1.f) {
    std::map<const GameObject*, UiRect> out;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
      play_.session().frame(Session::kHeadlessFrameTime);
      mb::CanvasSystem::of(engine()).layout();
      for (const GameObject* go : objects)
        if (shownAlpha(*go) > 0.f) out[go] = unite(out[go], rectOf(go));
    }
    return out;
  }

  // The order the interface draws its objects in: parents before children, later siblings
  // on top.
  std::map<const GameObject*, int> drawOrder() {
    std::map<const GameObject*, int> order;
    std::function<void(const mb::Transform&)> walk = [&](const mb::Transform& t) {
      order[&t.gameObject()] = static_cast<int>(order.size());
      for (const mb::Transform* child : t.children()) walk(*child);
    };
    const mb::Transform* root = &menu().transform();
    while (root->parent()) root = root->parent();
    walk(*root);
    return order;
  }

 private:
  Play& play_;
};

// A fresh data folder whose store already holds `ints` (and a coin balance when above 0).
void Prepare(const std::filesystem::path& dir, const std::map<std::string, int>& ints, float coins = -1.f) {
  auto store = mb::PrefStore::open(dir);
  for (const auto& [key, value] : ints) store->setInt(key, value);
  if (coins >= 0.f) store->setFloat("TotalCurrencyKey", coins);
}
std::map<std::string, int> PastTheTutorials(int level) {
  return {{"FirstLaunchGame", 1},
          {"TutoMenu", 1},
          {"TutoMenu_2", 1},
          {"TutoGamePlay_2", 1},
          {"LM_CurrentLevel", level}};
}

class MenuLayoutTest : public ::testing::Test {
 protected:
  // The tutorial's bubbles and fingers shown now (the merge finger, which slides over the
  // units it asks to merge, left aside) are on screen, clear of each other, of the hero, of
  // the field and its level label, and of every control and label; a finger is measured
  // over its bob, a control over its pulse.
  void ExpectTutorialClear(Screen& screen, const std::string& when) {
    SCOPED_TRACE(when);
    Menu_PANEL& menu = screen.menu();
    ASSERT_TRUE(tutorialShown(menu));
    std::vector<const GameObject*> parts;
    for (const GameObject* go :
         {menu.InfoBuyUnit.get(), menu.FingerBuy.get(), menu.FingerStart.get(), menu.InfoMerge.get(),
          menu.infoUpgradeHero.get(), menu.boutonInfoUpgrade.get(), menu.infoEndless.get(),
          menu.boutonInfoEndless.get()})
      if (go && go->activeInHierarchy()) parts.push_back(go);
    ASSERT_FALSE(parts.empty());
    mb::CanvasSystem::of(screen.engine()).layout();
    std::vector<Area> others = screen.controlsAndLabels({menu.objTutoMenu.get()});
    std::vector<const GameObject*> tracked = parts;
    for (mb::Button* b : screen.engine().scenes().findObjectsOfType<mb::Button>())
      tracked.push_back(&b->gameObject());
    const auto swept = screen.sweep(tracked);
    for (Area& a : others)
      if (swept.count(a.object)) a.rect = unite(a.rect, swept.at(a.object));
    others.push_back({"the hero", screen.hero()});
    others.push_back({"the field", screen.field()});
    others.push_back({"the locked case's label", screen.lockLabel()});
    for (const GameObject* part : parts) {
      const UiRect rect = swept.count(part) ? swept.at(part) : UiRect{};
      ASSERT_FALSE(rect.empty()) << part->name();
      EXPECT_EQ(UiRect::intersect(rect, screen.screen()), rect) << part->name() << " leaves the screen";
      for (const Area& other : others)
        EXPECT_FALSE(overlap(rect, other.rect)) << part->name() << " " << describe(rect) << " covers "
                                                << other.name << " " << describe(other.rect);
      for (const GameObject* peer : parts) {
        if (peer != part && swept.count(peer)) {
          EXPECT_FALSE(overlap(rect, swept.at(peer))) << part->name() << " covers " << peer->name();
        }
      }
    }
  }

  // The menus a widget of the menu's corners is checked on: the first levels' small field, a
  // large field past the hero upgrade's level, and the endless page.
  struct MenuCase {
    const char* name;
    int level;
    bool endlessPage;
  };
  static constexpr MenuCase kMenuCases[] = {{"level 2", 2, false}, {"level 20", 20, false}, {"endless page", 20, true}};

  // A returning player's menu of that case, with no coins, its videos ready and no pop-up open.
  static std::unique_ptr<Play> OpenMenu(const std::filesystem::path& data, const MenuCase& c) {
    auto prefs = PastTheTutorials(c.level);
    prefs["FirstEndless"] = 1;
    prefs["FirstTimeUpgade"] = 1;
    Prepare(data, prefs, 0.f);
    auto play = std::make_unique<Play>(data);
    json s = play->run(std::string("ads ready\nwait 2.5\n") + (c.endlessPage ? "click mode-endless\nwait 0.5\n" : "") +
                       "state\n")
                 .at(0);
    EXPECT_TRUE(s["popup"].is_null());
    return play;
  }

  // `rect` (the widget `what` under `widget`) is on screen and clear of every other control and
  // label, of the hero, of the field and of the locked case's label.
  static void ExpectClearOfTheMenu(Screen& screen, const UiRect& rect, const GameObject* widget, const std::string& what) {
    EXPECT_EQ(UiRect::intersect(rect, screen.screen()), rect) << what << " leaves the screen";
    std::vector<Area> others = screen.controlsAndLabels({widget});
    ASSERT_FALSE(others.empty());
    others.push_back({"the hero", screen.hero()});
    others.push_back({"the field", screen.field()});
    others.push_back({"the locked case's label", screen.lockLabel()});
    for (const Area& other : others)
      EXPECT_FALSE(overlap(rect, other.rect))
          << what << " " << describe(rect) << " covers " << other.name << " " << describe(other.rect);
  }

  mb::test::TempDir dir;
};

TEST_F(MenuLayoutTest, TheFirstMenusTutorialPointsBesideItsButtonsAndHidesUnderTheNewUnitPopUp) {
  Play play(dir.path());
  Screen screen(play);
  json s = play.run("ads unavailable\nwait 3.5\ntap 540 1000\nkey M\nwait 3\nclick collect-rewarded\nwait 4\nclick mystery-nothanks\nwait 2\nstate\n")
               .at(0);
  ASSERT_EQ(s["tutorial"], 1);
  ExpectTutorialClear(screen, "step 1: buy");

  // The purchase brings the new-unit pop-up over the tutorial's next step.
  s = play.run("click buy\nwait 0.5\nstate\n").at(0);
  ASSERT_EQ(s["popup"], "NewUnit");
  ASSERT_EQ(s["tutorial"], 2);
  Menu_PANEL& menu = screen.menu();
  EXPECT_FALSE(tutorialShown(menu)) << "the tutorial is put away under a pop-up";
  EXPECT_EQ(shownAlpha(*menu.FingerStart), 0.f) << "no finger over the pop-up";
  const auto order = screen.drawOrder();
  const GameObject* popUp = &menu.popUp->gameObject();
  const GameObject* shade =
      popUp->transform().find("Shade") ? &popUp->transform().find("Shade")->gameObject() : nullptr;
  ASSERT_TRUE(shade);
  for (const GameObject* go : {menu.FingerStart.get(), menu.objTutoMenu.get(), menu.startButton.get()})
    EXPECT_GT(order.at(shade), order.at(go)) << "the pop-up's backdrop is drawn over " << go->name();
  for (mb::Text* t : screen.engine().scenes().findObjectsOfType<mb::Text>()) {
    const auto at = order.find(&t->gameObject());
    if (at != order.end() && !under(&t->gameObject(), popUp) && shownAlpha(t->gameObject()) > 0.f &&
        !t->text.empty()) {
      EXPECT_GT(order.at(shade), at->second) << "\"" << t->text << "\" shows over the backdrop";
    }
  }

  s = play.run("click close\nwait 0.4\nstate\n").at(0);
  ASSERT_TRUE(s["popup"].is_null());
  EXPECT_TRUE(tutorialShown(menu)) << "back once the pop-up is closed";
  ExpectTutorialClear(screen, "step 2: start");

  s = play.run("click start\nwait 2\nkey M\nwait 3\nclick collect-rewarded\nwait 4\nclick mystery-nothanks\nwait 2\nstate\n").at(0);
  ASSERT_EQ(s["tutorial"], 3);
  ExpectTutorialClear(screen, "step 3: buy to merge");
  s = play.run("click buy\nwait 0.5\nstate\n").at(0);
  ASSERT_EQ(s["tutorial"], 4);
  ExpectTutorialClear(screen, "step 4: merge");
  const int a = caseWithUnit(s), b = caseWithUnit(s, a + 1);
  ASSERT_GE(b, 0);
  s = play.run("drag-case " + std::to_string(b) + " " + std::to_string(a) + "\nwait 0.5\nstate\n").at(0);
  ASSERT_EQ(s["tutorial"], 5);
  ExpectTutorialClear(screen, "step 5: start");
}

TEST_F(MenuLayoutTest, TheAccessButtonsStepsPointBesideThemAndEndWhenTheirButtonIsPressed) {
  struct Case {
    int level;
    bool upgradeSeen;  // "FirstTimeUpgade": the hero-upgrade step is over, the endless one shows
    int step, done;
    const char* press;
  };
  // Levels at each of the menu camera's views the steps show at.
  for (const Case& c : {Case{5, false, 6, 7, "upgrade-hero"}, Case{10, false, 6, 7, "upgrade-hero"},
                        Case{8, true, 8, 9, "mode-endless"}, Case{15, true, 8, 9, "mode-endless"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", step " + std::to_string(c.step));
    mb::test::TempDir data;
    auto prefs = PastTheTutorials(c.level);
    if (c.upgradeSeen) prefs["FirstTimeUpgade"] = 1;
    Prepare(data.path(), prefs);
    {
      Play play(data.path());
      Screen screen(play);
      json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
      if (!s["popup"].is_null()) s = play.run("click close\nwait 0.4\nstate\n").at(0);  // a new world's
      ASSERT_EQ(s["tutorial"], c.step);
      ExpectTutorialClear(screen, "before the press");
      Menu_PANEL& menu = screen.menu();
      // The endless tab's finger points where the free-coins gift sits: the gift steps aside.
      EXPECT_EQ(menu.freeCoinsGift->activeInHierarchy(), c.step != 8);
      s = play.run(std::string("click ") + c.press + "\nwait 0.3\nstate\n").at(0);
      EXPECT_EQ(s["tutorial"], c.done) << "pressing the button the finger points at ends the step";
      EXPECT_TRUE(menu.freeCoinsGift->activeInHierarchy()) << "and comes back once the step is over";
      EXPECT_FALSE(menu.boutonInfoUpgrade->activeInHierarchy());
      EXPECT_FALSE(menu.boutonInfoEndless->activeInHierarchy());
    }
    if (c.step == 6) {
      Play again(data.path());
      EXPECT_NE(again.run("wait 2.5\nstate\n").at(0)["tutorial"], 6) << "and for good";
      EXPECT_EQ(again.pref("FirstTimeUpgade", 0), 1);
    }
  }
}

TEST_F(MenuLayoutTest, TheResultScreensNativeAdLeavesTheRewardWheelAndEveryButtonInSight) {
  // A won level above the free ones, its wheel sweeping (the endless run's game-over screen
  // builds the same reward block in the same place).
  mb::test::TempDir data;
  Prepare(data.path(), PastTheTutorials(6));
  Play play(data.path());
  Screen screen(play);
  json s = play.run("ads ready\nwait 2.5\nclick start\nwait 1\nkey m\nwait 1.5\nstate\n").at(0);
  ASSERT_EQ(s["state"], "LEVEL_SUCCESS");
  ASSERT_TRUE(s["nativeAd"].get<bool>());
  const std::optional<UiRect> ad = mb::AdService::nativeRect("load_msg");
  ASSERT_TRUE(ad.has_value());
  EXPECT_EQ(UiRect::intersect(*ad, screen.screen()), *ad) << "on screen";
  const Success_PANEL* success = UIController::Instance->PanelAs<Success_PANEL>(UIPanelName::LEVEL_SUCCESS);
  ASSERT_TRUE(success && success->minGame);
  mb::CanvasSystem::of(screen.engine()).layout();
  // The ad's own placeholder (its canvas and label) aside.
  std::vector<const GameObject*> adLayer;
  for (mb::Canvas* c : screen.engine().scenes().findObjectsOfType<mb::Canvas>())
    if (c->gameObject().name().starts_with("AdNative")) adLayer.push_back(&c->gameObject());
  ASSERT_FALSE(adLayer.empty());
  std::vector<Area> others = screen.controlsAndLabels(adLayer);
  others.push_back({"the reward wheel", screen.rectOf(&success->minGame->gameObject())});
  for (const Area& other : others)
    EXPECT_FALSE(overlap(*ad, other.rect)) << "the native ad " << describe(*ad) << " covers " << other.name << " "
                                           << describe(other.rect);
}

TEST_F(MenuLayoutTest, ARefusedPurchasesTextRisesClearOfEveryButtonOnAPlateFittedToIt) {
  struct Case {
    const char* name;
    float coins;
    bool fullField;
    const char* text;
  };
  for (const Case& c : {Case{"too few coins, the rewarded unit offered", 3.f, false, "金币不足！"},
                        Case{"field full", 5000.f, true, "战场已满，合并或出售士兵！"}}) {
    SCOPED_TRACE(c.name);
    mb::test::TempDir data;
    auto prefs = PastTheTutorials(1);
    if (c.fullField) {
      // Every open case of the first level holds a unit already seen (no pop-up).
      for (int i = 0; i < 6; ++i) {
        prefs["Unit_Case" + std::to_string(i)] = i % 3;
        prefs["Unit_Level" + std::to_string(i)] = 1;
        prefs["Unit_StarsLevel" + std::to_string(i)] = 1;
      }
      for (const char* seen : {"Unit_0_1", "Unit_1_1", "Unit_2_1"}) prefs[seen] = 1;
    }
    Prepare(data.path(), prefs, c.coins);
    Play play(data.path());
    Screen screen(play);
    json s = play.run("ads ready\nwait 2.5\nstate\n").at(0);
    ASSERT_TRUE(s["popup"].is_null());
    play.run("click buy\n");
    Menu_PANEL& menu = screen.menu();
    EffectUP_UI* tip = nullptr;
    for (EffectUP_UI* e : screen.engine().scenes().findObjectsOfType<EffectUP_UI>()) tip = e;
    ASSERT_TRUE(tip);
    mb::Text* label = tip->gameObject().getComponentInChildren<mb::Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, c.text);

    // Over its whole flight, against the buttons as they are meanwhile (the rewarded one comes
    // half a second after the refusal).
    std::vector<const GameObject*> tracked{&tip->gameObject()};
    for (mb::Button* b : screen.engine().scenes().findObjectsOfType<mb::Button>())
      tracked.push_back(&b->gameObject());
    const auto swept = screen.sweep(tracked, EffectUP_UI::kLifetime - 0.05f);
    ASSERT_TRUE(swept.count(&tip->gameObject()));
    const UiRect flight = swept.at(&tip->gameObject());
    if (c.fullField) {
      EXPECT_FALSE(menu.RewardedBuyButton->activeInHierarchy());
    } else {
      EXPECT_TRUE(menu.RewardedBuyButton->activeInHierarchy())
          << "the case with the rewarded button over the buy one";
    }
    for (const auto& [go, rect] : swept) {
      if (go != &tip->gameObject()) {
        EXPECT_FALSE(overlap(flight, rect))
            << "the text " << describe(flight) << " covers " << go->name() << " " << describe(rect);
      }
    }
    EXPECT_EQ(UiRect::intersect(flight, screen.screen()), flight) << "on screen";

    // One line at its full size, on a plate no wider than the text and its margins.
    const mb::RectTransform* labelRect = label->gameObject().getComponent<mb::RectTransform>();
    const mb::TextLayout& line = label->layout();
    EXPECT_EQ(line.lines.size(), 1u);
    EXPECT_FLOAT_EQ(line.size, label->fontSize * labelRect->canvasScale()) << "not shrunk to fit";
    const float plate = tip->gameObject().getComponent<mb::RectTransform>()->rectSize().x;
    const float text = line.extent.x / labelRect->canvasScale();
    EXPECT_GE(plate, text);
    EXPECT_LE(plate, text + 100.f) << "fitted to the text";
  }
}

TEST_F(MenuLayoutTest, TheSettingsAreAnOpaqueFilledWindowOverADimmedScreenAndTheTutorialWaits) {
  // The first menu tutorial is on screen when the settings open.
  Prepare(dir.path(), {{"FirstLaunchGame", 1}, {"LM_CurrentLevel", 2}});
  Play play(dir.path());
  Screen screen(play);
  json s = play.run("ads unavailable\nwait 2.5\nstate\n").at(0);
  ASSERT_EQ(s["tutorial"], 1);
  Menu_PANEL& menu = screen.menu();
  ASSERT_TRUE(tutorialShown(menu));
  play.run("click settings\nwait 0.5\n");
  mb::CanvasSystem::of(screen.engine()).layout();
  ASSERT_TRUE(menu.settingPanel->activeInHierarchy());
  EXPECT_FALSE(tutorialShown(menu)) << "the tutorial waits under the settings";

  const GameObject* panel = menu.settingPanel.get();
  const GameObject* window = &panel->transform().find("Window")->gameObject();
  const GameObject* shade = &panel->transform().find("Shade")->gameObject();
  EXPECT_FLOAT_EQ(shownAlpha(*window), 1.f) << "nothing shows through the window";
  EXPECT_EQ(screen.rectOf(shade), screen.screen()) << "the backdrop covers the screen";
  EXPECT_GE(shownAlpha(*shade), 0.7f) << "and dims what lies behind";
  const auto order = screen.drawOrder();
  for (mb::Graphic* g : screen.engine().scenes().findObjectsOfType<mb::Graphic>()) {
    const GameObject& go = g->gameObject();
    const auto at = order.find(&go);  // other canvases draw by their own order
    if (at == order.end() || under(&go, panel) || shownAlpha(go) <= 0.f || screen.rectOf(&go).empty())
      continue;
    EXPECT_GT(order.at(shade), at->second) << go.name() << " shows over the settings' backdrop";
  }

  // The window's controls fill it: no empty band across it taller than a row or so.
  const UiRect frame = screen.rectOf(window);
  std::vector<UiRect> parts;
  for (const mb::Transform* child : window->transform().children())
    if (!screen.rectOf(&child->gameObject()).empty()) parts.push_back(screen.rectOf(&child->gameObject()));
  ASSERT_GE(parts.size(), 6u);
  std::sort(parts.begin(), parts.end(), [](const UiRect& x, const UiRect& y) { return x.min.y < y.min.y; });
  float reached = frame.min.y, widest = 0.f;
  for (const UiRect& p : parts) {
    EXPECT_EQ(UiRect::intersect(p, frame), p) << "inside the window";
    widest = std::max(widest, p.min.y - reached);
    reached = std::max(reached, p.max.y);
  }
  widest = std::max(widest, frame.max.y - reached);
  EXPECT_LE(widest, 0.1f * frame.height())
      << "an empty band of " << widest << " px in a " << frame.height() << " px window";

  play.run("click settings-close\nwait 0.3\n");
  EXPECT_TRUE(tutorialShown(menu));
}

TEST_F(MenuLayoutTest, TheHeroUpgradeScreenDimsTheMenuLeavesTheBalanceInSightAndKeepsItsPartsApart) {
  // Every kind of block at once: the damage at its last level, the magazine affordable, the
  // reload short of coins with its video ready.
  auto prefs = PastTheTutorials(10);
  prefs["FirstEndless"] = 1;
  prefs["FirstTimeUpgade"] = 1;
  prefs["Rifle_Key_LvlUpgradeDamage"] = 20;
  Prepare(dir.path(), prefs, 90.f);
  Play play(dir.path());
  Screen screen(play);
  json s = play.run("ads ready\nwait 2.5\nclick upgrade-hero\nwait 0.6\nstate\n").at(0);
  ASSERT_EQ(s["upgradeScreen"]["damage"]["offer"], "maxed");
  ASSERT_EQ(s["upgradeScreen"]["bullet"]["offer"], "coins");
  ASSERT_EQ(s["upgradeScreen"]["reload"]["offer"], "video");
  mb::CanvasSystem::of(screen.engine()).layout();

  const GameObject* panel = &screen.menu().panelUpgrade->gameObject();
  const GameObject* window = &panel->transform().find("Window")->gameObject();
  const GameObject* shade = &panel->transform().find("Shade")->gameObject();
  const GameObject* balance = nullptr;  // the coin balance's plate, drawn over every panel
  for (const mb::Transform* t = &screen.menu().transform(); t; t = t->parent())
    if (const mb::Transform* found = t->find("Currency")) balance = &found->gameObject();
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(screen.rectOf(shade), screen.screen()) << "the backdrop covers the screen";
  const auto order = screen.drawOrder();
  for (mb::Graphic* g : screen.engine().scenes().findObjectsOfType<mb::Graphic>()) {
    const GameObject& go = g->gameObject();
    const auto at = order.find(&go);
    if (at == order.end() || under(&go, panel) || under(&go, balance) || shownAlpha(go) <= 0.f ||
        screen.rectOf(&go).empty())
      continue;
    EXPECT_GT(order.at(shade), at->second) << go.name() << " shows over the upgrade screen's backdrop";
  }

  const UiRect frame = screen.rectOf(window);
  EXPECT_EQ(UiRect::intersect(frame, screen.screen()), frame) << "the window is on screen";
  for (const Area& coins : screen.controlsAndLabels({panel})) {
    if (under(coins.object, balance)) {
      EXPECT_FALSE(overlap(coins.rect, frame)) << coins.name << " is hidden by the window";
    }
  }
  std::vector<Area> parts = screen.controlsAndLabels({});
  std::erase_if(parts, [&](const Area& a) { return !under(a.object, window); });
  ASSERT_GE(parts.size(), 12u);
  for (const Area& a : parts) {
    EXPECT_EQ(UiRect::intersect(a.rect, frame), a.rect) << a.name << " leaves the window";
    for (const Area& b : parts) {
      if (&a != &b && !under(a.object, b.object) && !under(b.object, a.object)) {
        EXPECT_FALSE(overlap(a.rect, b.rect)) << a.name << " " << describe(a.rect) << " covers " << b.name << " "
                                              << describe(b.rect);
      }
    }
  }
}

TEST_F(MenuLayoutTest, TheBonusOfferAndTheRunningBonusesSitClearOfEverythingElseInTheMenu) {
  struct Case {
    int level;
    bool upgradeSeen;
    int tutorial;  // the access button's step on screen meanwhile
  };
  // The hero upgrade's and the endless mode's steps, at the small and the larger fields.
  for (const Case& c : {Case{5, false, 6}, Case{8, true, 8}, Case{15, true, 8}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    mb::test::TempDir data;
    auto prefs = PastTheTutorials(c.level);
    if (c.upgradeSeen) prefs["FirstTimeUpgade"] = 1;
    Prepare(data.path(), prefs);
    Play play(data.path());
    Screen screen(play);
    json s = play.run("ads ready\nwait 2.5\nstate\n").at(0);
    if (!s["popup"].is_null()) s = play.run("click close\nwait 0.4\nstate\n").at(0);
    ASSERT_EQ(s["tutorial"], c.tutorial);
    BonusManager* bonuses = BonusManager::instance.get();
    ASSERT_TRUE(bonuses);
    // Two bonuses run (their rows show) and the third is on offer.
    bonuses->ActivateEffectBonus(ID_Bonus::autoHero);
    bonuses->ActivateEffectBonus(ID_Bonus::CurrencyUp);
    bonuses->chanceToVisible = 100.f;
    bonuses->timer_Between_Proposal_Widget = {0.2f, 0.2f};
    bonuses->timeStayVisible = 30.f;
    bonuses->StopDisplayWidget();
    bonuses->StartDisplayWidget();
    s = play.run("wait 0.6\nstate\n").at(0);
    ASSERT_EQ(s["bonusOffer"], "fireRateUp");

    Menu_PANEL& menu = screen.menu();
    const GameObject* widget = bonuses->parentScaleWidget.get();
    std::vector<const GameObject*> ours{widget};
    for (const ID_Bonus id : {ID_Bonus::autoHero, ID_Bonus::CurrencyUp})
      ours.push_back(bonuses->script(id)->parentBonus.get());
    for (const GameObject* go : ours) ASSERT_TRUE(go && go->activeInHierarchy());
    mb::CanvasSystem::of(screen.engine()).layout();
    std::vector<const GameObject*> except = ours;
    std::vector<Area> others = screen.controlsAndLabels(except);
    std::vector<const GameObject*> tracked = ours;
    for (mb::Button* b : screen.engine().scenes().findObjectsOfType<mb::Button>())
      tracked.push_back(&b->gameObject());
    for (const GameObject* go : {menu.infoUpgradeHero.get(), menu.boutonInfoUpgrade.get(),
                                 menu.infoEndless.get(), menu.boutonInfoEndless.get()})
      if (go && go->activeInHierarchy()) tracked.push_back(go);
    // Over a whole pulse of the widget and the bob of the tutorial's fingers.
    const auto swept = screen.sweep(tracked, 1.2f);
    for (Area& a : others)
      if (swept.count(a.object)) a.rect = unite(a.rect, swept.at(a.object));
    for (const GameObject* go : tracked)
      if (std::find(ours.begin(), ours.end(), go) == ours.end() && swept.count(go) && !under(go, widget))
        others.push_back({go->name(), swept.at(go), go});
    others.push_back({"the hero", screen.hero()});
    for (const Area& fieldCase : screen.fieldCases()) others.push_back(fieldCase);
    others.push_back({"the locked case's label", screen.lockLabel()});
    // The units standing on the field.
    for (const auto& fc : FieldManager::instance->listFieldCase)
      if (fc && fc->unitOnIt) others.push_back({"a unit", Screen::projected(fc->unitOnIt->gameObject())});
    for (const GameObject* part : ours) {
      ASSERT_TRUE(swept.count(part)) << part->name();
      const UiRect rect = swept.at(part);
      EXPECT_EQ(UiRect::intersect(rect, screen.screen()), rect) << part->name() << " leaves the screen";
      for (const Area& other : others)
        EXPECT_FALSE(overlap(rect, other.rect)) << part->name() << " " << describe(rect) << " covers "
                                                << other.name << " " << describe(other.rect);
      for (const GameObject* peer : ours) {
        if (peer != part) {
          EXPECT_FALSE(overlap(rect, swept.at(peer))) << part->name() << " covers " << peer->name();
        }
      }
    }
  }
}

TEST_F(MenuLayoutTest, TheFreeCoinsGiftAndItsCountdownStayClearOfEveryControlTheHeroAndTheField) {
  // Each menu with the gift ready and then resting (its countdown in its place).
  for (const MenuCase& c : kMenuCases) {
    SCOPED_TRACE(c.name);
    mb::test::TempDir data;
    const std::unique_ptr<Play> play = OpenMenu(data.path(), c);
    Screen screen(*play);
    for (const bool resting : {false, true}) {
      SCOPED_TRACE(resting ? "resting" : "ready");
      if (resting) play->run("click free-coins\nwait 0.5\n");
      const GameObject* holder = nullptr;
      for (mb::Text* t : screen.engine().scenes().findObjectsOfType<mb::Text>(true))
        if (t->gameObject().name() == "Countdown" && t->transform().parent()->gameObject().name() == "FreeCoinsHolder")
          holder = &t->transform().parent()->gameObject();
      ASSERT_NE(holder, nullptr);
      mb::CanvasSystem::of(screen.engine()).layout();
      const UiRect gift = screen.rectOf(holder);
      ASSERT_FALSE(gift.empty());
      ExpectClearOfTheMenu(screen, gift, holder, "the gift");
      // What shows inside: the gift while ready, the countdown while resting, never both.
      const GameObject* button = &holder->transform().find("free-coins")->gameObject();
      const GameObject* countdown = &holder->transform().find("Countdown")->gameObject();
      EXPECT_EQ(button->activeInHierarchy(), !resting);
      EXPECT_EQ(countdown->activeInHierarchy(), resting);
    }
  }
}

TEST_F(MenuLayoutTest, TheShopButtonStaysClearOfEveryControlTheHeroAndTheFieldAndOpensTheShop) {
  for (const MenuCase& c : kMenuCases) {
    SCOPED_TRACE(c.name);
    mb::test::TempDir data;
    const std::unique_ptr<Play> play = OpenMenu(data.path(), c);
    Screen screen(*play);
    const GameObject* holder = nullptr;
    for (mb::Button* b : screen.engine().scenes().findObjectsOfType<mb::Button>())
      if (b->gameObject().name() == "shop") holder = &b->transform().parent()->gameObject();
    ASSERT_NE(holder, nullptr);
    mb::CanvasSystem::of(screen.engine()).layout();
    // Over a whole swap of its icon, which nudges the icon sideways.
    const GameObject* icon = &holder->transform().find("shop/Icon")->gameObject();
    const auto swept = screen.sweep({holder, icon}, 3.f);
    ASSERT_TRUE(swept.count(holder) && swept.count(icon));
    const UiRect button = swept.at(holder);
    EXPECT_EQ(UiRect::intersect(swept.at(icon), button), swept.at(icon)) << "the icon stays on its button";
    ExpectClearOfTheMenu(screen, button, holder, "the shop button");
    const json s = play->run("click shop\nwait 0.3\nstate\n").at(0);
    EXPECT_EQ(s["panel"], "SHOP");
    EXPECT_FALSE(holder->activeInHierarchy()) << "the menu is put away under the shop";
  }
}

}  // namespace
