#pragma once
// The names the authored files may use for the game's kinds, in the order of the game's own
// enumerations. The game maps these texts to its types; a shipped file naming anything else
// refers to nothing.
#include <array>
#include <string_view>

namespace authored_names {

inline constexpr std::array<std::string_view, 9> kEnemyTypes{
    "Normal", "Big", "Speedy", "Shield", "Cargot", "BOSS", "Drone", "MiniBoss", "UA"};
// The classes an enemy template may carry, in the order of EnemyClass.
inline constexpr std::array<std::string_view, 11> kEnemyClasses{
    "Enemy_Basic",  "Enemy_Cargo",  "Enemy_Drone",       "Enemy_Giant",    "Enemy_Hydra", "Enemy_MiniBoss",
    "Enemy_Shield", "Enemy_Speedy", "Enemy_DoubleAgent", "HelicopterBOSS", "TankBOSS"};
inline constexpr std::array<std::string_view, 8> kWorldKinds{
    "Desert", "Twin_Bridge", "Warzone", "Snow", "Paradise_Island", "Volcano", "Big_Bridge", "Grass_lake"};
inline constexpr std::array<std::string_view, 4> kWaveTypes{"Normal", "Hard", "Bonus", "Boss"};
inline constexpr std::array<std::string_view, 3> kGameModes{"Normal", "Endless", "World"};
// NONE is the enumeration's empty value, not a soldier: a catalogue entry cannot be one.
inline constexpr std::array<std::string_view, 15> kUnitKinds{"Gun",
                                                             "Rifle",
                                                             "Gatling",
                                                             "Grenade",
                                                             "Bazooka",
                                                             "Tank",
                                                             "Sinper_Novice",
                                                             "Sniper_Confirmed",
                                                             "Sniper_Expert",
                                                             "FlameThrower",
                                                             "RayGun",
                                                             "Spy",
                                                             "DroneOperator_Novice",
                                                             "DroneOperator_Confirmed",
                                                             "DroneOperator_Expert"};
inline constexpr std::array<std::string_view, 3> kWaysToGetUnit{"None", "Buy", "Premium"};
inline constexpr std::array<std::string_view, 3> kHeroTypes{"Rifle", "Electric", "Test"};
inline constexpr std::array<std::string_view, 3> kBonusIds{"autoHero", "fireRateUp", "CurrencyUp"};
inline constexpr std::array<std::string_view, 3> kHeroUpgrades{"Damage", "Bullet", "Reload"};
inline constexpr std::array<std::string_view, 3> kHeroModes{"Rifle", "Gun", "Bazooka"};

// The hats the shop may name (its grid order, then the mystery hats won as gifts) and the
// victory animations' triggers.
inline constexpr std::array<std::string_view, 15> kHatIds{
    "beret",       "top_hat",   "cowboy_hat", "party_hat", "crown",      "viking_helmet", "chef_hat",      "wizard_hat",
    "pirate_hat",  "straw_hat", "santa_hat",  "propeller_cap", "halo",   "traffic_cone",  "samurai_kabuto"};
inline constexpr std::array<std::string_view, 4> kVictoryTriggers{"Victory_Cheer", "Victory_Dance", "Victory_Jump",
                                                                  "Victory_Spin"};
inline constexpr std::array<std::string_view, 19> kEaseNames{
    "Linear",   "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",   "InOutQuad",
    "InCubic",  "OutCubic",  "InOutCubic", "InBack",       "OutBack",  "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};

}  // namespace authored_names
