// The shop's rules on a small catalogue built by hand: the counter, the price table's clamp,
// the queries the gifts and the treasure room ask, the victory animation at a won fight, and
// the selection file's text.
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameManager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "shop/EquipableItem.h"
#include "shop/EquipedItemsDisplayer.h"
#include "shop/ItemCategory.h"
#include "shop/LockUIItem.h"
#include "shop/PlayerEquipables.h"
#include "shop/ShopItem.h"
#include "shop/ShopItem_Animation.h"
#include "shop/ShopItem_Color.h"
#include "shop/ShopManager.h"
#include "shop/ShopPreviewDisplayer.h"
#include "shop/ShopProgressTracker.h"
#include "shop/ShopSelectionFile.h"
#include "support/temp_dir.h"

namespace {

// The length of one engine frame in seconds. The frame counts below rely on 60 of them making a
// second.
constexpr float kFrame = 1.f / 60.f;

// Twelve items: six hats (the first owned from the start, the last two mystery hats), three
// animations and three colours (the first of each owned from the start).
class SmallShop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences and selection files go into the test's own directory, so each test starts with
    // nothing owned or selected.
    engine = std::make_unique<mb::Engine>(mb::EngineConfig{7, dir.path()});
    mb::SceneManager& s = engine->scenes();
    // Nothing made in SetUp wakes until this scope closes, so the shop, its categories and its
    // items find their fields and lists already filled.
    mb::SceneManager::BuildScope scope(s);
    shop = s.create("ShopManager")->addComponent<ShopManager>();
    shop->_unlockPrice = {100, 200, 300};
    hats = Category(ShopCategoryItem::HAT);
    for (const char* name : {"no_hat", "beret", "crown", "chef_hat", "halo", "traffic_cone"}) {
      auto* hat = Item<ShopItem_Spawnable>(*hats, name, std::string(name) == "no_hat");
      hat->_isMystery = std::string(name) == "halo" || std::string(name) == "traffic_cone";
    }
    dances = Category(ShopCategoryItem::ANIMATION);
    // The item's name is also its animation name, and therefore the trigger that the victory test
    // looks for on the animator.
    for (const char* name : {"Victory_Cheer", "Victory_Jump", "Victory_Spin"})
      Item<ShopItem_Animation>(*dances, name, std::string(name) == "Victory_Cheer")->_animationName = name;
    colors = Category(ShopCategoryItem::COLOR);
    for (const char* name : {"color_regulation", "color_navy", "color_gold"})
      Item<ShopItem_Color>(*colors, name, std::string(name) == "color_regulation")->_keepOwnUniform =
          std::string(name) == "color_regulation";
    // The shop reaches items only through this list of categories, so a category left out would be
    // missing from the total of twelve.
    shop->_itemCategories = {hats, dances, colors};
    mb::GameObject* counter = mb::ui::create(s, "Counter", nullptr);
    tracker = counter->addComponent<ShopProgressTracker>();
    tracker->m_Text = counter->addComponent<mb::Text>();
  }
  // The engine goes first, while the log capture and the directory it works with still exist.
  void TearDown() override { engine.reset(); }

  ItemCategory* Category(ShopCategoryItem type) {
    ItemCategory* c =
        engine->scenes().create(std::string(ShopCategoryName(type)))->addComponent<ItemCategory>();
    c->_itemCategory = type;
    return c;
  }
  template <class T>
  T* Item(ItemCategory& category, const char* name, bool byDefault) {
    // The item is made under its category's object, and its object name is also its id: UniqueID
    // returns it and the ownership key is built from it.
    T* item = engine->scenes().create(name, &category.transform())->template addComponent<T>();
    item->_isUnlockByDefault = byDefault;
    // The order of creation is the order in the category, which later tests rely on when they pick
    // an item by index or compare a list of names.
    category._items.emplace_back(item);
    return item;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  // Marks an item as owned by writing the stored flag directly. This goes round Unlock, so nothing
  // else that unlocking does takes place.
  void Own(const char* name) { engine->prefs().setInt(std::string("SHOP_") + name, 1); }

  mb::test::TempDir dir;
  mb::LogCapture logs;
  std::unique_ptr<mb::Engine> engine;
  ShopManager* shop = nullptr;
  ItemCategory *hats = nullptr, *dances = nullptr, *colors = nullptr;
  ShopProgressTracker* tracker = nullptr;
};

TEST_F(SmallShop, TheCounterReadsOwnedOverTotalWithTwoDigitsAndFollowsEveryDraw) {
  // The frames let the woken components finish starting, after which the shop has gathered its
  // items and the counter its text.
  frames(2);
  ASSERT_EQ(shop->AvailableItems().size(), 12u);
  EXPECT_EQ(tracker->m_Text->text, "03/12");
  // A draw on the colour tab (two colours left): the counter moves when its highlight ends.
  shop->_unlockRandomPerCategories = true;
  shop->_currentCategorySelected = colors;
  // The stored currency is zero and the draw is still expected to go through.
  engine->prefs().setFloat("TotalCurrencyKey", 0.f);
  shop->UnlockRandomItem();
  // The duration is in seconds, so times 60 it gives frames; five more leave room for the
  // highlight to end and the text to change.
  frames(static_cast<int>(shop->_randomAnimationDuration * 60.f) + 5);
  EXPECT_EQ(tracker->m_Text->text, "04/12");
}

TEST_F(SmallShop, ThePriceIsTheTablesEntryForTheOwnedCountClampedToItsEnds) {
  frames(2);
  struct Case {
    std::vector<const char*> owned;  // beside the three defaults
    int price;
  };
  // [100, 200, 300]: entry owned − 1, the last one past the end.
  for (const Case& c : {Case{{}, 300}, Case{{"beret"}, 300}, Case{{"beret", "crown"}, 300},
                        Case{{"beret", "crown", "chef_hat", "halo", "traffic_cone"}, 300}}) {
    // Clears all stored ownership between cases. The three defaults still count as owned because
    // that comes from a field on the item, not from the store.
    engine->prefs().deleteAll();
    for (const char* name : c.owned) Own(name);
    EXPECT_EQ(shop->UnlockedItems(), 3 + static_cast<int>(c.owned.size()));
    // With only the three defaults the index is 3 − 1 = 2, already the last entry. With eight
    // owned it is 7, which is clamped back to 2.
    EXPECT_EQ(shop->CurrentUnlockPrice(), c.price) << c.owned.size() << " owned beside the defaults";
  }
  // With fewer owned than the table is long, the earlier entries apply.
  shop->_unlockPrice = {100, 200, 300, 400, 500};
  // Five entries leave room to move: three owned give index 2 and 300, four give 400, five give
  // 500, and seven give index 6, clamped to 4 and again 500.
  for (const auto& [owned, price] :
       std::vector<std::pair<int, int>>{{0, 300}, {1, 400}, {2, 500}, {4, 500}}) {
    engine->prefs().deleteAll();
    const char* names[] = {"beret", "crown", "chef_hat", "halo"};
    for (int i = 0; i < owned; ++i) Own(names[i]);
    EXPECT_EQ(shop->CurrentUnlockPrice(), price) << owned;
  }
  // No default owned and no table: the first entry, and 0.
  for (const mb::Ref<ShopItem>& item : shop->AvailableItems()) item->_isUnlockByDefault = false;
  // With the defaults switched off and the store empty nothing is owned, so the index would be −1
  // and is clamped to the first entry.
  engine->prefs().deleteAll();
  EXPECT_EQ(shop->CurrentUnlockPrice(), 100);
  // An empty table has no entry to clamp to, so this case needs its own answer of 0.
  shop->_unlockPrice.clear();
  EXPECT_EQ(shop->CurrentUnlockPrice(), 0);
}

TEST_F(SmallShop, TheGiftsAndTheTreasureRoomFindLockedItemsWithoutUnlockingThem) {
  frames(2);
  // The expected list is in the category's order, so the query must keep it.
  std::vector<std::string> mystery;
  for (ShopItem_Spawnable* hat : shop->NotUnlockedMysteryItem()) mystery.push_back(hat->UniqueID());
  EXPECT_EQ(mystery, (std::vector<std::string>{"halo", "traffic_cone"}));
  Own("halo");
  ASSERT_EQ(shop->NotUnlockedMysteryItem().size(), 1u);
  EXPECT_EQ(shop->NotUnlockedMysteryItem()[0]->UniqueID(), "traffic_cone");

  std::set<std::string> drawn;
  // Forty draws among four locked hats make it very likely that each one appears. The mystery hat
  // still locked is among them, while halo, now owned, is not.
  for (int i = 0; i < 40; ++i) {
    ShopItem* item = shop->GetRandomItemNotUnlocked(ShopCategoryItem::HAT);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsUnlocked());
    drawn.insert(item->UniqueID());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"beret", "crown", "chef_hat", "traffic_cone"}));
  EXPECT_EQ(logs.count("BEST REWARD IN CHEST ROOM : "), 40);
  for (const char* name : {"beret", "crown", "chef_hat", "traffic_cone"}) Own(name);
  // With no locked hat left the result is null, so callers have to check it before using the item.
  EXPECT_EQ(shop->GetRandomItemNotUnlocked(ShopCategoryItem::HAT), nullptr);
  EXPECT_EQ(logs.count("NO MORE SKINS TO UNLOCK IN CATEGORY HAT"), 1);
  // Three defaults, halo and the four hats marked just above make eight. Any unlocking done by the
  // forty draws would have shown in the earlier checks on locked items.
  EXPECT_EQ(shop->UnlockedItems(), 8) << "nothing was unlocked by the queries";
}

TEST_F(SmallShop, WearersPlayTheChosenVictoryAnimationWhenAFightIsWonAndOnlyThen) {
  // The controller needs no clips: the test only looks at whether a trigger has been set, and
  // every dance has its own trigger so a wrong choice is visible.
  auto controller = std::make_shared<mb::AnimatorController>();
  controller->name = "wearer";
  controller->addState("idle", nullptr);
  for (const char* trigger : {"Victory_Cheer", "Victory_Jump", "Victory_Spin"})
    controller->addTrigger(trigger);
  mb::GameObject* model = engine->scenes().create("soldier");
  mb::Animator* animator = model->addComponent<mb::Animator>();
  animator->setController(controller);
  EquipedItemsDisplayer* wearer = model->addComponent<EquipedItemsDisplayer>();
  // The wearer is handed its animator directly, and the choice made below must reach it without
  // any further call from the test.
  wearer->_animator = animator;
  GameManager* game = engine->scenes().create("GameManager")->addComponent<GameManager>();
  frames(2);
  Own("Victory_Jump");
  // Index 1 is Victory_Jump, following the order in SetUp. It is not the default, so a wearer that
  // ignored the choice would be noticed.
  ShopItem* jump = dances->_items[1].get();
  jump->Select();
  EXPECT_EQ(wearer->_animationWinTrigger, "Victory_Jump");
  EXPECT_FALSE(animator->getBool("Victory_Jump")) << "the army waits for a win";
  struct Case {
    GameState end;
    bool dances;
  };
  for (const Case& c : {Case{GameState::GAME_OVER, false}, Case{GameState::LEVEL_SUCCESS, true}}) {
    // A trigger stays set until something consumes or resets it, so each case starts from a
    // cleared one.
    animator->resetTrigger("Victory_Jump");
    // The state is set before the event is raised because the event carries no argument: a
    // listener has to read the outcome from the game manager.
    game->CurrentGameState = c.end;
    GameManager::Instance = game;
    GameManager::OnGameEnded.invoke();
    EXPECT_EQ(animator->getBool("Victory_Jump"), c.dances) << static_cast<int>(c.end);
    // The default animation must stay untouched, which shows that the choice replaced it and was
    // not added to it.
    EXPECT_FALSE(animator->getBool("Victory_Cheer"));
  }
}

TEST_F(SmallShop, ResettingForgetsEverySelectionFileButNoOwnership) {
  frames(2);
  Own("crown");
  // No test code has selected anything, yet each category already has its file after the first
  // frames.
  for (const char* file : {"HAT", "ANIMATION", "COLOR"}) EXPECT_TRUE(engine->files().exists(file)) << file;
  // One file is removed beforehand so the reset also meets a category with nothing saved, which it
  // reports in different words and without failing.
  engine->files().remove("COLOR");
  shop->ResetShopPrefs();
  for (const char* file : {"HAT", "ANIMATION", "COLOR"}) EXPECT_FALSE(engine->files().exists(file)) << file;
  EXPECT_EQ(logs.count("Prefs of the shop category HAT deleted successfully"), 1);
  EXPECT_EQ(logs.count("Prefs of the shop category ANIMATION deleted successfully"), 1);
  EXPECT_EQ(logs.count("There was no prefs saved for shop category : COLOR"), 1);
  // Ownership is kept in the preferences and selections are kept in files, so clearing one leaves
  // the other alone.
  EXPECT_EQ(engine->prefs().getInt("SHOP_crown", 0), 1);
}

// An equipable's look: a box of the given colour.
mb::Prefab<EquipableLook> BoxLook() {
  // Pairs the look's data with the function that builds it. The object is named after hatId, which
  // is how the test recognises it in the stand by the name "box".
  return {EquipableLook{"box"}, [](mb::SceneManager& s, const EquipableLook& look) {
            mb::GameObject* go = s.create(look.hatId);
            auto* r = go->addComponent<mb::MeshRenderer>();
            r->setMesh(mb::primitives::box());
            r->setMaterial(mb::Material::shared({1.f, 0.f, 0.f, 1.f}, "equipable-red"));
            return go;
          }};
}

TEST_F(SmallShop, AnEquipableShowsBlankWhileLockedAndInTheStandWhenSelected) {
  mb::SceneManager& s = engine->scenes();
  mb::GameObject* stand = s.create("Stand");
  stand->addComponent<ShopPreviewDisplayer>();
  mb::GameObject* holder = s.create("Preview");
  EquipableItem* item = nullptr;
  {
    // Holds back waking again: the item needs its parent and its prefab before it builds its
    // preview.
    mb::SceneManager::BuildScope scope(s);
    item = Item<EquipableItem>(*hats, "jetpack", false);
    item->EquipableItemPreviewParent = &holder->transform();
    item->EquipableItemGO = BoxLook();
  }
  frames(2);
  ASSERT_EQ(holder->transform().childCount(), 1);
  const auto* locked = holder->transform().child(0)->gameObject().getComponent<mb::MeshRenderer>();
  EXPECT_TRUE(locked->materials().empty()) << "a locked equipable is a blank silhouette";
  // The item is still locked here, so selecting shows it in the stand without owning it. It
  // appears at once, with no frame in between.
  item->Select();
  ASSERT_EQ(stand->transform().childCount(), 1);
  EXPECT_EQ(stand->transform().child(0)->gameObject().name(), "box");
  item->Unlock();
  // The blank preview leaves during this frame; counted earlier, it could still be there beside
  // its replacement.
  frames(1);
  ASSERT_EQ(holder->transform().childCount(), 1) << "the blank preview was replaced";
  EXPECT_EQ(holder->transform().child(0)->gameObject().getComponent<mb::MeshRenderer>()->materials().size(),
            1u);
  // The player's visual takes an equipable the same way.
  mb::GameObject* player = s.create("Player");
  PlayerEquipables* equipables = s.create("PlayerEquipables")->addComponent<PlayerEquipables>();
  equipables->_playerVisualParent = &player->transform();
  equipables->SetEquipable(BoxLook());
  // The second call has to replace the first look. If looks piled up, the player would have two
  // children after the frame.
  equipables->SetEquipable(BoxLook());
  frames(1);
  EXPECT_EQ(PlayerEquipables::Instance.get(), equipables);
  ASSERT_EQ(player->transform().childCount(), 1);
  EXPECT_EQ(player->transform().child(0)->localScale(), glm::vec3(1.f));
}

TEST_F(SmallShop, ALockedElementIsPutBackWhereItWasMadeTheFrameAfterItMoved) {
  mb::GameObject* element = engine->scenes().create("Element");
  // Placed before the component is added, because this is the position that LockUIItem remembers.
  element->transform().setPosition({3.f, 4.f, 0.f});
  element->addComponent<LockUIItem>();
  frames(1);
  element->transform().setPosition({30.f, -4.f, 0.f});
  // One frame is enough to undo the move. The comparison is exact because the remembered position
  // is put back as it was.
  frames(1);
  EXPECT_EQ(element->transform().position(), glm::vec3(3.f, 4.f, 0.f));
}

TEST(ShopSelectionFile, WritesTheRecordsInTheMapsOrderAndReadsBackOnlyItsOwnCategory) {
  // A list of pairs keeps its order, and this one differs from the numeric order of the categories
  // (2, 1, 3), so sorting during writing would be noticed.
  const std::vector<std::pair<ShopCategoryItem, std::string>> map{
      {ShopCategoryItem::ANIMATION, "Victory_Jump"},
      {ShopCategoryItem::HAT, "crown"},
      {ShopCategoryItem::COLOR, "ColorKey"}};
  const std::string text = shop_selection_file::Serialize(map);
  // The records follow each other with no comma, bracket or line break. The whole text is
  // therefore not one JSON document, and a standard JSON parser would reject it after the first
  // record.
  EXPECT_EQ(
      text,
      "{\"ShopCategoryItem\":2,\"SavedItemID\":\"Victory_Jump\"}{\"ShopCategoryItem\":1,\"SavedItemID\":"
      "\"crown\"}{\"ShopCategoryItem\":3,\"SavedItemID\":\"ColorKey\"}");
  struct Case {
    std::string text;
    ShopCategoryItem category;
    // Empty means that no usable record was found for the category, which differs from a record
    // whose id is an empty string.
    std::optional<std::string> saved;
  };
  // The quotes are dropped but spaces around the value stay, hence " beret ". Category 11 must not
  // match 1, and a colon inside an id must not cut it short. The twenty-digit number exceeds even
  // 64 bits and has to count as no match, not as an exception; a record without an id and stray
  // braces end the same way.
  const std::vector<Case> cases{
      {text, ShopCategoryItem::HAT, "crown"},
      {text, ShopCategoryItem::ANIMATION, "Victory_Jump"},
      {text, ShopCategoryItem::COLOR, "ColorKey"},
      {text, ShopCategoryItem::UNDEFINED, std::nullopt},
      // Spaces and line breaks of a hand-edited file; the digits are read wherever they start.
      {"{ \"ShopCategoryItem\" : 1 , \"SavedItemID\" : \"beret\" }\n", ShopCategoryItem::HAT, " beret "},
      {"{\"ShopCategoryItem\":11,\"SavedItemID\":\"beret\"}", ShopCategoryItem::HAT, std::nullopt},
      {"{\"ShopCategoryItem\":1,\"SavedItemID\":\"a:b\"}", ShopCategoryItem::HAT, "a:b"},
      {"{\"ShopCategoryItem\":1}", ShopCategoryItem::HAT, std::nullopt},
      {"{\"ShopCategoryItem\":99999999999999999999,\"SavedItemID\":\"x\"}", ShopCategoryItem::HAT,
       std::nullopt},
      {"", ShopCategoryItem::HAT, std::nullopt},
      {"}}}{{{", ShopCategoryItem::HAT, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shop_selection_file::SavedItemID(c.text, c.category), c.saved) << c.text;
}

}  // namespace
