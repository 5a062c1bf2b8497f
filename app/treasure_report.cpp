/*
 * Adds the keys and the chests to a state object the caller owns. The two are gathered separately,
 * so a scene without a chest room still reports its keys, with null for the chests.
 */
#include "app/treasure_report.h"

#include "platform/engine.h"
#include "shop/TR_ChestManager.h"
#include "shop/TR_KeyManager.h"

namespace mb::app {

namespace {

// The scene's key manager when it has one (never made for the report), else the stored count.
nlohmann::json keysReport() {
  const TR_KeyManager* keys = Engine::get().scenes().findObjectOfType<TR_KeyManager>(true);
  if (keys) return {{"count", keys->CurrentKeyNumber()}, {"max", keys->MaxKeyNumber()}};
  const int max = TR_KeyManager::kDefaultMaxKeyNumber;
  return {{"count", TR_KeyManager::StoredKeyCount(max)}, {"max", max}};
}

nlohmann::json chestsReport() {
  const TR_ChestManager* room = Engine::get().scenes().findObjectOfType<TR_ChestManager>(true);
  if (!room) return nullptr;
  // Made an array up front, so a room whose chests are all gone gives [] and null keeps meaning no
  // room.
  nlohmann::json chests = nlohmann::json::array();
  for (const auto& ref : room->_allChests) {
    const TR_ChestTween* chest = ref.get();
    if (!chest) continue;
    const bool skin = chest->ChestType() == ::ChestType::Skin;
    // A money chest of 50 gives coins 50 and hat null; a skin chest gives coins 0 and its skin id,
    // whatever _moneyAmount holds.
    chests.push_back({{"type", skin ? "Skin" : "Money"},
                      {"open", chest->HasBeenRecolted()},
                      {"coins", skin ? 0 : chest->_moneyAmount},
                      {"hat", skin ? nlohmann::json(chest->skinId()) : nlohmann::json(nullptr)}});
  }
  return chests;
}

}  // namespace

void addTreasureState(nlohmann::json& state) {
  state["keys"] = keysReport();
  state["chests"] = chestsReport();
}

}  // namespace mb::app
