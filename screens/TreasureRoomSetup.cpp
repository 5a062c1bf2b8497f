/*
 * Assembles the treasure room scene in code: the 3D room, the hat catalogue, the canvas with its
 * panel and coin balance, and a grid of chests. CreateTreasureRoom runs the builders in order, and
 * each one stores the objects it makes in the fields of the component that will drive them, such
 * as TR_ChestTween for a chest or TR_ChestManager for the whole grid. World objects and their
 * canvas parts are tied together by UiOverWorldPoint, which gets a transform as its target.
 * Nothing is opened while building; ChestRoomEntrance does that from its Start.
 */
#include "screens/TreasureRoomSetup.h"

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "economy/CurrencyManager.h"
#include "monetization/NativeAdManger.h"
#include "platform/effects.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/MenuWidgets.h"
#include "screens/UIController.h"
#include "screens/UIPanel.h"
#include "screens/UiOverWorldPoint.h"
#include "shop/ChestModel.h"
#include "shop/HatModels.h"
#include "shop/ItemCategory.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/TR_ChestManager.h"
#include "shop/TR_ChestTween.h"
#include "shop/TR_KeyManager.h"
#include "shop/TR_KeyRewardedButtons.h"
#include "shop/TR_PannelTreasureRoom_KeyDisplayer.h"
#include "shop/TR_RoomButtons.h"

namespace {

using namespace menu_ui;
using mb::GameObject;
using mb::SceneManager;

// Six chests, two rows of three, for the three keys the room hands out and three more after
// a video: a visit that takes the offer opens every chest. Coins a money chest may hold.
constexpr int kColumns = 3;
constexpr int kRows = 2;
// The columns are centred on x = 0, which puts the chests at x = -2, 0 and 2.
constexpr float kColumnStep = 2.f;  // world units between chest centres
// The rows stand at z = 0 and 2.1, which leaves the stand at z = 4.7 behind both.
constexpr float kRowStep = 2.1f;
constexpr std::array kMoneyAmounts = {100, 150, 250, 400};
// The best reward's stand, behind the chests.
constexpr glm::vec3 kStandAt{0.f, 0.f, 4.7f};
// Used for the stand, its top and the reward's spawn point, so changing it moves all three
// together.
constexpr float kStandHeight = 1.1f;
// A won hat shows above its opened chest, larger than on a soldier's head.
constexpr float kChestHatHeight = 0.45f;
constexpr float kChestHatScale = 2.2f;
// Set on the spawn point itself, so whatever is parented there is enlarged by it.
constexpr float kBestRewardHolderScale = 1.8f;
// The hats to win hidden from the shop's grid until won.
constexpr std::array kMysteryHats = {"halo", "traffic_cone", "samurai_kabuto"};

// The lit key is drawn over a dim one in the same place; see KeyRow.
constexpr glm::vec4 kKeyLit{1.f, 0.82f, 0.22f, 1.f};
constexpr glm::vec4 kKeyDim{0.f, 0.f, 0.f, 0.45f};

// Opens the room once everything in it has started: keys, panel and chests are in place.
class ChestRoomEntrance : public mb::Component {
 protected:
  // The ad manager may be absent and is checked for; the key manager is required, and
  // CreateTreasureRoom creates it.
  void Start() override {
    // The menu's push ad belongs to the menu; the menu asks for it again when it shows.
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->ClosePushView();
    TR_KeyManager::Instance()->OpenChestRoom();
  }
};

// Creates one coloured mesh object under `parent`, with position and scale local to that parent.
// Each call makes its own material, so recolouring one object leaves the others alone.
mb::MeshRenderer* solid(SceneManager& s, std::string name, mb::Transform* parent,
                        std::shared_ptr<mb::Mesh> mesh, glm::vec4 color, glm::vec3 position,
                        glm::vec3 scale = glm::vec3(1.f)) {
  GameObject* go = s.create(std::move(name), parent);
  go->transform().setLocalPosition(position);
  go->transform().setLocalScale(scale);
  mb::MeshRenderer* r = go->addComponent<mb::MeshRenderer>();
  r->setMesh(std::move(mesh));
  // `name` was moved into create() above and can no longer be read, so the material's name takes
  // the object's own.
  r->setMaterial(mb::Material::create(color, "room-" + go->name()));
  return r;
}

// The room object keeps its default transform, so the local positions here are also world
// positions. CreateTreasureRoom relies on this when it places the reward's spawn point from
// kStandAt in world space; moving the room object would leave the spawn point and the chests
// behind.
void BuildRoom(SceneManager& s) {
  GameObject* room = s.create("TreasureRoomWorld");
  mb::Transform* t = &room->transform();
  solid(s, "Floor", t, mb::primitives::plane(40.f), {0.24f, 0.15f, 0.13f, 1.f}, {0.f, 0.f, 4.f});
  // 0.02 thick and centred at y = 0.01, so its upper face lies just above the floor plane at y = 0
  // and the two do not flicker through each other.
  solid(s, "Carpet", t, mb::primitives::box(), {0.5f, 0.13f, 0.18f, 1.f}, {0.f, 0.01f, 2.2f},
        {7.2f, 0.02f, 7.4f});
  // 6 high and centred at y = 3, so it rises from the floor; its front face is at z = 6.5 - 0.2 =
  // 6.3.
  solid(s, "BackWall", t, mb::primitives::box(), {0.3f, 0.22f, 0.32f, 1.f}, {0.f, 3.f, 6.5f},
        {24.f, 6.f, 0.4f});
  for (float x : {-4.6f, 4.6f}) {
    // With a radius of 0.35 the pillar reaches from z = 5.45 to 6.15, just in front of the wall's
    // face.
    solid(s, "Pillar", t, mb::primitives::cylinder(0.35f, 6.f, 10), {0.55f, 0.45f, 0.6f, 1.f},
          {x, 3.f, 5.8f});
    // The sphere's centre is slightly in front of the pillar's front at z = 5.45, so a little over
    // half of it sticks out towards the chests.
    solid(s, "Torch", t, mb::primitives::sphere(0.22f), {1.f, 0.7f, 0.25f, 1.f}, {x, 2.6f, 5.4f});
  }
  // The stand of the best reward.
  solid(s, "Stand", t, mb::primitives::cylinder(0.55f, kStandHeight, 12), {0.85f, 0.82f, 0.78f, 1.f},
        kStandAt + glm::vec3(0.f, kStandHeight * 0.5f, 0.f));
  // 0.12 thick and centred 0.06 above the stand, so it rests on the stand and spans y = 1.1 to
  // 1.22.
  solid(s, "StandTop", t, mb::primitives::cylinder(0.7f, 0.12f, 12), {1.f, 0.78f, 0.2f, 1.f},
        kStandAt + glm::vec3(0.f, kStandHeight + 0.06f, 0.f));
}

// Describes a burst without creating it: the prefab pairs a colour and count with a function that
// builds the object. The function captures nothing and takes the look as a parameter, so the same
// code serves the money and the skin burst.
mb::Prefab<TR_ChestParticle> ChestBurst(glm::vec4 color, int count) {
  return {TR_ChestParticle{color, count}, [](SceneManager& s, const TR_ChestParticle& look) {
            GameObject* go = s.create("ChestBurst");
            mb::ParticleSystem* p = go->addComponent<mb::ParticleSystem>();
            // The burst starts by itself, so the code that spawns it has no play call to make.
            p->playOnAwake = true;
            p->duration = 0.5f;
            p->startLifetime = {0.5f, 0.9f};
            p->startSpeed = {2.5f, 4.5f};
            p->startSize = {0.12f, 0.24f};
            p->startColor = look.color;
            p->gravity = 6.f;
            p->shape = mb::ParticleSystem::Shape::Cone;
            p->coneAngle = 40.f;
            // All particles leave at time 0; there is no second burst.
            p->bursts = {{0.f, look.count}};
            p->sizeAtEnd = 0.4f;
            p->look.additive = true;
            // Schedules the object's own removal, so the spawner need not keep it. The
            // longest-lived particle is gone after 0.9 seconds, well within the 2 allowed.
            s.destroy(go, 2.f);
            return go;
          }};
}

// A closed chest at `position`, with its tap zone and the coins it shows once open.
TR_ChestTween* BuildChest(SceneManager& s, GameObject* slots, int index, glm::vec3 position) {
  // Names count from 1: index 0 gives "Chest1", "ChestSlot1" and the button "chest-1".
  const std::string number = std::to_string(index + 1);
  GameObject* root = s.create("Chest" + number);
  root->transform().setPosition(position);
  TR_ChestTween* chest = root->addComponent<TR_ChestTween>();

  // The body hangs under the root rather than being the root, so it can be scaled away while the
  // root stays put for the hat, the glow and the canvas slot that follows it.
  GameObject* body = s.create("ChestVisual", &root->transform());
  mb::MeshRenderer* bodyMesh = body->addComponent<mb::MeshRenderer>();
  bodyMesh->setMesh(ChestModel::body());
  bodyMesh->setMaterials(ChestModel::materials());
  GameObject* hinge = s.create("ChestUp", &body->transform());
  // The pivot is the body's top back edge: the front faces -z, so + half the depth is the back.
  hinge->transform().setLocalPosition({0.f, ChestModel::kBodyHeight, ChestModel::kDepth * 0.5f});
  // The hinge's z runs across the chest, its x towards the front (-z).
  hinge->transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
  // The lid's mesh sits on the hinge object itself, so turning the hinge swings the lid. A
  // positive turn about the hinge's local z lifts the side facing the front.
  mb::MeshRenderer* lidMesh = hinge->addComponent<mb::MeshRenderer>();
  lidMesh->setMesh(ChestModel::lid());
  lidMesh->setMaterials(ChestModel::materials());

  // Not under the body, which shrinks away as the chest opens.
  GameObject* hatHolder = s.create("SkinDisplayer", &root->transform());
  hatHolder->transform().setLocalPosition({0.f, kChestHatHeight, 0.f});
  hatHolder->transform().setLocalScale(glm::vec3(kChestHatScale));
  GameObject* glow = s.create("SpinSprite", &root->transform());
  glow->transform().setLocalPosition({0.f, kChestHatHeight + 0.2f, 0.3f});
  mb::SpriteRenderer* halo = glow->addComponent<mb::SpriteRenderer>();
  halo->texture = mb::EffectLook::softDot();
  halo->size = {2.4f, 2.4f};
  halo->color = {1.f, 0.85f, 0.35f, 0.9f};
  halo->additive = true;
  // Starts hidden; the chest receives it below as _spinSprite.
  glow->setActive(false);

  // The tap zone over the chest, and the coins it shows once open.
  GameObject* slot = Node(s, "ChestSlot" + number, slots, {0.f, 1.f}, {0.f, 0.f}, {250.f, 250.f});
  slot->getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});  // centred on the chest
  // Ties the slot to a point 0.45 above the chest's root. The root is the target, not the body,
  // because the body shrinks on opening.
  UiOverWorldPoint* follow = slot->addComponent<UiOverWorldPoint>();
  follow->target = &root->transform();
  follow->offset = {0.f, 0.45f, 0.f};
  // Alpha 0 makes the button invisible while it still covers the full 250 by 250 slot as a tap
  // area.
  mb::Button* tap =
      MakeButton(s, "chest-" + number, slot, {1.f, 1.f, 1.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f}, {250.f, 250.f});
  // The callback holds a Ref and not the bare pointer, so a tap that arrives after the chest is
  // destroyed finds null and does nothing.
  mb::Ref<TR_ChestTween> chestRef(chest);
  tap->onClick.add([chestRef] {
    if (TR_ChestTween* c = chestRef.get()) c->Action();
  });
  mb::UiImage* coin = Image(s, "MoneyIcon", slot, "coin", kWhite, {0.5f, 0.5f}, {-70.f, 0.f}, {90.f, 90.f});
  // The coin lies over the tap zone; as a raycast target it would take taps meant for the button.
  coin->setRaycastTarget(false);
  mb::Text* amount = Label(s, "MoneyText", slot, "0", 70.f, kGold, {0.5f, 0.5f}, {40.f, 0.f}, {170.f, 90.f});
  amount->outlineWidth = 5.f;

  // The chest works only through these fields, so a part that is renamed or moved in the hierarchy
  // must still be assigned here.
  chest->_chestVisual = body;
  chest->_chestUpObject = hinge;
  chest->_skinDisplayerOffset = &hatHolder->transform();
  chest->_spinSprite = glow;
  chest->_moneyIcon = coin;
  chest->_moneyText = amount;
  // The two bursts differ only in look: 40 golden particles for money, 60 violet ones for a hat.
  chest->_onChestMoneyOpenedParticle = ChestBurst({1.f, 0.82f, 0.25f, 1.f}, 40);
  chest->_onChestSkinOpenedParticle = ChestBurst({0.85f, 0.5f, 1.f, 1.f}, 60);
  return chest;
}

// The hats a skin chest can hold, as the shop's items (ownership "SHOP_" + the hat's id). The
// room shows no shop: its manager stays asleep, so nothing here touches the saved selection.
void BuildHatCatalogue(SceneManager& s) {
  GameObject* holder = s.create("ShopManager");
  ShopManager* shop = holder->addComponent<ShopManager>();
  // Switches off the component, not its object, so the categories and items below it stay active
  // and can be read.
  shop->setEnabled(false);
  GameObject* hats = s.create("HatCategory", &holder->transform());
  ItemCategory* category = hats->addComponent<ItemCategory>();
  category->_itemCategory = ShopCategoryItem::HAT;
  // One item per known hat, in the order of Ids(). The object's name and _objectToSpawn both carry
  // the id.
  for (std::string_view id : hat_models::Ids()) {
    GameObject* go = s.create(std::string(id), &hats->transform());
    ShopItem_Spawnable* item = go->addComponent<ShopItem_Spawnable>();
    item->_objectToSpawn = std::string(id);
    // Compares text, since one side is a string_view. An entry of kMysteryHats that Ids() does not
    // list simply marks nothing.
    for (const char* mystery : kMysteryHats)
      if (id == mystery) item->_isMystery = true;
    category->_items.emplace_back(item);
  }
  shop->_itemCategories.emplace_back(category);
}

// Builds the row of three keys and returns it, appending the lit icons to `keys` from left to
// right. Only the lit icons are handed over, so hiding one uncovers the dim slot beneath it.
GameObject* KeyRow(SceneManager& s, GameObject* parent, TR_PannelTreasureRoom_KeyDisplayer& keys) {
  GameObject* row = Node(s, "KeysRemaining", parent, {0.5f, 1.f}, {0.f, -300.f}, {560.f, 130.f});
  row->addComponent<mb::UiImage>()->setSprite("bar");
  row->getComponent<mb::UiImage>()->color = kPanel;
  Label(s, "Label", row, "Keys", 52.f, kWhite, {0.f, 0.5f}, {30.f, 0.f}, {130.f, 90.f});
  for (int i = 0; i < 3; ++i) {
    // x = 200, 320 and 440; the last 100-unit icon ends at 540, inside the 560-unit row and clear
    // of the label.
    const glm::vec2 at{200.f + 120.f * static_cast<float>(i), 0.f};
    Image(s, "KeySlot", row, "key", kKeyDim, {0.f, 0.5f}, at, {100.f, 100.f})->setRaycastTarget(false);
    mb::UiImage* key = Image(s, "Key", row, "key", kKeyLit, {0.f, 0.5f}, at, {100.f, 100.f});
    key->setRaycastTarget(false);
    keys._availabeKeys.emplace_back(key);
  }
  return row;
}

UIPanel* BuildPanel(SceneManager& s, GameObject* parent) {
  GameObject* root = Fill(s, "TreasureRoom_PANEL", parent);
  root->addComponent<mb::CanvasGroup>();
  UIPanel* panel = root->addComponent<UIPanel>();
  // Has to be set before the panel reaches UIController::AddPanel, which registers it under this
  // name.
  panel->PanelName = UIPanelName::TREASURE_ROOM;
  TR_PannelTreasureRoom_KeyDisplayer* keys = root->addComponent<TR_PannelTreasureRoom_KeyDisplayer>();

  Label(s, "Title", root, "Treasure Room", 96.f, kGold, {0.5f, 1.f}, {0.f, -150.f}, {700.f, 130.f})->outlineWidth =
      7.f;
  // KeyRow does two jobs here: it fills the display's list of lit keys and returns the row that is
  // stored as its container.
  keys->_keysRemainingDisplay = KeyRow(s, root, *keys);

  // Out of keys with chests still closed: three more after a video, or back to the game.
  mb::Button* more = MakeButton(s, "more-keys", root, kOrange, {0.5f, 0.f}, {0.f, 330.f}, {620.f, 150.f});
  Image(s, "Video", &more->gameObject(), "video", kWhite, {0.f, 0.5f}, {40.f, 0.f}, {90.f, 90.f})
      ->setRaycastTarget(false);
  Label(s, "Label", &more->gameObject(), "3 More Keys", 60.f, kWhite, {0.5f, 0.5f}, {50.f, 0.f},
        {440.f, 110.f});
  TR_MoreKeysRewardedButton* reward = more->gameObject().addComponent<TR_MoreKeysRewardedButton>();
  reward->SetInteractableOFF = true;  // the key display shows and hides it
  keys->_rewardedButtonMoreKeys = &more->gameObject();

  // Stands under the offer button: this one covers 180 to 290 units from the bottom, the offer 330
  // to 480.
  mb::Button* noThanks = MakeButton(s, "no-thanks", root, kGrey, {0.5f, 0.f}, {0.f, 180.f}, {360.f, 110.f});
  Label(s, "Label", &noThanks->gameObject(), "No Thanks", 52.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {320.f, 100.f});
  noThanks->gameObject().addComponent<TR_NoThanksButton>();
  keys->_buttonNoThanksMoreKeys = &noThanks->gameObject();

  // Covers 250 to 410 units from the bottom and so overlaps both buttons above. It must be shown
  // in place of them, not together with them.
  mb::Button* home = MakeButton(s, "home", root, kGreen, {0.5f, 0.f}, {0.f, 250.f}, {520.f, 160.f});
  Image(s, "Icon", &home->gameObject(), "home", kWhite, {0.f, 0.5f}, {50.f, 0.f}, {96.f, 96.f})
      ->setRaycastTarget(false);
  Label(s, "Label", &home->gameObject(), "Back", 68.f, kWhite, {0.5f, 0.5f}, {40.f, 0.f}, {300.f, 120.f});
  home->gameObject().addComponent<TR_HomeButton>();
  keys->_homeButton = &home->gameObject();
  // All three start hidden, since which of them applies depends on the keys and chests left. The
  // key display holds a reference to each.
  for (GameObject* go : {&more->gameObject(), &noThanks->gameObject(), &home->gameObject()})
    go->setActive(false);
  return panel;
}

CurrencyManager* BuildCoins(SceneManager& s, GameObject* parent) {
  GameObject* plate = Node(s, "CurrencyDisplayer", parent, {0.f, 1.f}, {30.f, -36.f}, {340.f, 100.f});
  mb::UiImage* back = plate->addComponent<mb::UiImage>();
  back->setSprite("bar");
  back->color = {0.07f, 0.09f, 0.16f, 0.72f};
  Image(s, "CoinIcon", plate, "coin", kWhite, {0.f, 0.5f}, {-8.f, 0.f}, {100.f, 100.f})
      ->setRaycastTarget(false);
  mb::Text* text =
      Label(s, "CurrencyText", plate, "0", 60.f, kWhite, {0.f, 0.5f}, {96.f, 0.f}, {230.f, 100.f});
  // The manager gets an object of its own beside the plate, so hiding the plate does not switch
  // off the manager or its audio source.
  GameObject* holder = mb::ui::create(s, "CurrencyManager", parent);
  CurrencyManager* coins = holder->addComponent<CurrencyManager>();
  coins->currencyDisplayerPannel = plate;
  coins->currencyText = text;
  coins->audioS = holder->addComponent<mb::AudioSource>();
  return coins;
}

}  // namespace

// Builds in dependency order: the canvas before the slots and panels on it, the panel before the
// controller registers it, the slots before the chests that put their tap zones there.
void CreateTreasureRoom(SceneManager& s) {
  SceneManager::BuildScope scope(s);
  BuildRoom(s);
  BuildHatCatalogue(s);
  s.create("TR_KeyManager")->addComponent<TR_KeyManager>();

  GameObject* canvas = mb::ui::createCanvas(s, "UICanvas");
  canvas->getComponent<mb::Canvas>()->sortingOrder = 10;
  // The chests' tap zones and coins sit on the canvas itself, whose corner the camera's
  // pixels map to; the panels follow the safe area.
  GameObject* slots = Fill(s, "ChestSlots", canvas);
  GameObject* offset = Fill(s, "ScreenOffset", canvas);
  GameObject* panels = Fill(s, "Panels", offset);
  BuildCoins(s, offset);
  UIPanel* panel = BuildPanel(s, panels);
  UIController* ui = s.create("UIController")->addComponent<UIController>();
  // Must be set before the controller's Start, which calls SetScreenBottomOffset; without the
  // rectangle that call only logs an error and the panels never follow the safe area.
  ui->ScreenOffset = offset->getComponent<mb::RectTransform>();
  // Registers the panel directly, so the controller's Awake finds it already known and does not
  // report a duplicate name.
  ui->AddPanel(*panel);

  TR_ChestManager* chests = s.create("TR_ChestManager")->addComponent<TR_ChestManager>();
  chests->_possibleMoneyAmoutInChests.assign(kMoneyAmounts.begin(), kMoneyAmounts.end());
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      // Counts along a row first: row 1, column 2 gives index 5, which is "Chest6" at x = 2, z =
      // 2.1.
      const int index = row * kColumns + column;
      const glm::vec3 at{(static_cast<float>(column) - 1.f) * kColumnStep, 0.f,
                         static_cast<float>(row) * kRowStep};
      chests->_allChests.emplace_back(BuildChest(s, slots, index, at));
    }
  GameObject* spawn = s.create("BestRewardSpawn");
  // y is 1.1 + 0.15 = 1.25, just above the stand's top face at 1.22.
  spawn->transform().setPosition(kStandAt + glm::vec3(0.f, kStandHeight + 0.15f, 0.f));
  spawn->transform().setLocalScale(glm::vec3(kBestRewardHolderScale));
  chests->_bestRewardSpawn = &spawn->transform();
  mb::Text* caption =
      Label(s, "BestRewardLabel", slots, "Jackpot", 64.f, kGold, {0.f, 1.f}, {0.f, 0.f}, {300.f, 90.f});
  caption->outlineWidth = 5.f;
  // With the pivot in the middle, the caption is centred on the point it follows instead of
  // hanging from a corner.
  caption->gameObject().getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});
  UiOverWorldPoint* over = caption->gameObject().addComponent<UiOverWorldPoint>();
  over->target = &spawn->transform();
  // Puts the caption at y = 1.25 + 1.1 = 2.35, above the reward. The offset is in world units,
  // unaffected by the spawn point's scale only as far as it is applied to the position.
  over->offset = {0.f, 1.1f, 0.f};
  chests->bestRewardLabel = &caption->gameObject();

  s.create("ChestRoomEntrance")->addComponent<ChestRoomEntrance>();
}
