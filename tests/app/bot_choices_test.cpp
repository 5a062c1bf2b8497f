// What the autoplay bot picks from a `state` report, on small hand-made fields: the pair it
// merges, the unit it sells, the premium soldier it asks for, the hero upgrade it buys and
// whether the shop's draw is worth its coins.
#include "app/bot_choices.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using Pair = std::pair<int, int>;
namespace bot = mb::app::bot;

// A unit as `state`'s field shows it; `price` is its sale value.
json unit(int id, int level, int stars, double price, const char* cls = "Unit_1") {
  // The price is given apart from level and stars, so a case can set any worth it needs. An empty
  // class stands for a unit that does not fight.
  return {{"id", id}, {"level", level}, {"stars", stars}, {"price", price}, {"class", cls}};
}

// A case no unit can stand on yet.
const json kLocked = "locked";

// `state`'s field: one entry per case in index order, empty where the entry is null, locked
// where it is kLocked.
json field(const std::vector<json>& cases) {
  json out = json::array();
  for (size_t i = 0; i < cases.size(); ++i) {
    // The marker is a plain string, so it can equal neither a null entry nor a unit object.
    const bool locked = cases[i] == kLocked;
    // A locked case reports a null unit just as an empty one does, so the locked flag alone tells
    // the two apart.
    out.push_back({{"case", i}, {"locked", locked}, {"unit", locked ? json() : cases[i]}});
  }
  return out;
}

// Two units form a pair when id, level and stars all agree. The three near misses in the table
// each change one of these and must give no pair.
TEST(BotChoices, TheBestPairIsTheOneWorthMostAndTheFirstInCaseOrderOnATie) {
  // The second copy is a separate object with the same values, placed in another case, so the
  // match has to come from the fields.
  const json a1 = unit(0, 1, 1, 10), a1again = unit(0, 1, 1, 10);
  const json a2stars = unit(0, 1, 2, 20), a2level = unit(0, 2, 1, 40);
  const json b1 = unit(1, 1, 1, 10), c3 = unit(2, 3, 1, 300);
  struct Case {
    const char* name;
    std::vector<json> cases;
    std::vector<Pair> pairs;  // every equal pair, in index order
    std::optional<Pair> best;
  };
  // On a tie the lower first index decides. In the case of two pairs of equal worth, both kinds
  // cost 10 and the pair {1, 2} is complete sooner, yet {0, 3} wins because it starts at case 0.
  const Case cases[] = {
      {"an empty field", {json(), json(), kLocked}, {}, std::nullopt},
      {"no two alike", {a1, b1, c3, a2level}, {}, std::nullopt},
      {"same kind and level, other stars", {a1, a2stars}, {}, std::nullopt},
      {"same kind and stars, other level", {a1, a2level}, {}, std::nullopt},
      {"same level and stars, other kind", {a1, b1}, {}, std::nullopt},
      {"one pair with cases between", {a1, json(), c3, a1again}, {{0, 3}}, Pair{0, 3}},
      {"the dearer pair after a cheaper one", {a1, a2stars, a1, a2stars}, {{0, 2}, {1, 3}}, Pair{1, 3}},
      {"the dearer pair before a cheaper one", {c3, a1, c3, a1}, {{0, 2}, {1, 3}}, Pair{0, 2}},
      {"two pairs of equal worth: the first", {b1, a1, a1, b1}, {{0, 3}, {1, 2}}, Pair{0, 3}},
      {"three alike: the first two", {json(), a1, a1, a1}, {{1, 2}, {1, 3}, {2, 3}}, Pair{1, 2}},
      {"three alike and a dearer pair last",
       {a1, a1, a1, b1, c3, c3},
       {{0, 1}, {0, 2}, {1, 2}, {4, 5}},
       Pair{4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json f = field(c.cases);
    // The full list is checked beside the choice, so a wrong best pair can be told from a pair
    // that was missed or listed out of order.
    EXPECT_EQ(bot::equalPairs(f), c.pairs);
    EXPECT_EQ(bot::bestPair(f), c.best);
  }
}

// With a new unit at 10 the limit is 20, inclusive: a soldier worth 20 is sold and one worth 21
// stays. Ids from 100 up are premium, and id 99 is still an ordinary kind.
TEST(BotChoices, TheSaleIsTheCheapestSoldierWorthAtMostTwoNewOnesAndNeverAPremiumOne) {
  constexpr double kPrice = 10;  // a new unit's price
  struct Case {
    const char* name;
    std::vector<json> cases;
    // The index of the case to sell, or -1 when nothing on the field qualifies.
    int sold;
  };
  const Case cases[] = {
      {"an empty field", {json(), kLocked}, -1},
      {"every soldier worth more than two new ones", {unit(0, 2, 1, 21), unit(1, 3, 1, 80)}, -1},
      {"the cheapest", {unit(0, 2, 1, 18), unit(1, 1, 1, 15), unit(2, 1, 1, 12), unit(3, 1, 1, 19)}, 2},
      {"worth exactly two new ones", {unit(0, 3, 1, 25), unit(1, 1, 2, 20)}, 1},
      {"the first of two as cheap", {unit(0, 1, 2, 15), unit(1, 1, 1, 12), unit(2, 1, 1, 12)}, 1},
      {"a cheaper premium soldier stays", {unit(100, 1, 1, 1), unit(0, 1, 2, 15)}, 1},
      {"only premium soldiers", {unit(100, 1, 1, 1), unit(101, 1, 1, 1), unit(102, 1, 1, 1)}, -1},
      {"the last kind before the premium ones is sold", {unit(101, 1, 1, 1), unit(99, 1, 1, 5)}, 1},
      {"a unit with no fighting class is left", {unit(0, 1, 1, 1, ""), unit(1, 1, 1, 8)}, 1},
      {"a free case between", {unit(0, 3, 1, 90), json(), unit(1, 1, 1, 9)}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The coins passed equal one unit's price, far below the 50 prices that make a player rich, so
    // the rule for ordinary players is the one tested.
    EXPECT_EQ(bot::caseToSell(field(c.cases), kPrice, kPrice), c.sold);
  }
}

// Being rich changes the choice in two ways: the kind worth least is looked for before the
// cheapest unit in it, and the limit becomes a tenth of the coins. A premium soldier can then be
// sold too.
TEST(BotChoices, ARichPlayerSellsFromTheKindWorthLeastOnTheFieldUpToATenthOfItsCoins) {
  constexpr double kPrice = 10;  // rich from 50 new units' worth of coins on
  const json gun3 = unit(0, 1, 3, 40), gun2level = unit(0, 2, 1, 80), gun1 = unit(0, 1, 1, 10);
  const json gun2level2 = unit(0, 2, 2, 160), rifle1 = unit(1, 1, 1, 10), rifle3 = unit(1, 1, 3, 40);
  const json rifle2level = unit(1, 2, 1, 150), spy = unit(100, 1, 1, 10);
  struct Case {
    const char* name;
    double coins;
    std::vector<json> cases;
    int sold;
  };
  // In the first case kind 0 adds up to 130 and kind 1 to 40, so the rifle at case 3 goes although
  // a gun costs 10. With 1000 coins the limit is 100, which the rifle at 150 exceeds, so the
  // cheapest gun is sold instead. With 1500 coins the limit is exactly 150 and the rifle goes.
  const Case cases[] = {
      {"the lone kind, not the cheapest unit", 1000, {gun3, gun2level, gun1, rifle3}, 3},
      {"that kind's cheapest unit", 1000, {rifle3, gun2level, gun3, rifle1}, 3},
      {"a premium soldier is a kind of its own", 1000, {gun1, gun2level, spy}, 2},
      {"past a tenth of the coins a unit stays", 1000, {rifle2level, gun3, gun2level, gun2level2}, 1},
      {"a tenth of more coins reaches it", 1500, {rifle2level, gun3, gun2level, gun2level2}, 0},
      {"nothing within reach", 600, {rifle2level, gun2level}, -1},
      {"just short of rich: the cheapest, premium kept", 499, {gun3, gun2level, gun1, rifle3, spy}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The threshold is 50 times 10 and includes its own value, so 500 coins would be rich and the
    // last case's 499 are not.
    EXPECT_EQ(bot::rich(c.coins, kPrice), c.coins >= 500);
    EXPECT_EQ(bot::caseToSell(field(c.cases), kPrice, c.coins), c.sold);
  }
}

TEST(BotChoices, ThePremiumSoldierAskedForIsTheFirstNotOnTheFieldSpyFlamethrowerRaygun) {
  const json spy = unit(100, 1, 1, 1), flamethrower = unit(101, 1, 1, 1), raygun = unit(102, 1, 1, 1);
  const json rifle = unit(0, 1, 1, 10);
  struct Case {
    std::vector<json> cases;
    const char* button;  // null: every premium soldier stands on the field
  };
  // Where the soldiers stand does not matter, only which kinds are present: a lone raygun still
  // leads to the spy, the first in the asking order.
  const Case cases[] = {
      {{json(), kLocked}, "premium-spy"},
      {{rifle, json()}, "premium-spy"},
      {{rifle, spy}, "premium-flamethrower"},
      {{flamethrower, spy}, "premium-raygun"},
      {{raygun}, "premium-spy"},
      {{spy, raygun, json()}, "premium-flamethrower"},
      {{raygun, rifle, flamethrower}, "premium-spy"},
      {{raygun, flamethrower, spy}, nullptr},
  };
  for (const Case& c : cases) {
    const json f = field(c.cases);
    SCOPED_TRACE(f.dump());
    const char* taken = bot::premiumToTake(f);
    if (c.button) {
      // An assertion is used because building a string from a null pointer on the next line would
      // be undefined.
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(std::string(taken), c.button);
    } else {
      EXPECT_EQ(taken, nullptr);
    }
  }
}

// Both questions read the same field but are independent: a locked case is not free although it
// holds no unit, and a sniper does not count as kind 0.
TEST(BotChoices, AFreeCaseIsAnUnlockedOneWithNoUnitAndAKindIsOnTheFieldWhenAUnitOfItStandsThere) {
  const json rifle = unit(0, 1, 1, 10), sniper = unit(3, 2, 1, 40);
  struct Case {
    std::vector<json> cases;
    bool free;
    bool riflesThere;  // kind 0
  };
  const Case cases[] = {
      {{}, false, false},
      {{kLocked, kLocked}, false, false},
      {{rifle, sniper}, false, true},
      {{sniper, kLocked}, false, false},
      {{sniper, json(), kLocked}, true, false},
      {{kLocked, rifle, json()}, true, true},
  };
  for (const Case& c : cases) {
    const json f = field(c.cases);
    SCOPED_TRACE(f.dump());
    EXPECT_EQ(bot::freeCaseExists(f), c.free);
    EXPECT_EQ(bot::kindOnField(f, 0), c.riflesThere);
  }
}

TEST(BotChoices, TheHeroUpgradeBoughtIsTheCheapestForCoinsDamageFirstOnATie) {
  // Level, maximum and value stay fixed, so price and offer are what separate one case from
  // another.
  auto block = [](json price, const char* offer) {
    return json{{"level", 1}, {"max", 10}, {"value", 1}, {"price", price}, {"offer", offer}};
  };
  auto screen = [&](json damage, json bullet, json reload) {
    return json{{"damage", damage}, {"bullet", bullet}, {"reload", reload}};
  };
  struct Case {
    const char* name;
    json screen;
    double coins;
    const char* bought;  // empty: none
  };
  // Offer and price both have to fit. With 40 coins the reload at 20 is passed over because it is
  // offered for a video, and the bullet at 30 is bought. A price equal to the coins is accepted. A
  // maxed block has a null price, so its offer must rule it out before the price is read as a
  // number.
  const Case cases[] = {
      {"the cheapest", screen(block(50, "coins"), block(40, "coins"), block(30, "coins")), 100, "reload"},
      {"damage and bullet as cheap", screen(block(30, "coins"), block(30, "coins"), block(60, "coins")), 100,
       "damage"},
      {"bullet and reload as cheap", screen(block(70, "coins"), block(30, "coins"), block(30, "coins")), 100,
       "bullet"},
      {"the cheapest within the coins", screen(block(50, "coins"), block(30, "coins"), block(20, "video")),
       40, "bullet"},
      {"a price of all the coins", screen(block(40, "coins"), block(41, "coins"), block(42, "coins")), 40,
       "damage"},
      {"all beyond the coins", screen(block(50, "coins"), block(45, "coins"), block(60, "coins")), 40, ""},
      {"a video is never bought", screen(block(20, "video"), block(45, "coins"), block(60, "video")), 40, ""},
      {"a last level has no price",
       screen(block(nullptr, "maxed"), block(nullptr, "maxed"), block(25, "coins")), 40, "reload"},
      {"a screen with no blocks", json::object(), 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bot::cheapestAffordableUpgrade(c.screen, c.coins), c.bought);
  }
}

TEST(BotChoices, AShopDrawIsAffordableWithItsPriceAndWorthItWithAUnitsPriceToSpare) {
  // Static storage lets the lambdas below, which capture nothing, bind references to these values
  // when they build their json.
  static constexpr double kDraw = 500, kUnit = 60;
  // The shop is passed as json so that a case can give null, as in a scene without one.
  auto state = [](double coins, json shop) {
    return json{{"coins", coins}, {"price", kUnit}, {"shop", shop}};
  };
  auto shop = [](int owned, int total) {
    return json{{"owned", owned}, {"total", total}, {"price", kDraw}, {"drawing", false}};
  };
  struct Case {
    const char* name;
    json state;
    bool affordable, worthIt;
  };
  // A draw costs 500 and a unit 60, so 560 coins is the least that makes it worthwhile: 559 can
  // pay but leaves 59, and 499 cannot pay at all. Owning 12 of 12 items refuses the draw however
  // many coins there are. A null shop and an absent shop field must both give a plain no.
  const Case cases[] = {
      {"a unit's price to spare", state(kDraw + kUnit, shop(3, 12)), true, true},
      {"more than that", state(kDraw + 5 * kUnit, shop(3, 12)), true, true},
      {"a coin short of a unit's price to spare", state(kDraw + kUnit - 1, shop(3, 12)), true, false},
      {"the draw's price only", state(kDraw, shop(3, 12)), true, false},
      {"a coin short of the draw", state(kDraw - 1, shop(3, 12)), false, false},
      {"nothing left to win", state(kDraw + 10 * kUnit, shop(12, 12)), false, false},
      {"the last item left", state(kDraw + kUnit, shop(11, 12)), true, true},
      {"no shop in the scene", state(kDraw + 10 * kUnit, nullptr), false, false},
      {"no shop field at all", json{{"coins", kDraw + 10 * kUnit}, {"price", kUnit}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bot::shopDrawAffordable(c.state), c.affordable);
    EXPECT_EQ(bot::shopDrawLeavesAUnitsPrice(c.state), c.worthIt);
  }
}

}  // namespace
