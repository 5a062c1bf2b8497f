#pragma once
// The timed boosts: which are running, and the menu's offer of one that is not.
//
// Bonuses exist from levelStartProposal on. A running bonus keeps its flag while its timer
// runs; one that runs out in a fight keeps it to the fight's end (the scene reloads after the
// result), one that runs out in the menu loses it at once. While the menu is on screen, one
// bonus that is not running is offered now and then as a small pulsing widget with a draining
// bar; tapping it opens that bonus's call-to-action screen.
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "economy/BonusScript.h"
#include "economy/ID_Bonus.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class BonusManager : public mb::Component {
 public:
  struct Bonus {
    ID_Bonus ID = ID_Bonus::autoHero;
    mb::Ref<BonusScript> script;
  };

  static inline mb::Ref<BonusManager> instance;

  std::vector<Bonus> listBonus;  // one per ID_Bonus
  std::map<ID_Bonus, Bonus> dicoBonus;
  std::map<ID_Bonus, Bonus> dicoBonusAvailable;  // may be offered: not running
  std::optional<Bonus> currentBonusDisplay;
  int levelStartProposal = 4;
  glm::vec2 timer_Between_Proposal_Widget{20.f, 45.f};  // seconds, min and max
  float timeStayVisible = 2.f;                           // seconds
  float chanceToVisible = 33.f;                          // percent
  mb::Ref<mb::GameObject> parentScaleWidget;
  mb::Ref<mb::Transform> pivotIcone;
  mb::Ref<mb::Slider> sliderTimer;
  mb::TweenHandle idSliderTween, idYOYOTween;

  bool isBonusActivate(ID_Bonus id) const;
  // After the bonus's advertisement was watched: the bonus runs for its duration.
  void ActivateEffectBonus(ID_Bonus id);
  // The bonus's timer ran out.
  void StopBonus(ID_Bonus id);
  // Schedules the next offer; StopDisplayWidget cancels it and hides the widget.
  void StartDisplayWidget();
  void StopDisplayWidget();
  // The offer widget's button: the offered bonus's call-to-action screen.
  void OpenCTA();

  // The bonus on offer while the widget shows it, else none.
  std::optional<ID_Bonus> offerShown() const;
  // Bonuses run in this attempt (the level has reached levelStartProposal).
  bool bonusesOpen() const { return open_; }
  // The bonus's script, or null when the list has none for it.
  BonusScript* script(ID_Bonus id) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void DisplayWidget();  // one offer (the delayed call)
  void HideWidget();
  static bool InMenu();

  bool open_ = false;
  bool shown_ = false;
  // The offers' draws (waits, choice, roll) come from a generator of their own, seeded from
  // the engine's at creation: offers never shift the game's own draws (units bought, enemy
  // spawns), so a run replays the same with or without them.
  mb::Random random_;
};
