// The fight display laid out on the real game scene, measured in screen pixels: every part
// the player reads or presses lies inside the screen's safe area, covers no soldier of the
// field (nor the hero), and no two parts shown together cover each other. Also the base's
// life as the game-over screen shows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "combat/Unit.h"
#include "economy/CurrencyManager.h"
#include "field/FieldCase.h"
#include "field/FieldManager.h"
#include "flow/GameManager_Game.h"
#include "hero/Hero.h"
#include "platform/effects.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "screens/Gameplay_PANEL.h"
#include "screens/UIController.h"
#include "support/temp_dir.h"

namespace {

using mb::GameObject;
using mb::UiRect;
using mb::app::Session;

std::string describe(const UiRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return out.str();
}

bool overlap(const UiRect& a, const UiRect& b) { return !UiRect::intersect(a, b).empty(); }

void grow(std::optional<UiRect>& r, glm::vec2 p) {
  if (!r) r = UiRect{p, p};
  r->min = glm::min(r->min, p);
  r->max = glm::max(r->max, p);
}

// The screen rect of the 3D box between two world corners, as the camera sees it.
UiRect projectBox(const mb::Camera& cam, glm::vec3 lo, glm::vec3 hi) {
  std::optional<UiRect> r;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    grow(r, glm::vec2(cam.worldToScreenPoint(c)));
  }
  return *r;
}

// What the meshes of an object and its children cover on screen (nothing: no value).
std::optional<UiRect> projectMeshes(const mb::Camera& cam, GameObject& root) {
  std::optional<UiRect> r;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy()) continue;
    if (auto* renderer = go->getComponent<mb::MeshRenderer>();
        renderer && renderer->mesh() && !renderer->mesh()->empty()) {
      const mb::Bounds& b = renderer->mesh()->bounds();
      const glm::mat4 m = go->transform().localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        grow(r, glm::vec2(cam.worldToScreenPoint(glm::vec3(m * glm::vec4(c, 1.f)))));
      }
    }
    for (mb::Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
  }
  return r;
}

// Where a readout is drawn: its interface rect, or, for one standing in the world, the
// projected quads of its texts and sprites. No value when nothing of it shows.
std::optional<UiRect> drawnRect(const mb::Camera& cam, GameObject& go) {
  if (!go.activeInHierarchy()) return std::nullopt;
  if (auto* rt = go.getComponent<mb::RectTransform>()) {
    const UiRect& r = rt->screenRect();
    if (r.empty()) return std::nullopt;
    return r;
  }
  mb::EffectDrawList quads;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeInHierarchy()) continue;
    if (auto* t = g->getComponent<mb::TextMesh>()) t->appendGeometry(cam, quads);
    if (auto* s = g->getComponent<mb::SpriteRenderer>()) s->appendGeometry(cam, quads);
    for (mb::Transform* child : g->transform().children()) stack.push_back(&child->gameObject());
  }
  std::optional<UiRect> r;
  for (const mb::EffectVertex& v : quads.vertices) grow(r, glm::vec2(cam.worldToScreenPoint(v.position)));
  if (r && r->empty()) return std::nullopt;
  return r;
}

// A returning player at `level` with a soldier on every case the level opens.
void seedArmy(const std::filesystem::path& dir, int level) {
  auto store = mb::PrefStore::open(dir);
  for (const char* key : {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2"})
    store->setInt(key, 1);
  store->setInt("LM_CurrentLevel", level);
  const int lvlUnlock[] = {0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 8, 10, 12, 15};
  for (int i = 0; i < 15; ++i) {
    if (lvlUnlock[i] > level) continue;
    store->setInt("Unit_Case" + std::to_string(i), i % 8);  // the eight kinds one can buy, tank included
    store->setInt("Unit_Level" + std::to_string(i), 1 + i % 3);
    store->setInt("Unit_StarsLevel" + std::to_string(i), 1);
  }
}

void run(Session& session, double seconds) {
  for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i)
    session.frame(Session::kHeadlessFrameTime);
}

struct Named {
  std::string name;
  UiRect rect;
};

// Everything of the fight display that shows now, by name.
std::vector<Named> shownParts(const mb::Camera& cam) {
  std::vector<std::pair<std::string, GameObject*>> parts;
  if (GameManager_Game* gm = GameManager_Game::Get(); gm && gm->lifeObj)
    parts.emplace_back("life", &gm->lifeObj->gameObject());
  if (Hero* hero = Hero::instance.get(); hero && hero->infoBullet)
    parts.emplace_back("magazine", hero->infoBullet.get());
  if (CurrencyManager* coins = CurrencyManager::Instance.get()) {
    if (coins->currencyDisplayerPannel) parts.emplace_back("coins", coins->currencyDisplayerPannel.get());
    for (auto& text : coins->TMPCurrencyText)
      if (text && text->transform().parent())
        parts.emplace_back("pending coins", &text->transform().parent()->gameObject());
  }
  if (UIController* ui = UIController::Instance.get()) {
    if (auto* gp = ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY);
        gp && gp->gameObject().activeInHierarchy()) {
      auto add = [&](const char* name, GameObject* go) {
        if (go) parts.emplace_back(name, go);
      };
      add("wave gauge", gp->jaugeOBJ.get());
      add("kill counter", gp->countKillsObj.get());
      add("new best", gp->bestTextObj.get());
      add("boss bar", gp->lifeBoss.get());
      add("boss countdown", gp->parentChrono.get());
      if (gp->speedText && gp->speedText->transform().parent())
        add("speed button", &gp->speedText->transform().parent()->gameObject());
      if (gp->nukeButton) add("nuke button", &gp->nukeButton->gameObject());
      add("nuke offer", gp->nukeRewarded.get());
      if (gp->parentListBonus) add("bonus column", &gp->parentListBonus->gameObject());
      for (auto& pointer : gp->tutoNuke) add("nuke tutorial", pointer.get());
      add("tap tutorial", gp->tutoPanelTap.get());
      add("auto-fire tutorial", gp->tutoPanelShootAuto.get());
    }
  }
  mb::CanvasSystem::of(mb::Engine::get()).layout();
  std::vector<Named> out;
  for (auto& [name, go] : parts)
    if (std::optional<UiRect> r = drawnRect(cam, *go)) out.push_back({name, *r});
  return out;
}

// The screen rects the soldiers of the field may take: each open case with a soldier's
// height over it (the cases are 1.85 apart), grown to what the soldiers on them really
// cover; and the hero.
std::vector<Named> fieldRects(const mb::Camera& cam) {
  std::vector<Named> out;
  constexpr float kHalfCase = 0.925f, kSoldierHeight = 2.f;
  if (FieldManager* field = FieldManager::instance.get())
    for (auto& ref : field->listFieldCase) {
      FieldCase* c = ref.get();
      if (!c || c->isLock) continue;
      const glm::vec3 p = c->transform().position();
      UiRect r = projectBox(cam, p - glm::vec3(kHalfCase, 0.f, kHalfCase),
                            p + glm::vec3(kHalfCase, kSoldierHeight, kHalfCase));
      if (Unit* unit = c->unitOnIt.get())
        if (std::optional<UiRect> soldier = projectMeshes(cam, unit->gameObject())) {
          r.min = glm::min(r.min, soldier->min);
          r.max = glm::max(r.max, soldier->max);
        }
      out.push_back({"case " + std::to_string(c->Index), r});
    }
  if (Hero* hero = Hero::instance.get())
    if (std::optional<UiRect> r = projectMeshes(cam, hero->gameObject())) out.push_back({"hero", *r});
  return out;
}

// The three checks on what shows now; `must` names parts that have to be among them.
void checkLayout(Session& session, const std::string& when, const std::vector<std::string>& must) {
  SCOPED_TRACE(when);
  const mb::Camera* cam = mb::Camera::main();
  ASSERT_NE(cam, nullptr);
  const std::vector<Named> parts = shownParts(*cam);
  for (const std::string& name : must) {
    bool found = false;
    for (const Named& p : parts) found = found || p.name == name;
    EXPECT_TRUE(found) << name << " is not shown";
  }
  const glm::ivec4 sa = session.engine().screen().safeArea();
  const UiRect safe{glm::vec2(sa.x, sa.y), glm::vec2(sa.x + sa.z, sa.y + sa.w)};
  const std::vector<Named> field = fieldRects(*cam);
  ASSERT_FALSE(field.empty());
  for (size_t i = 0; i < parts.size(); ++i) {
    const Named& p = parts[i];
    EXPECT_TRUE(p.rect.min.x >= safe.min.x && p.rect.min.y >= safe.min.y && p.rect.max.x <= safe.max.x &&
                p.rect.max.y <= safe.max.y)
        << p.name << " " << describe(p.rect) << " leaves the safe area " << describe(safe);
    for (const Named& f : field)
      EXPECT_FALSE(overlap(p.rect, f.rect))
          << p.name << " " << describe(p.rect) << " covers " << f.name << " " << describe(f.rect);
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(overlap(p.rect, parts[j].rect)) << p.name << " " << describe(p.rect) << " covers "
                                                   << parts[j].name << " " << describe(parts[j].rect);
  }
}

struct Screen {
  const char* name;
  glm::ivec2 size;
  glm::ivec4 safeArea;  // zero: the whole screen
};

const Screen kScreens[] = {
    {"540x960", {540, 960}, {0, 0, 0, 0}},
    {"540x960 with a notch and a home bar", {540, 960}, {0, 40, 540, 960 - 40 - 30}},
    {"540x1170 with a notch and a home bar", {540, 1170}, {0, 44, 540, 1170 - 44 - 34}},
};

Session makeSession(const std::filesystem::path& dir, const Screen& screen) {
  mb::app::SessionConfig config{dir, 7, true};
  config.size = screen.size;
  return Session(config);
}

class FightLayoutTest : public ::testing::Test {};

TEST_F(FightLayoutTest, TheFirstAttemptsFightShowsLifeAndMagazineClearOfTheField) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    mb::test::TempDir dir;
    Session session = makeSession(dir.path(), screen);
    session.engine().screen().setSafeArea(screen.safeArea);
    session.start();
    run(session, 4.0);  // loading, then the fight at once with its tap tutorial
    ASSERT_EQ(session.state()["state"], "IN_GAME");
    checkLayout(session, "first attempt",
                {"life", "magazine", "coins", "pending coins", "wave gauge", "tap tutorial"});
  }
}

TEST_F(FightLayoutTest, EveryControlOfTheFightStaysClearOfAFullField) {
  // Levels whose open cases pick each of the fight camera's poses.
  for (const int level : {3, 5, 15}) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(screen.name) + ", level " + std::to_string(level));
      mb::test::TempDir dir;
      seedArmy(dir.path(), level);
      Session session = makeSession(dir.path(), screen);
      session.engine().screen().setSafeArea(screen.safeArea);
      session.start();
      run(session, 2.5);
      std::string error;
      ASSERT_TRUE(mb::CanvasSystem::of(session.engine()).clickButton("start", error)) << error;
      run(session, 2.5);  // the camera reaches the fight view
      ASSERT_EQ(session.state()["state"], "IN_GAME");
      std::vector<std::string> must{"life",          "magazine",   "coins",
                                    "pending coins", "wave gauge", "speed button"};
      if (level > GameManager_Game::Get()->lvlTutoNuke) {
        must.push_back("nuke button");
        must.push_back("nuke offer");  // not charged yet, and the ads are ready
      }
      checkLayout(session, "fight", must);

      // Everything a normal fight can add: the boss bar with its countdown and the nuke tutorial.
      UIController* ui = UIController::Instance.get();
      ASSERT_NE(ui, nullptr);
      ui->InitBossLife(1.f);
      ui->StartChronoBoss(30.f);
      ui->DisplayTutoGamePlay(3, true);
      run(session, 0.1);
      checkLayout(session, "boss and nuke tutorial",
                  {"boss bar", "boss countdown", "nuke tutorial", "nuke button", "speed button", "magazine"});
      ui->DisplayTutoGamePlay(3, false);

      // An endless run's parts in place of the gauge (an endless run has no boss).
      ui->PanelAs<Gameplay_PANEL>(UIPanelName::GAMEPLAY)->lifeBoss->setActive(false);
      ui->EditBossLife(0.f);
      ui->InitEndLess();
      ui->DisplayBestEndless();
      ui->DisplayNukeButton(true);
      run(session, 0.4);
      checkLayout(session, "endless",
                  {"kill counter", "new best", "nuke button", "speed button", "life", "magazine"});
    }
  }
}

TEST_F(FightLayoutTest, TheGameOverScreenShowsTheFallenBasesLifeAsZero) {
  mb::test::TempDir dir;
  seedArmy(dir.path(), 1);  // six soldiers...
  {
    auto store = mb::PrefStore::open(dir.path());
    store->setInt("LM_CurrentLevel", 40);  // ...against a wave far beyond them
  }
  Session session = makeSession(dir.path(), kScreens[0]);
  session.start();
  run(session, 2.5);
  std::string error;
  ASSERT_TRUE(mb::CanvasSystem::of(session.engine()).clickButton("start", error)) << error;
  for (int second = 0; second < 120 && session.state()["state"] != "GAME_OVER"; ++second) run(session, 1.0);
  ASSERT_EQ(session.state()["state"], "GAME_OVER");
  GameManager_Game* gm = GameManager_Game::Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_LT(gm->currentLifeCount, 0) << "the last hit took more than was left, as it usually does";
  ASSERT_TRUE(gm->textLife);
  EXPECT_EQ(gm->textLife->text, "0");
  checkLayout(session, "game over", {"life", "coins"});
}

}  // namespace
