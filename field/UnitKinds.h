#pragma once
// The kinds of soldier and how a kind is obtained. Named UnitsManager::UnitEnum and
// ScriptableUnit::typeGetUnit where they are used; defined here so units and the catalogue
// can share them without including each other.
#include <string_view>

enum class UnitEnum : int {
  NONE = 0,
  Gun = 1,
  Rifle = 2,
  Gatling = 3,
  Grenade = 4,
  Bazooka = 5,
  Tank = 6,
  Sinper_Novice = 7,
  Sniper_Confirmed = 8,
  Sniper_Expert = 9,
  FlameThrower = 10,
  RayGun = 11,
  Spy = 12,
  DroneOperator_Novice = 13,
  DroneOperator_Confirmed = 14,
  DroneOperator_Expert = 15,
};

enum class typeGetUnit : int { None = 0, Buy = 1, Premium = 2 };
