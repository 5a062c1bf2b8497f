/*
 * Builds the weapon wheel from one table of slots and, while it is active, recolours it and moves
 * it over the hero each frame. Buttons only ask HeroSwap for a mode; the wheel keeps no mode of
 * its own and reads the hero's when colouring. Opening and closing belong to HeroSwap, which
 * animates the scale and sets the active state, so the code here touches neither after building.
 */
#include "hero/WeaponWheel.h"

#include "hero/HeroSwap.h"
#include "platform/render.h"

namespace {

// Disc and icon colours work in pairs: a pale icon on a dark disc, or a dark icon on a gold one.
// Changing one of a pair affects the contrast of the silhouette.
constexpr glm::vec4 kDisc{0.1f, 0.14f, 0.24f, 0.92f};
constexpr glm::vec4 kDiscLit{1.f, 0.8f, 0.22f, 1.f};
constexpr glm::vec4 kRing{1.f, 0.93f, 0.6f, 1.f};
constexpr glm::vec4 kIcon{0.9f, 0.93f, 1.f, 1.f};
constexpr glm::vec4 kIconLit{0.12f, 0.13f, 0.2f, 1.f};
constexpr glm::vec4 kWarhead{0.9f, 0.3f, 0.2f, 1.f};
constexpr glm::vec4 kLabel{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kOutline{0.05f, 0.06f, 0.1f, 1.f};

constexpr float kDiscSize = 176.f;
// Larger than the disc by 28 units, which leaves a rim of 14 all round.
constexpr float kRingSize = 204.f;

// One piece of a weapon's silhouette: a rectangle (or a disc) in canvas units around the
// icon's centre, y up, the muzzle to the right.
struct Piece {
  glm::vec2 at;
  glm::vec2 size;
  bool round = false;
  bool warhead = false;  // keeps its own red whatever the button's state
};

// The mode's value, not the row's place in the table, picks the entry in the wheel's arrays, so
// each mode needs exactly one row.
struct Slot {
  HeroSwap::Mode mode;
  const char* button;
  const char* label;
  glm::vec2 at;  // the disc's centre in the wheel
  std::vector<Piece> pieces;
};

// Built on first use and then kept, so the returned reference stays valid. Neighbouring centres
// are about 225 units apart (210 across, 80 up), which leaves some 20 units between rings of 204.
const std::vector<Slot>& slots() {
  static const std::vector<Slot> table{
      {HeroSwap::Mode::Rifle,
       "hero-rifle",
       "Rifle",
       {-210.f, -30.f},
       {{{22.f, 10.f}, {74.f, 9.f}},       // barrel
        {{-8.f, 6.f}, {56.f, 20.f}},       // receiver
        {{-50.f, 2.f}, {34.f, 24.f}},      // stock
        {{4.f, -14.f}, {13.f, 26.f}},      // magazine
        {{-20.f, -10.f}, {11.f, 18.f}}}},  // grip
      {HeroSwap::Mode::Gun,
       "hero-gun",
       "Pistol",
       {0.f, 50.f},
       {{{8.f, 14.f}, {74.f, 20.f}},    // slide
        {{-20.f, -4.f}, {22.f, 18.f}},  // grip, leaning back as it goes down
        {{-26.f, -20.f}, {22.f, 18.f}},
        {{-2.f, -2.f}, {5.f, 12.f}}}},  // trigger
      {HeroSwap::Mode::Bazooka,
       "hero-bazooka",
       "Rocket Launcher",
       {210.f, -30.f},
       {{{-6.f, 8.f}, {104.f, 26.f}},             // tube
        {{56.f, 8.f}, {30.f, 30.f}, true, true},  // warhead
        {{-12.f, 28.f}, {16.f, 12.f}},            // sight
        {{-2.f, -14.f}, {12.f, 22.f}},            // grip
        {{-30.f, -12.f}, {10.f, 18.f}}}},         // rear grip
  };
  return table;
}

mb::GameObject* rect(mb::SceneManager& scenes, const char* name, mb::GameObject* parent, glm::vec2 size,
                     glm::vec2 at) {
  mb::GameObject* go = mb::ui::create(scenes, name, parent);
  // Anchored to the parent's centre, so `at` is an offset from there, with y up.
  go->getComponent<mb::RectTransform>()->anchorAt({0.5f, 0.5f}).setSize(size).setPosition(at);
  return go;
}

// Touches are off by default so that rings and icon pieces do not take presses meant for the disc.
mb::UiImage* paint(mb::GameObject* go, const char* sprite, glm::vec4 color, bool takesTouch = false) {
  auto* image = go->addComponent<mb::UiImage>();
  image->setSprite(sprite);
  image->color = color;
  image->setRaycastTarget(takesTouch);
  return image;
}

}  // namespace

void WeaponWheel::Highlight() {
  const HeroSwap* h = hero.get();
  if (!h) return;
  const auto& table = slots();
  for (size_t i = 0; i < table.size(); ++i) {
    const size_t m = static_cast<size_t>(table[i].mode);
    const bool lit = h->CurrentMode() == table[i].mode;
    if (mb::UiImage* disc = discs[m].get()) disc->color = lit ? kDiscLit : kDisc;
    if (mb::UiImage* ring = rings[m].get()) ring->gameObject().setActive(lit);
    // Piece p in the wheel pairs with piece p in the table, which holds because BuildWeaponWheel
    // adds them in table order.
    for (size_t p = 0; p < icons[m].size(); ++p)
      if (mb::UiImage* piece = icons[m][p].get())
        piece->color = table[i].pieces[p].warhead ? kWarhead : (lit ? kIconLit : kIcon);
  }
}

// When something it needs is missing, or the hero is behind the camera, the wheel keeps its last
// position.
void WeaponWheel::Place() {
  const HeroSwap* h = hero.get();
  const mb::Camera* camera = mb::Camera::main();
  auto* self = gameObject().getComponent<mb::RectTransform>();
  const mb::Transform* up = transform().parent();
  const mb::RectTransform* area = up ? up->gameObject().getComponent<mb::RectTransform>() : nullptr;
  // The scale is a divisor below, so zero is turned away here.
  if (!h || !camera || !self || !area || !(area->canvasScale() > 0.f)) return;
  const glm::vec3 p = camera->worldToScreenPoint(h->transform().position() + glm::vec3(0.f, headHeight, 0.f));
  if (p.z <= 0.f) return;
  // Screen pixels (origin top-left) into canvas units from the parent's top-left corner.
  const float scale = area->canvasScale();
  // Screen y runs down and canvas y runs up, hence the minus. With the area's corner at (0, 0) and
  // a scale of 1.5, pixel (540, 600) becomes (360, -400), and the lift of 170 makes it (360,
  // -230).
  const glm::vec2 local{(p.x - area->screenRect().min.x) / scale, -(p.y - area->screenRect().min.y) / scale};
  self->setPosition(local + glm::vec2(0.f, liftCanvas));
}

// Runs after the frame's ordinary updates, so the wheel follows where the hero has moved to in
// this frame.
void WeaponWheel::LateUpdate() {
  Highlight();
  Place();
}

mb::GameObject* BuildWeaponWheel(mb::SceneManager& scenes, HeroSwap& hero, mb::GameObject* parent) {
  if (!parent) {
    mb::GameObject* canvas = mb::ui::createCanvas(scenes, "HeroWheelCanvas");
    parent = mb::ui::create(scenes, "HeroWheelArea", canvas);
    parent->getComponent<mb::RectTransform>()->stretch();
  }
  mb::GameObject* wheel = mb::ui::create(scenes, "WeaponWheel", parent);
  // The top-left anchor must match Place, which measures from that corner. The central pivot makes
  // the wheel grow from its middle. The outer rings reach 210 + 102 = 312 units to each side,
  // within the half width of 330.
  wheel->getComponent<mb::RectTransform>()->anchorAt({0.f, 1.f}).setPivot({0.5f, 0.5f}).setSize({660, 360});
  auto* script = wheel->addComponent<WeaponWheel>();
  script->hero = &hero;
  for (const Slot& slot : slots()) {
    const size_t m = static_cast<size_t>(slot.mode);
    // Created before the disc so that it lies beneath it and only the rim shows.
    mb::GameObject* ring = rect(scenes, "Ring", wheel, {kRingSize, kRingSize}, slot.at);
    script->rings[m] = paint(ring, "circle", kRing);
    mb::GameObject* disc = rect(scenes, slot.button, wheel, {kDiscSize, kDiscSize}, slot.at);
    script->discs[m] = paint(disc, "circle", kDisc, true);
    auto* button = disc->addComponent<mb::Button>();
    button->setPressedLook({0.85f, 0.85f, 0.85f, 1.f}, 0.92f);
    // The wheel can outlive the hero, so a press goes through a Ref and does nothing once the hero
    // is gone.
    mb::Ref<HeroSwap> owner(&hero);
    button->onClick.add([owner, mode = slot.mode] {
      HeroSwap* h = owner.get();
      if (!h) return;
      switch (mode) {
        case HeroSwap::Mode::Rifle:
          h->SwitchToRifle();
          break;
        case HeroSwap::Mode::Gun:
          h->SwitchToGun();
          break;
        case HeroSwap::Mode::Bazooka:
          h->SwitchToBazooka();
          break;
      }
    });
    // Raised by 14 units, with the label 48 below the centre, so both fit on one disc.
    mb::GameObject* icon = rect(scenes, "Icon", disc, {150.f, 90.f}, {0.f, 14.f});
    for (const Piece& piece : slot.pieces)
      script->icons[m].emplace_back(
          paint(rect(scenes, "Piece", icon, piece.size, piece.at), piece.round ? "circle" : "white", kIcon));
    mb::GameObject* label = rect(scenes, "Label", disc, {180.f, 56.f}, {0.f, -48.f});
    auto* text = label->addComponent<mb::Text>();
    text->text = slot.label;
    text->fontSize = 40.f;
    // Keeps the longest name, "Rocket Launcher", on one line.
    text->wrap = false;
    text->alignment = mb::TextAnchor::MiddleCenter;
    text->color = kLabel;
    text->outlineColor = kOutline;
    text->outlineWidth = 3.f;
  }
  // LateUpdate does not run on an inactive wheel, so the colours are set once here, before it is
  // first shown.
  script->Highlight();
  // Zero scale and inactive match HeroSwap's initial closed flags, and give its opening tween a
  // start from nothing.
  wheel->transform().setLocalScale(glm::vec3(0.f));
  wheel->setActive(false);
  return wheel;
}
