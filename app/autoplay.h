#pragma once
// The autoplay bot: plays attempts the way a sensible player would — buys while it can, merges
// equal units, starts the fight, taps at the enemy nearest the base at a human rate, collects
// on the result screen — and prints one JSON line per attempt. Its choices come from the
// game's own seeded generator, so a seed and a data folder replay the same lines.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "platform/object.h"

class GameManager_Game;

namespace mb::app {

class Session;

class AutoplayBot {
 public:
  // Game seconds an attempt may last before the bot gives up on it (a fight that cannot end).
  static constexpr double kAttemptLimitSeconds = 900.0;
  // Sales an attempt's menu may make to free a case on a full field with no pair, and those of
  // a rich player (bot::rich), who keeps fishing for pairs: at the top price a sale pays back
  // what the unit cost.
  static constexpr int kMaxSales = 8;
  static constexpr int kMaxSalesRich = 40;
  // Lost normal attempts in a row on one level before an endless run is tried in between: a
  // lost level pays nothing, the run's coins buy what the retry needs.
  static constexpr int kLossesBeforeEndless = 1;
  // A player looks at the endless mode now and then while it is new: one run before every level
  // that is a multiple of this, up to kEndlessLookUntilLevel (once the mode is open and its
  // cool-down over). Later, the run's coins would lift those levels above their neighbours.
  static constexpr int kEndlessEveryLevels = 10;
  static constexpr int kEndlessLookUntilLevel = 30;

  AutoplayBot(int attempts, std::ostream& out);

  enum class Step { Playing, Done, Failed };
  // Looks at the game and acts (at most one action at a time); call before each frame.
  Step beforeFrame(Session& session);
  const std::string& failure() const { return failure_; }
  int attemptsPlayed() const { return played_; }

 private:
  void startAttempt(Session& session, const nlohmann::json& state);
  void finishAttempt(const nlohmann::json& state);
  void actInMenu(Session& session, const nlohmann::json& state);
  void actInFight(Session& session);
  // In the treasure room: every chest a key opens, the more-keys video once, then home.
  void actInTreasureRoom(Session& session);
  // Puts the weapon the fight calls for in the hero's hands (a tap on the hero, then the
  // wheel's button); true when it acted.
  bool chooseHeroWeapon(Session& session);
  // On a result screen with a reward: the wheel's best reachable zone, or the plain collect.
  void actOnReward(Session& session);
  // True when the button was there to press.
  bool click(Session& session, const char* button);
  // The menu's offers a player who accepts videos takes: the free coins, an offered bonus and
  // its screen, the choice of a free unit; true when it acted.
  bool takeMenuOffers(Session& session, const nlohmann::json& state);
  void carry(Session& session, int from, int to);
  // Carries the unit on case `from` into the bin (a sale).
  void sell(Session& session, int from);
  // A finger pressed at `start`, gliding to `end`, resting there a moment and lifted.
  void drag(Session& session, glm::vec2 start, glm::vec2 end);
  // A level that will not fall is worth an endless run in between, and so is every tenth
  // level; true when it acted toward one.
  bool tryEndless(Session& session, const nlohmann::json& state);
  // Remembers the fight's numbers the first time it is seen: the army's and the wave's power.
  void noteFight();
  void tapAt(Session& session, glm::vec2 screen);
  // Waits this many game seconds (drawn between the bounds) before the next action.
  void pause(Session& session, float minSeconds, float maxSeconds);

  int attempts_;
  std::ostream& out_;
  int played_ = 0;
  std::string failure_;

  // The attempt being played: its controller (a new one is a new attempt) and its numbers.
  mb::Ref<GameManager_Game> gameManager_;
  bool resultSeen_ = false;
  bool bossSeen_ = false;               // a boss came on during the attempt
  bool rewardedTried_ = false;          // the wheel's rewarded collect was pressed this attempt
  bool rewardedBuyTried_ = false;       // the free unit was asked for this attempt
  bool rewardCardTried_ = false;        // and one of its cards was pressed
  bool ctaTried_ = false;               // the call-to-action screen on display was asked for its video
  int adsWatched_ = 0;                  // rewarded videos watched to their end this attempt
  int upgradesAtStart_ = 0;             // the hero's upgrade levels when the attempt began
  int upgradesBought_ = 0;              // and those its menu bought, counted as the fight began
  bool shopDrawn_ = false;              // the shop was visited for a draw this attempt
  bool giftTried_ = false;              // a full gift gauge was opened for its video
  bool moreKeysTried_ = false;          // the treasure room's more-keys video was asked for
  bool backFromRoom_ = false;           // the treasure room is being visited from this attempt's menu
  nlohmann::ordered_json pendingLine_;  // the finished attempt, waiting for the balance it left
  bool premiumTried_ = false;           // a premium soldier was asked for this attempt
  bool nukeVideoTried_ = false;         // the rewarded nuke was asked for this attempt
  int sales_ = 0;                       // units sold this attempt to make room
  nlohmann::json lastField_;            // the field when the last purchase was pressed
  nlohmann::json bought_ = nlohmann::json::array();  // kind ids bought this attempt, in order
  double armyPower_ = -1;                            // the army's damage per second when the fight began
  double wavePower_ = 0;  // the wave's power (life per metre of wave) when it began
  int lossesHere_ = 0;    // normal attempts lost in a row on the current level
  int lostLevel_ = 0;     // the level those losses were on
  int endlessLevel_ = 0;       // the level an endless run was last tried before
  bool wantEndless_ = false;   // the menu is on its way to an endless run
  int level_ = 0;
  double coinsBefore_ = 0;
  double startTime_ = 0;
  int64_t startFrame_ = 0;

  double nextWeaponChoice_ = 0;  // game seconds: a player does not change weapons every tap
  double nextActionTime_ = 0;    // unscaled seconds
  int64_t busyUntilFrame_ = 0;
};

}  // namespace mb::app
