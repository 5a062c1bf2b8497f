#pragma once
// The treasure room as the game builds it, on a headless engine: its scene loaded, started,
// and a few helpers to click and read its chests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/treasure_room_scene.h"
#include "economy/CurrencyManager.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "shop/HatModels.h"
#include "shop/TR_ChestManager.h"
#include "shop/TR_ChestTween.h"
#include "shop/TR_KeyManager.h"
#include "shop/TR_PannelTreasureRoom_KeyDisplayer.h"
#include "support/engine_fixture.h"

namespace treasure_test {

class RoomTest : public mb::test::EngineTest {
 protected:
  // Enters the room with `storedKeys` keys saved from the game scene.
  void enter(int storedKeys = 0) {
    adsBefore = mb::AdService::availability();
    mb::AdService::setAvailability(mb::AdAvailability::Unavailable);
    engine.prefs().setInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, storedKeys);
    scenes().registerScene("TreasureRoom", mb::app::buildTreasureRoomScene);
    scenes().registerScene("Game", [](mb::SceneManager& s) { s.create("GameStandIn"); });
    ASSERT_TRUE(scenes().loadSceneNow("TreasureRoom"));
    frames(2);
    room = TR_ChestManager::Instance();
    keys = TR_KeyManager::Instance();
    display = scenes().findObjectOfType<TR_PannelTreasureRoom_KeyDisplayer>(true);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override { mb::AdService::setAvailability(adsBefore); }

  bool click(std::string_view button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  // Clicks chest `index` (from 0) and lets its opening play out.
  void open(int index) {
    ASSERT_TRUE(click("chest-" + std::to_string(index + 1)));
    seconds(0.8);
  }
  TR_ChestTween& chest(int index) { return *room->_allChests.at(static_cast<size_t>(index)).get(); }
  int chestCount() const { return static_cast<int>(room->_allChests.size()); }
  int firstOf(ChestType type, bool opened = false) {
    for (int i = 0; i < chestCount(); ++i)
      if (chest(i).ChestType() == type && chest(i).HasBeenRecolted() == opened) return i;
    return -1;
  }
  float coins() const { return CurrencyManager::Instance ? CurrencyManager::Instance->totalCurrency : -1.f; }
  int storedKeys() { return engine.prefs().getInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, -1); }
  static bool shown(const mb::Ref<mb::GameObject>& go) { return go && go->activeInHierarchy(); }
  // Every hat the shop has marked as owned, so that no skin is left to win.
  void ownEveryHat() {
    for (std::string_view id : hat_models::Ids()) engine.prefs().setInt("SHOP_" + std::string(id), 1);
  }

  mb::AdAvailability adsBefore = mb::AdAvailability::Ready;
  TR_ChestManager* room = nullptr;
  TR_KeyManager* keys = nullptr;
  TR_PannelTreasureRoom_KeyDisplayer* display = nullptr;
};

}  // namespace treasure_test
