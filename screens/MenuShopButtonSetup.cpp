#include "screens/MenuShopButtonSetup.h"

#include "platform/sprite_atlas.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "shop/ShopButtons.h"

namespace menu_setup {

using namespace menu_ui;

namespace {
// The gear is 110 units square, 20 from the right edge and 155 down; the road map between them
// starts 130 from each side.
constexpr glm::vec2 kShopAt{16.f, -155.f};
constexpr glm::vec2 kShopSize{108.f, 110.f};
constexpr glm::vec4 kShopColor{0.55f, 0.32f, 0.85f, 1.f};
}  // namespace

void BuildShopButton(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* holder = Node(scenes, "ShopHolder", parent, {0.f, 1.f}, kShopAt, kShopSize);
  menu.ListButtons.push_back(&holder->transform());
  mb::Button* button = MakeButton(scenes, "shop", holder, kShopColor, {0.5f, 0.5f}, {0.f, 0.f}, kShopSize);
  mb::GameObject* face = &button->gameObject();
  mb::UiImage* icon = Image(scenes, "Icon", face, "bag", kWhite, {0.5f, 1.f}, {0.f, -10.f}, {64.f, 64.f});
  icon->setRaycastTarget(false);
  Label(scenes, "Label", face, "Shop", 30.f, kWhite, {0.5f, 0.f}, {0.f, 4.f}, {100.f, 38.f});
  BUTTON_ShowShop* show = face->addComponent<BUTTON_ShowShop>();
  // The icon swaps between a bag and a gift now and then, with a small nudge.
  show->_animateIcon = true;
  show->_buttonImage = icon;
  const mb::SpriteAtlas& atlas = mb::SpriteAtlas::interfaceAtlas();
  for (const char* name : {"bag", "gift"})
    if (const mb::Sprite* sprite = atlas.find(name)) show->_shopIcons.push_back(sprite);
  mb::Ref<BUTTON_ShowShop> ref(show);
  button->onClick.add([ref] {
    if (BUTTON_ShowShop* b = ref.get()) b->Action();
  });
}

}  // namespace menu_setup
