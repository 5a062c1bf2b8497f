// The shop for a portrait phone. From the top: the coin balance (over every panel) and the
// close button, the title with the counter, the stand's picture, the three tabs, the item
// grid (scrolling), and the draw button at the bottom.
#include "screens/ShopPanelSetup.h"

#include <algorithm>
#include <cmath>

#include "combat/SoldierRig.h"
#include "data/ShopCatalogueData.h"
#include "economy/Extender.h"
#include "platform/ease.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"
#include "platform/texture.h"
#include "screens/MenuWidgets.h"
#include "screens/UIController.h"
#include "screens/UIPanel.h"
#include "shop/EquipedItemsDisplayer.h"
#include "shop/ItemCategory.h"
#include "shop/ShopButtons.h"
#include "shop/ShopItem.h"
#include "shop/ShopItem_Animation.h"
#include "shop/ShopItem_Color.h"
#include "shop/ShopManager.h"
#include "shop/ShopProgressTracker.h"
#include "shop/ShopScenery.h"
#include "shop/ShopTab.h"

namespace {

using namespace menu_ui;

// Layout, canvas units from the panel's top edge.
constexpr float kTitleTop = 160.f;
// Same proportions as kStandPixels (1000/560 and 800/448 are both about 1.786), so the stand's
// picture fills this rect undistorted. Change the two together.
constexpr glm::vec2 kStageSize{1000.f, 560.f};
// The rows must not overlap: the picture ends at 250 + 560 = 810, above the tabs at 830, and the
// tabs end at 830 + 104 = 934, above the grid at 950.
constexpr float kStageTop = 250.f;
constexpr glm::vec2 kTabSize{320.f, 104.f};
constexpr float kTabsTop = 830.f;
constexpr float kGridTop = 950.f;
constexpr float kGridBottom = 300.f;  // from the panel's bottom edge: room for the draw button
constexpr int kColumns = 4;
// Four cells and three gaps make a row of 4 * 236 + 3 * 16 = 992 units, which has to fit the
// panel's width.
constexpr glm::vec2 kCellSize{236.f, 250.f};
constexpr float kCellGap = 16.f;
constexpr glm::vec2 kDrawSize{560.f, 200.f};
// The button ends at 60 + 200 = 260 from the bottom, 40 units short of the grid's lower edge at
// 300.
constexpr float kDrawBottom = 60.f;

constexpr glm::vec4 kCellColor{0.19f, 0.23f, 0.31f, 1.f};
constexpr glm::vec4 kCellSelected{0.98f, 0.72f, 0.2f, 1.f};
constexpr glm::vec4 kLockShade{0.03f, 0.04f, 0.07f, 0.62f};
constexpr float kLockInset = 10.f;
constexpr glm::vec4 kTabLit{0.96f, 0.55f, 0.16f, 1.f};
constexpr glm::vec4 kTabDim{0.3f, 0.33f, 0.4f, 1.f};
constexpr glm::vec4 kDrawColor{0.55f, 0.32f, 0.85f, 1.f};

// Far below the battlefield (and the unit pop-up's stage), out of every other camera's sight.
constexpr glm::vec3 kStandAt{0.f, -2300.f, 0.f};
// 300 units below the stand, far more than the 30 and 20 unit far planes of the two cameras, so
// neither camera draws the other's scenery.
constexpr glm::vec3 kShelfAt{0.f, -2600.f, 0.f};
constexpr glm::ivec2 kStandPixels{800, 448};
// The shelf: hats on a grid one unit apart, drawn by one camera into one picture that the
// grid's images cut into pieces.
constexpr int kShelfPixels = 512;
// World units between the centres of neighbouring slots, across and down. ShelfPiece uses the same
// value as the side of the square it cuts out.
constexpr float kShelfSpacing = 1.5f;
constexpr float kShelfHatScale = 2.1f;
// A hat's origin is its bottom: it is lowered this far so its middle sits in its piece's.
constexpr float kShelfHatLift = 0.28f;
// With the 30 degree field of view the camera sees about 6.65 units at the hats' plane. Four
// columns take 6 units, and four rows as well, so the picture holds at most 16 whole cells; more
// hats with a model need a greater distance or a smaller spacing.
constexpr float kShelfCameraDistance = 12.4f;
constexpr float kShelfFov = 30.f;
constexpr float kTurnDegreesPerSecond = 35.f;

struct Built {
  ShopManager* shop = nullptr;
  UIPanel* panel = nullptr;
  ShopScenery* scenery = nullptr;
};

// Finds an ease by its printed name, trying each enumerator from 0 up to InOutBounce, so an ease
// placed after that one would not be found. An unknown name is logged and replaced, so a typo in
// the data does not stop the shop from being built.
mb::Ease EaseNamed(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(mb::Ease::InOutBounce); ++i)
    if (mb::easeName(static_cast<mb::Ease>(i)) == name) return static_cast<mb::Ease>(i);
  mb::log::errorf("shop.json: randomAnimationEase '{}' is no ease; using OutCubic", name);
  return mb::Ease::OutCubic;
}

std::shared_ptr<mb::Material> Paint(glm::vec4 color, const char* name) {
  return mb::Material::shared(color, name);
}

// `at` is local to `parent`, and `name` serves both the object and its material.
mb::GameObject* Solid(mb::SceneManager& s, const char* name, mb::Transform* parent,
                      std::shared_ptr<mb::Mesh> mesh, glm::vec4 color, glm::vec3 at) {
  mb::GameObject* go = s.create(name, parent);
  auto* r = go->addComponent<mb::MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setMaterial(Paint(color, name));
  go->transform().setLocalPosition(at);
  return go;
}

// The stand: a lit platform before a backdrop, a soldier on it turning slowly, dressed in
// whatever the grid selects (locked items too, as a preview), and the camera that draws it.
mb::GameObject* BuildStand(mb::SceneManager& s, mb::Camera*& camera) {
  mb::GameObject* stand = s.create("SHOP_WORLD_GO");
  // The stand is moved before the camera is aimed: the camera's position is local to the stand,
  // but its target is computed from kStandAt in world space.
  stand->transform().setPosition(kStandAt);
  mb::Transform* t = &stand->transform();
  Solid(s, "Backdrop", t, mb::primitives::box({14.f, 9.f, 0.3f}), {0.16f, 0.2f, 0.32f, 1.f},
        {0.f, 3.f, -3.f});
  // The heights stack without gaps: the floor's top is at 0, the platform reaches 0.16, its
  // lighter top 0.2, and the turntable starts at 0.2, so the soldier stands on the surface.
  Solid(s, "Floor", t, mb::primitives::box({14.f, 0.2f, 8.f}), {0.22f, 0.26f, 0.36f, 1.f}, {0.f, -0.1f, 0.f});
  Solid(s, "Platform", t, mb::primitives::cylinder(1.1f, 0.16f, 24), {0.95f, 0.72f, 0.25f, 1.f},
        {0.f, 0.08f, 0.f});
  Solid(s, "PlatformTop", t, mb::primitives::cylinder(0.95f, 0.04f, 24), {0.98f, 0.9f, 0.6f, 1.f},
        {0.f, 0.18f, 0.f});

  // Only the soldier hangs under the turntable; the platform, the backdrop and the camera stay
  // still while it turns.
  mb::GameObject* spin = s.create("Turntable", t);
  spin->transform().setLocalPosition({0.f, 0.2f, 0.f});
  spin->transform().setLocalEulerAngles({0.f, 20.f, 0.f});
  spin->addComponent<ShopTurntable>()->degreesPerSecond = kTurnDegreesPerSecond;
  mb::GameObject* soldier =
      SoldierRig::build(s, SoldierWeapon::Rifle, 3, {0.22f, 0.42f, 0.28f, 1.f}, &spin->transform());
  soldier->transform().setLocalScale(glm::vec3(1.5f));
  DressSoldier(s, *soldier)->_playOnSelection = true;

  mb::GameObject* eye = s.create("ShopStandCamera", t);
  eye->transform().setLocalPosition({0.f, 1.5f, 4.6f});
  // Looks from height 1.5 to height 1.05 over a distance of 4.6, a slight downward tilt of about 6
  // degrees.
  eye->transform().lookAt(kStandAt + glm::vec3(0.f, 1.05f, 0.f));
  camera = eye->addComponent<mb::Camera>();
  camera->fieldOfView = 34.f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 30.f;
  camera->backgroundColor = {0.12f, 0.15f, 0.24f, 1.f};
  camera->depth = -12.f;
  camera->targetTexture = mb::Texture::renderTarget(kStandPixels.x, kStandPixels.y);
  return stand;
}

// What BuildShelf hands to BuildShop. The entries of `slots` are the spinning children, so the
// fixed place of a hat's cell has to be read from an entry's parent, as ShelfPiece does.
struct Shelf {
  mb::GameObject* root = nullptr;
  mb::Camera* camera = nullptr;
  std::vector<mb::Transform*> slots;  // one turning slot per hat with a model
};

Shelf BuildShelf(mb::SceneManager& s, int hats) {
  Shelf shelf;
  shelf.root = s.create("ShopHatShelf");
  shelf.root->transform().setPosition(kShelfAt);
  // Rounds up: 6 hats need (6 + 3) / 4 = 2 rows. With no hats it still gives one row.
  const int rows = std::max(1, (hats + kColumns - 1) / kColumns);
  for (int i = 0; i < hats; ++i) {
    // Centres the columns on the shelf's origin: x runs -2.25, -0.75, 0.75, 2.25.
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kShelfSpacing;
    // Row 0 is the top one; two rows lie at 0.75 and -0.75. The division by kColumns must stay an
    // integer division, or hats in one row would step downwards.
    const float y = ((rows - 1) * 0.5f - static_cast<float>(i / kColumns)) * kShelfSpacing;
    mb::GameObject* slot = s.create("Slot" + std::to_string(i), &shelf.root->transform());
    // Tipped toward the camera so its crown shows.
    slot->transform().setLocalPosition({x, y - kShelfHatLift, 0.f});
    slot->transform().setLocalEulerAngles({18.f, 0.f, 0.f});
    slot->transform().setLocalScale(glm::vec3(kShelfHatScale));
    // The spin is a child of the tipped slot, so the hat turns about its own tilted axis while the
    // slot itself keeps the position that ShelfPiece measures.
    mb::GameObject* spin = s.create("Spin", &slot->transform());
    spin->addComponent<ShopTurntable>()->degreesPerSecond = kTurnDegreesPerSecond;
    shelf.slots.push_back(&spin->transform());
  }
  mb::GameObject* eye = s.create("ShopShelfCamera", &shelf.root->transform());
  eye->transform().setLocalPosition({0.f, 0.f, kShelfCameraDistance});
  eye->transform().lookAt(kShelfAt);
  shelf.camera = eye->addComponent<mb::Camera>();
  shelf.camera->fieldOfView = kShelfFov;
  shelf.camera->nearClipPlane = 1.f;
  shelf.camera->farClipPlane = 20.f;
  // The colour of a deselected cell, so the square edge of a hat's picture does not stand out
  // against the button around it.
  shelf.camera->backgroundColor = kCellColor;
  shelf.camera->depth = -11.f;
  // The target is square, so the camera sees as much across as down. ShelfPiece relies on this
  // when it uses one cell size for both axes.
  shelf.camera->targetTexture = mb::Texture::renderTarget(kShelfPixels, kShelfPixels);
  return shelf;
}

// The piece of the shelf's picture around slot `slot` (a cell of the shelf's grid).
std::unique_ptr<mb::Sprite> ShelfPiece(const Shelf& shelf, int slot, int rows) {
  auto sprite = std::make_unique<mb::Sprite>();
  sprite->name = "shop_hat_" + std::to_string(slot);
  // The sprite only borrows the texture; the shelf's camera has to keep this target for as long as
  // the grid shows the piece.
  sprite->texture = shelf.camera->targetTexture.get();
  // BuildShelf lowered the slot by kShelfHatLift, so adding it back gives the middle of the grid
  // cell. The slot is used rather than its spinning child.
  const glm::vec3 centre = shelf.camera->worldToScreenPoint(
      shelf.slots[static_cast<size_t>(slot)]->parent()->position() + glm::vec3(0.f, kShelfHatLift, 0.f));
  // Height of the view at the hats' plane: 2 * 12.4 * tan(15°), about 6.65 units. It must use the
  // distance and field of view that BuildShelf gave the camera, or the pieces would be cut at the
  // wrong size.
  const float height = 2.f * kShelfCameraDistance * std::tan(glm::radians(kShelfFov) * 0.5f);
  // About 512 * 1.5 / 6.65 = 115.6 pixels.
  const float cell = kShelfPixels * kShelfSpacing / height;  // pixels per cell
  (void)rows;
  const glm::vec2 half(cell * 0.5f);
  // Pixels become fractions of the picture. A cell centred 0.75 units right of the middle lies at
  // 256 + 57.8 = 313.8 pixels, so its piece runs from 0.5 to about 0.726 across.
  const glm::vec2 lo = (glm::vec2(centre) - half) / static_cast<float>(kShelfPixels);
  const glm::vec2 hi = (glm::vec2(centre) + half) / static_cast<float>(kShelfPixels);
  sprite->uv = {lo.x, lo.y, hi.x, hi.y};
  sprite->size = glm::vec2(cell);
  return sprite;
}

// One button of the grid. The object's name is the item's ID; the script presses the child
// "shop-item-" + ID that covers it.
template <class Item>
Item* Cell(mb::SceneManager& s, mb::GameObject* content, int index, const ShopEntryData& entry) {
  // Cells fill row by row: index 5 is column 1 of row 1.
  const int col = index % kColumns, row = index / kColumns;
  const float width = kColumns * kCellSize.x + (kColumns - 1) * kCellGap;
  // The cell's centre, measured from the middle of the content's top edge. Columns lie at -378,
  // -126, 126 and 378; the first row is at -(16 + 125) = -141 and each further row 266 lower.
  const glm::vec2 at{-width * 0.5f + kCellSize.x * 0.5f + col * (kCellSize.x + kCellGap),
                     -(kCellGap + kCellSize.y * 0.5f + row * (kCellSize.y + kCellGap))};
  mb::GameObject* cell = Node(s, entry.name, content, {0.5f, 1.f}, at, kCellSize);
  // `at` names a centre, so the pivot has to be in the middle; with a pivot on the top edge the
  // grid would sit 125 units too low.
  cell->getComponent<mb::RectTransform>()->setPivot({0.5f, 0.5f});
  mb::UiImage* background = cell->addComponent<mb::UiImage>();
  background->setSprite("panel");
  background->color = kCellColor;
  Item* item = cell->addComponent<Item>();
  item->ButtonBackground = background;
  item->SelectedColor = kCellSelected;
  item->DeselectedColor = kCellColor;
  item->_isUnlockByDefault = entry.isUnlockByDefault;
  // An entry without a label shows its ID.
  Label(s, "Name", cell, entry.label.empty() ? entry.name : entry.label, 36.f, kWhite, {0.5f, 0.f},
        {0.f, 10.f}, {220.f, 50.f});
  return item;
}

// Adds the lock and the press area shared by the three kinds of item. It is called after the
// item's own pictures are made, so that these two come last among the cell's children and lie over
// them.
void CellFinish(mb::SceneManager& s, ShopItem& item, const std::string& name) {
  mb::GameObject* cell = &item.gameObject();
  // Inset, so a locked item lit by a draw's highlight shows its gold frame around the shade.
  mb::GameObject* lock = Fill(s, "Locked", cell);
  lock->getComponent<mb::RectTransform>()->stretch(kLockInset, kLockInset, kLockInset, kLockInset);
  lock->addComponent<mb::UiImage>()->setSprite("panel").color = kLockShade;
  lock->getComponent<mb::UiImage>()->setRaycastTarget(false);
  Image(s, "Lock", lock, "lock", kWhite, {1.f, 1.f}, {-14.f, -14.f}, {60.f, 60.f})->setRaycastTarget(false);
  item._lockedImage = lock;
  mb::GameObject* press = Fill(s, "shop-item-" + name, cell);
  mb::UiImage* hit = press->addComponent<mb::UiImage>();
  // Fully transparent: the image is there to give the button an area to press, not to be seen.
  hit->color = glm::vec4(0.f);
  // The handler keeps a reference it checks on each press instead of a bare pointer, so a press
  // after the item is gone does nothing. The tab, close and draw buttons do the same.
  mb::Ref<ShopItem> ref(&item);
  press->addComponent<mb::Button>()->onClick.add([ref] {
    if (ShopItem* i = ref.get()) i->Action();
  });
}

// A category's scrolling grid, hidden until its tab is chosen.
ItemCategory* Grid(mb::SceneManager& s, mb::GameObject* panel, ShopCategoryItem type, int count,
                   mb::GameObject*& content) {
  // `content` is an output that each call overwrites, so the caller must fill one category's cells
  // before it asks for the next grid.
  mb::GameObject* view = mb::ui::create(s, "Grid_" + std::string(ShopCategoryName(type)), panel);
  // On a panel 1920 units high this leaves 1920 - 950 - 300 = 670 units, about two and a half
  // rows; the mask cuts off the rest.
  view->getComponent<mb::RectTransform>()->stretch(0.f, kGridTop, 0.f, kGridBottom);
  view->addComponent<mb::RectMask>();
  mb::ScrollView* scroll = view->addComponent<mb::ScrollView>();
  content = mb::ui::create(s, "Content", view);
  const int rows = (count + kColumns - 1) / kColumns;
  // Anchored to the view's full width with its pivot on top, so extra rows only lengthen it
  // downwards. Ten items make 3 rows and a height of 3 * 266 + 16 = 814; an empty category is just
  // one gap high.
  content->getComponent<mb::RectTransform>()
      ->setAnchors({0.f, 1.f}, {1.f, 1.f})
      .setPivot({0.5f, 1.f})
      .setSize({0.f, rows * (kCellSize.y + kCellGap) + kCellGap});
  scroll->content = content->getComponent<mb::RectTransform>();
  ItemCategory* category = view->addComponent<ItemCategory>();
  category->_itemCategory = type;
  return category;
}

ShopTab* Tab(mb::SceneManager& s, mb::GameObject* panel, const char* name, const char* label,
             ShopCategoryItem type, float x) {
  // Tabs start dim. The manager is given the same two colours, kTabLit and kTabDim, as its
  // selected and unselected ones.
  mb::Button* button = MakeButton(s, name, panel, kTabDim, {0.5f, 1.f}, {x, -kTabsTop}, kTabSize);
  Label(s, "Label", &button->gameObject(), label, 46.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 90.f});
  ShopTab* tab = button->gameObject().addComponent<ShopTab>();
  tab->_tabCategory = type;
  mb::Ref<ShopTab> ref(tab);
  button->onClick.add([ref] {
    if (ShopTab* t = ref.get()) t->Click();
  });
  return tab;
}

}  // namespace

namespace {

// Builds the manager, the panel, the stand, the tabs and the three grids, then links them through
// the manager's lists. Scenery and cameras are handed over near the end, when both pairs exist,
// and the controller gets the finished panel last.
UIPanel* BuildShop(mb::SceneManager& s, UIController& ui, const ShopCatalogueData& data) {
  mb::GameObject* managerObject = s.create("ShopManager");
  ShopManager* shop = managerObject->addComponent<ShopManager>();
  shop->_unlockRandomPerCategories = data.unlockRandomPerCategories;
  shop->_unlockPrice = data.unlockPrice;
  shop->_randomMovesBeforeUnlocking = data.randomMovesBeforeUnlocking;
  shop->_randomAnimationDuration = data.randomAnimationDuration;
  shop->_randomAnimationEase = EaseNamed(data.randomAnimationEase);
  shop->_tabSelectedColor = kTabLit;
  shop->_tabUnselectedColor = kTabDim;

  // The panel lies over the menu; the coin balance stays over it.
  mb::Transform* panels = ui.ScreenOffset ? ui.ScreenOffset->transform().find("Panels") : nullptr;
  // "Panels" is the object CreateScreens makes under the screen offset, so the name must match
  // there. If it is not found, the shop is built without a parent.
  mb::GameObject* root = Fill(s, "Shop_PANEL", panels ? &panels->gameObject() : nullptr);
  root->addComponent<mb::CanvasGroup>();
  UIPanel* panel = root->addComponent<UIPanel>();
  panel->PanelName = UIPanelName::SHOP;
  mb::UiImage* back = root->addComponent<mb::UiImage>();
  back->color = kWindow;

  Label(s, "Title", root, "Supply Shop", 76.f, kGold, {0.5f, 1.f}, {0.f, -kTitleTop + 40.f}, {520.f, 100.f});
  mb::Text* counter = Label(s, "Counter", root, "00/00", 50.f, kWhite, {1.f, 1.f}, {-40.f, -kTitleTop + 40.f},
                            {220.f, 80.f}, mb::TextAnchor::MiddleRight);
  counter->gameObject().addComponent<ShopProgressTracker>()->m_Text = counter;

  mb::Button* close = MakeButton(s, "shop-close", root, kRed, {1.f, 1.f}, {-30.f, -36.f}, {110.f, 110.f});
  Image(s, "Cross", &close->gameObject(), "close", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {70.f, 70.f});
  BUTTON_CloseShop* closer = close->gameObject().addComponent<BUTTON_CloseShop>();
  mb::Ref<BUTTON_CloseShop> closeRef(closer);
  close->onClick.add([closeRef] {
    if (BUTTON_CloseShop* c = closeRef.get()) c->Action();
  });

  // The stand's picture.
  mb::Camera* standCamera = nullptr;
  // Also sets standCamera, whose target texture the picture's sprite needs below.
  mb::GameObject* stand = BuildStand(s, standCamera);
  shop->SHOP_WORLD_GO = stand;
  mb::UiImage* picture = Image(s, "Stand", root, "", kWhite, {0.5f, 1.f}, {0.f, -kStageTop}, kStageSize);
  picture->preserveAspect = false;
  picture->setRaycastTarget(false);
  auto* scenery = root->addComponent<ShopScenery>();
  auto standSprite = std::make_unique<mb::Sprite>();
  standSprite->name = "shop_stand";
  standSprite->texture = standCamera->targetTexture.get();
  standSprite->size = glm::vec2(kStandPixels);
  picture->setSprite(standSprite.get());
  // The picture was given a bare pointer, so the scenery component takes ownership; otherwise the
  // sprite would be destroyed when this function returns. Moving the unique_ptr leaves the sprite
  // at the same address.
  scenery->sprites.push_back(std::move(standSprite));

  // Tabs.
  shop->_shopTabs.emplace_back(
      Tab(s, root, "shop-tab-hat", "Hats", ShopCategoryItem::HAT, -kTabSize.x - 20.f));
  shop->_shopTabs.emplace_back(
      Tab(s, root, "shop-tab-animation", "Victory Dances", ShopCategoryItem::ANIMATION, 0.f));
  shop->_shopTabs.emplace_back(
      Tab(s, root, "shop-tab-color", "Uniform Colours", ShopCategoryItem::COLOR, kTabSize.x + 20.f));

  // Hats, with their shelf.
  int modelled = 0;
  // Counted before the shelf is built, because only hats with a model get a slot: nine entries of
  // which one has none make 8 slots in 2 rows.
  for (const ShopEntryData& e : data.hats)
    if (!e.hat.empty()) ++modelled;
  Shelf shelf = BuildShelf(s, modelled);
  const int shelfRows = std::max(1, (modelled + kColumns - 1) / kColumns);
  mb::GameObject* content = nullptr;
  ItemCategory* hats = Grid(s, root, ShopCategoryItem::HAT, static_cast<int>(data.hats.size()), content);
  // `index` counts every hat and picks the cell; `slot` counts those with a model and picks the
  // place on the shelf. If the first entry has no model, the second one has index 1 but slot 0.
  int slot = 0, index = 0;
  for (const ShopEntryData& e : data.hats) {
    auto* item = Cell<ShopItem_Spawnable>(s, content, index++, e);
    item->_isMystery = e.isMystery;
    item->_objectToSpawn = e.hat;
    mb::UiImage* preview =
        Image(s, "Preview", &item->gameObject(), "", kWhite, {0.5f, 1.f}, {0.f, -14.f}, {180.f, 180.f});
    preview->setRaycastTarget(false);
    // An entry without a model has no shelf piece to show. Its preview is switched off and the
    // item receives a "ban" picture instead, which starts hidden.
    if (e.hat.empty()) {
      preview->gameObject().setActive(false);
      mb::UiImage* none = Image(s, "NoHat", &item->gameObject(), "ban", {0.8f, 0.82f, 0.88f, 1.f},
                                {0.5f, 1.f}, {0.f, -40.f}, {130.f, 130.f});
      none->setRaycastTarget(false);
      none->gameObject().setActive(false);
      item->_noItemImage = &none->gameObject();
    } else {
      // `slot` cannot run past the shelf, because this branch uses the same test as the count
      // above. The item gets the spinning transform, so a model parented to it turns with it.
      item->_previewParent = shelf.slots[static_cast<size_t>(slot)];
      auto piece = ShelfPiece(shelf, slot, shelfRows);
      preview->setSprite(piece.get());
      preview->preserveAspect = true;
      // The piece must outlive this loop, as the preview points to it; the scenery component keeps
      // it.
      scenery->sprites.push_back(std::move(piece));
      ++slot;
    }
    CellFinish(s, *item, e.name);
    hats->_items.emplace_back(item);
  }

  ItemCategory* dances =
      Grid(s, root, ShopCategoryItem::ANIMATION, static_cast<int>(data.animations.size()), content);
  index = 0;
  static constexpr const char* kDanceIcons[] = {"thumbs_up", "music", "arrow_up", "refresh"};
  for (const ShopEntryData& e : data.animations) {
    // `index` is not advanced here, unlike in the other two loops, because the icon below needs
    // the same value.
    auto* item = Cell<ShopItem_Animation>(s, content, index, e);
    item->_animationName = e.animation;
    // The four icons repeat: the fifth dance, index 4, gets "thumbs_up" again.
    Image(s, "Icon", &item->gameObject(), kDanceIcons[index % 4], kWhite, {0.5f, 1.f}, {0.f, -40.f},
          {130.f, 130.f})
        ->setRaycastTarget(false);
    ++index;
    CellFinish(s, *item, e.name);
    dances->_items.emplace_back(item);
  }

  ItemCategory* colors =
      Grid(s, root, ShopCategoryItem::COLOR, static_cast<int>(data.colors.size()), content);
  index = 0;
  for (const ShopEntryData& e : data.colors) {
    auto* item = Cell<ShopItem_Color>(s, content, index++, e);
    // Anything but exactly three numbers, an empty list included, means the soldiers keep their
    // own uniform. The three components are read only when the size is 3, so a short list is never
    // indexed out of range.
    const bool own = e.color.size() != 3;
    item->_keepOwnUniform = own;
    if (!own) item->_color = {e.color[0], e.color[1], e.color[2], 1.f};
    // The shield marks the entry that keeps the uniform; real colours get a disc.
    mb::UiImage* swatch = Image(s, "Swatch", &item->gameObject(), own ? "shield" : "circle", kWhite,
                                {0.5f, 1.f}, {0.f, -36.f}, {140.f, 140.f});
    swatch->setRaycastTarget(false);
    item->_shopPreviewImage = swatch;
    if (own) item->_color = {0.45f, 0.58f, 0.3f, 1.f};  // the swatch: the first soldiers' green
    CellFinish(s, *item, e.name);
    colors->_items.emplace_back(item);
  }
  // Set after the three loops, in the same order as the tabs: hats, dances, colours.
  shop->_itemCategories = {hats, dances, colors};

  // The draw: its price, greyed while the coins do not reach it or a draw runs.
  mb::Button* draw = MakeButton(s, "shop-draw", root, kDrawColor, {0.5f, 0.f}, {0.f, kDrawBottom}, kDrawSize);
  mb::GameObject* face = &draw->gameObject();
  Image(s, "Icon", face, "magic", kWhite, {0.f, 0.5f}, {36.f, 0.f}, {110.f, 110.f})->setRaycastTarget(false);
  Label(s, "Title", face, "Random Unlock", 52.f, kWhite, {0.5f, 1.f}, {50.f, -20.f}, {380.f, 70.f});
  Image(s, "Coin", face, "coin", kWhite, {0.5f, 0.f}, {-40.f, 26.f}, {70.f, 70.f})->setRaycastTarget(false);
  mb::Text* price = Label(s, "Price", face, "0", 56.f, kGold, {0.5f, 0.f}, {90.f, 26.f}, {200.f, 76.f},
                          mb::TextAnchor::MiddleLeft);
  auto* unlocker = face->addComponent<BUTTON_TryUnlockRandom>();
  unlocker->m_PriceDisplayer = price;
  mb::Ref<BUTTON_TryUnlockRandom> drawRef(unlocker);
  draw->onClick.add([drawRef] {
    if (BUTTON_TryUnlockRandom* d = drawRef.get()) d->Action();
  });

  // Both lists are filled before Apply is called, so that the call finds the stand, the shelf and
  // their two cameras.
  scenery->scenery = {stand, shelf.root};
  scenery->cameras = {standCamera, shelf.camera};
  scenery->Apply(false);
  ui.AddPanel(*panel);
  return panel;
}

}  // namespace

// The catalogue is loaded before the build scope opens, and the whole shop is then built inside
// it.
ShopManager* CreateShop(mb::SceneManager& s, UIController& ui) {
  const ShopCatalogueData data = LoadShopCatalogue();
  // Left shown: what is built under it wakes with the scene (an inactive object would wait
  // until first shown), and the manager hides it as it starts, before the first frame is drawn.
  mb::SceneManager::BuildScope scope(s);
  BuildShop(s, ui, data);
  // BuildShop returns the panel, so the manager is looked up by type. The search runs with the
  // scope still open, since a return value is computed before local objects are destroyed.
  return s.findObjectOfType<ShopManager>(true);
}
