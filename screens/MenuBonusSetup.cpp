/*
 * Builds the timed bonuses from their tuning: a manager object, one child per known bonus with its
 * script and timer, and the menu parts that show them. The offer card calls the manager when
 * clicked, while each running bonus gets a hidden row in a column below it, linked to the script
 * and the timer. Without a menu the manager and the bonuses are still built, only unseen. The last
 * step installs two static hooks through which combat code asks whether a bonus is active.
 */
#include "screens/MenuBonusSetup.h"

#include <string>

#include "combat/CharacterBehaviour.h"
#include "economy/BonusManager.h"
#include "economy/BonusScript.h"
#include "economy/TimerBonus.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "screens/BonusIcons.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "screens/UIController.h"

namespace {

using namespace menu_ui;
using namespace menu_bonus_layout;

constexpr glm::vec4 kBarTrack{0.06f, 0.07f, 0.1f, 0.9f};

// Keeps the shown children of a column one under the other from the top, so running bonuses
// leave no gaps between them.
class StackShownChildren : public mb::Component {
 public:
  // 96 + 10 = 106 units from one row's top to the next.
  float step = kRowSize.y + kRowGap;

 protected:
  // A hidden row is skipped without using up a place: with the second of three rows hidden, the
  // first stays at 0 and the third moves up from -212 to -106. Positions are written just when
  // they differ, so a settled column is left untouched.
  void LateUpdate() override {
    float y = 0.f;
    for (mb::Transform* child : transform().children()) {
      if (!child->gameObject().activeSelf()) continue;
      if (auto* rect = child->gameObject().getComponent<mb::RectTransform>(); rect && rect->anchoredPosition().y != y)
        rect->setPosition({rect->anchoredPosition().x, y});
      y -= step;
    }
  }
};

// Two kinds have a script class of their own. The fire rate bonus uses the plain script, since its
// effect is asked for through the hook set in CreateBonuses. With no default case, a compiler that
// checks enum switches can point out a newly added kind.
BonusScript* AddScript(mb::GameObject* go, ID_Bonus id) {
  switch (id) {
    case ID_Bonus::autoHero: return go->addComponent<Bonus_HeroAuto>();
    case ID_Bonus::CurrencyUp: return go->addComponent<Bonus_CurrencyUp>();
    case ID_Bonus::fireRateUp: break;
  }
  return go->addComponent<BonusScript>();
}

// One running bonus in the menu: its icon and its countdown.
mb::GameObject* RunningRow(mb::SceneManager& scenes, mb::GameObject* column, ID_Bonus id,
                           const mb::Prefab<BonusScript::IconRecord>& icon, TimerBonus& timer) {
  mb::GameObject* row = Node(scenes, "Running_" + std::string(bonusName(id)), column, {0.f, 1.f}, {0.f, 0.f}, kRowSize);
  mb::UiImage* plate = row->addComponent<mb::UiImage>();
  plate->setSprite("panel");
  plate->color = kPanel;
  plate->setRaycastTarget(false);
  mb::GameObject* slot = Node(scenes, "Icon", row, {0.f, 0.5f}, {8.f, 0.f}, {80.f, 80.f});
  // Works on a copy: the caption is hidden for this small icon, while the template keeps its own
  // settings for the scripts and the other rows.
  mb::Prefab<BonusScript::IconRecord> small = icon;
  small.record.ID = id;
  small.record.hiddenParts = {bonus_icons::kCaption};
  small.instantiate(scenes, &slot->transform());
  mb::Text* countdown = Label(scenes, "Countdown", row, "00:00", 44.f, kWhite, {1.f, 0.5f}, {-8.f, 0.f},
                              {kRowSize.x - 100.f, 70.f}, mb::TextAnchor::MiddleCenter);
  timer.timerText.emplace_back(countdown);
  // Starts hidden, and StackShownChildren gives it no place until it is made active.
  row->setActive(false);
  return row;
}

// The offer: a dark card with the bonus's icon, a video mark and the draining bar.
mb::GameObject* OfferWidget(mb::SceneManager& scenes, mb::GameObject* menu, BonusManager& manager) {
  mb::GameObject* holder = Node(scenes, "BonusOfferHolder", menu, {0.f, 1.f}, {kLeft, -kTop}, kOfferSize);
  mb::Button* button = MakeButton(scenes, "bonus-offer", holder, kPanel, {0.5f, 0.5f}, {0.f, 0.f}, kOfferSize);
  mb::GameObject* face = &button->gameObject();
  // The card is scaled from zero, so a centred pivot makes it grow from its middle and not from a
  // corner.
  face->getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});
  mb::GameObject* pivot = Node(scenes, "PivotIcone", face, {0.5f, 1.f}, {0.f, -14.f}, {150.f, 150.f});
  manager.pivotIcone = &pivot->transform();
  // The advertisement that pays for it, in the disc's corner.
  mb::UiImage* video = Image(scenes, "Video", face, "video", kWhite, {0.f, 1.f}, {8.f, -8.f}, {50.f, 50.f});
  video->setRaycastTarget(false);

  mb::GameObject* track = Node(scenes, "SliderTimer", face, {0.5f, 0.f}, {0.f, 14.f}, {kOfferSize.x - 30.f, 22.f});
  mb::UiImage* back = track->addComponent<mb::UiImage>();
  back->setSprite("panel");
  back->color = kBarTrack;
  back->setRaycastTarget(false);
  mb::GameObject* fill = Fill(scenes, "Fill", track);
  mb::UiImage* bar = fill->addComponent<mb::UiImage>();
  bar->setSprite("panel");
  bar->color = kGold;
  bar->setRaycastTarget(false);
  mb::Slider* slider = track->addComponent<mb::Slider>();
  // The slider is a display of the time left, so the player cannot drag it.
  slider->interactable = false;
  slider->fillRect = fill->getComponent<mb::RectTransform>();
  slider->setValueWithoutNotify(1.f);
  manager.sliderTimer = slider;

  manager.parentScaleWidget = face;
  // Zero scale keeps the card out of sight after building although its object is active; the
  // manager holds it as the widget to scale.
  face->transform().setLocalScale(glm::vec3(0.f));
  menu_setup::OnClick<BonusManager>(button, &manager, [](BonusManager& m) { m.OpenCTA(); });
  return face;
}

// Looks the manager up at each call, so the answer is false when there is none.
bool AskBonus(ID_Bonus id) {
  const BonusManager* manager = BonusManager::instance.get();
  return manager && manager->isBonusActivate(id);
}

}  // namespace

BonusManager* CreateBonuses(mb::SceneManager& scenes, UIController* ui) {
  return CreateBonuses(scenes, ui, LoadBonusTuning());
}

// Tests can pass their own tuning here; the shorter overload loads the stored one and calls this.
BonusManager* CreateBonuses(mb::SceneManager& scenes, UIController* ui, const BonusTuning& tuning) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* go = scenes.create("BonusManager");
  BonusManager* manager = go->addComponent<BonusManager>();
  manager->levelStartProposal = tuning.levelStartProposal;
  manager->timer_Between_Proposal_Widget = {tuning.timer_Between_Proposal_Widget[0],
                                            tuning.timer_Between_Proposal_Widget[1]};
  manager->timeStayVisible = tuning.timeStayVisible;
  manager->chanceToVisible = tuning.chanceToVisible;

  Menu_PANEL* menu = ui ? ui->PanelAs<Menu_PANEL>(UIPanelName::TITLE_SCREEN) : nullptr;
  if (!menu) mb::log::error("Bonuses: no menu panel, the offer and the running bonuses are not shown");
  mb::GameObject* menuRoot = menu ? &menu->gameObject() : nullptr;
  // Stays null without a menu, and the loop below then makes no rows.
  mb::GameObject* column = nullptr;
  if (menuRoot) {
    OfferWidget(scenes, menuRoot, *manager);
    // The running bonuses under the offer's place: while all three run there is no offer.
    column = Node(scenes, "RunningBonuses", menuRoot, {0.f, 1.f}, {kLeft, -(kTop + kOfferSize.y + kRowGap)},
                  {kRowSize.x, 3.f * kRowSize.y + 2.f * kRowGap});
    // The column starts 530 + 262 + 10 = 802 units below the menu's top and is 3 * 96 + 2 * 10 =
    // 308 high, room for three rows.
    column->addComponent<StackShownChildren>();
  }

  const mb::Prefab<BonusScript::IconRecord> icon = bonus_icons::IconTemplate();
  for (const BonusEntryData& entry : tuning.listBonus) {
    // An unknown name drops that one entry, and the rest of the list is still built.
    const std::optional<ID_Bonus> id = bonusFromName(entry.ID);
    if (!id) {
      mb::log::errorf("Bonuses: unknown bonus '{}', left out", entry.ID);
      continue;
    }
    mb::GameObject* holder = scenes.create("Bonus_" + entry.ID, &go->transform());
    BonusScript* script = AddScript(holder, *id);
    script->ID = *id;
    script->icone = icon;
    // The template is shared by all entries, so each script's copy must be stamped with its own
    // bonus.
    script->icone.record.ID = *id;
    script->iconeElementDesactivate_InGame = {bonus_icons::kCaption};
    TimerBonus* timer = holder->addComponent<TimerBonus>();
    timer->ID = *id;
    timer->timerNext.timerName = entry.timerName;
    timer->secondsToCompleteEvent = entry.secondsToCompleteEvent;
    script->timerBonus = timer;
    // The row is made after the timer because it adds its countdown label to the timer's texts.
    if (column) script->parentBonus = RunningRow(scenes, column, *id, icon, *timer);
    manager->listBonus.push_back({*id, script});
  }

  // The effects are read where they apply: the firing loop and a unit getting ready.
  CharacterBehaviour::autoHeroBonusActive = [] { return AskBonus(ID_Bonus::autoHero); };
  // Neither hook captures the manager, so they hold no pointer that could outlive it, and building
  // the bonuses again just sets them anew.
  CharacterBehaviour::fireRateBonusActive = [] { return AskBonus(ID_Bonus::fireRateUp); };
  return manager;
}
