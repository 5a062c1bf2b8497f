#pragma once
// Stored players to start the real game with: preference values written into a data
// folder's store before the game opens it. Free of the test framework, so the benches
// can set up the same players.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/storage.h"
#include "platform/time.h"

namespace mb::test {

// Writes preference values into the store of `dataDir` before the game opens it.
inline void storeInts(const std::filesystem::path& dataDir,
                      std::initializer_list<std::pair<const char*, int>> values) {
  auto store = PrefStore::open(dataDir);
  for (const auto& [key, value] : values) store->setInt(key, value);
}

// A returning player past every tutorial, at `level`, with no army.
inline void storeReturningPlayer(const std::filesystem::path& dataDir, int level) {
  storeInts(dataDir, {{"FirstLaunchGame", 1},
                      {"TutoMenu", 1},
                      {"TutoMenu_2", 1},
                      {"TutoGamePlay_2", 1},
                      {"FirstEndless", 1},
                      {"FirstTimeUpgade", 1},
                      {"LM_CurrentLevel", level}});
}

// The menu's free-coins gift taken a moment ago: it rests for the next ten minutes of device
// time, so a run started meanwhile is handed no coins by it.
inline void storeFreeCoinsResting(const std::filesystem::path& dataDir) {
  DataFiles(dataDir).write("/Timer_FreeCoins.txt",
                           nlohmann::json{{"timerName", "FreeCoins"},
                                          {"timerActivate", true},
                                          {"nextEpochTime", WallClock().nowSeconds() + 600}}
                               .dump());
}

// One level-1 soldier of each kind on the first cases, in order, each kind already seen.
template <class Kinds>
void storeArmy(const std::filesystem::path& dataDir, const Kinds& kinds) {
  auto store = PrefStore::open(dataDir);
  int c = 0;
  for (int id : kinds) {
    const std::string at = std::to_string(c++);
    store->setInt("Unit_Case" + at, id);
    store->setInt("Unit_Level" + at, 1);
    store->setInt("Unit_StarsLevel" + at, 1);
    store->setInt("Unit_" + std::to_string(id) + "_1", 1);
  }
}

}  // namespace mb::test
