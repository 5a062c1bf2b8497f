#pragma once
// One timed bonus: its flag, its countdown, its icon and its "running" display in the menu.
#include <string>
#include <vector>

#include "economy/ID_Bonus.h"
#include "economy/TimerBonus.h"
#include "platform/object.h"
#include "platform/scene.h"

class BonusScript : public mb::Component {
 public:
  // What the icon template is built from: the bonus, and the names of the icon's parts left
  // hidden when it is shown in the fight display.
  struct IconRecord {
    ID_Bonus ID = ID_Bonus::autoHero;
    std::vector<std::string> hiddenParts;
  };

  ID_Bonus ID = ID_Bonus::autoHero;
  mb::Prefab<IconRecord> icone;
  // Names of the icon's parts hidden in the fight display (its caption, say).
  std::vector<std::string> iconeElementDesactivate_InGame;
  mb::Ref<mb::GameObject> parentBonus;  // shown while the bonus runs
  bool bonus_Activate = false;
  mb::Ref<TimerBonus> timerBonus;

  virtual void ActivateBonus() { bonus_Activate = true; }
  virtual void StopBonus() { bonus_Activate = false; }

  // The icon template as the fight display shows it: the in-game parts hidden.
  mb::Prefab<IconRecord> GetIcone_GamePlay() const;
  void DisplayPreview(bool display);
};

// The hero's automatic fire and the doubled coins keep the flag the same way; they are kinds
// of their own so the effect's readers can tell them apart in a scene dump.
class Bonus_HeroAuto : public BonusScript {
 public:
  void ActivateBonus() override { bonus_Activate = true; }
  void StopBonus() override { bonus_Activate = false; }
};

class Bonus_CurrencyUp : public BonusScript {
 public:
  void ActivateBonus() override { bonus_Activate = true; }
  void StopBonus() override { bonus_Activate = false; }
};
