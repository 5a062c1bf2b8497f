/*
 * Builds a bonus's round icon from stacked images, with a badge and a caption. One lookup turns
 * the bonus id into colours, glyph and badge, and another into the caption's text; the template's
 * function then assembles the parts for the record it is given. Parts are placed in fractions of
 * their parent, so the icon scales with the rect it fills.
 */
#include "screens/BonusIcons.h"

#include <algorithm>
#include <string>

#include "platform/ui.h"
#include "screens/MenuWidgets.h"

namespace bonus_icons {

namespace {

using namespace menu_ui;

// `badgeText` is read only when `badgeSprite` is null, so a look without a sprite must carry a
// text.
struct Look {
  glm::vec4 disc;
  const char* glyph;
  const char* badgeSprite;  // null: the badge is the text below
  const char* badgeText;
  glm::vec4 badgeColor;
};

// There is no default case, so a compiler can warn about an enum value without a look. An id that
// matches no case gets the grey question mark.
Look LookOf(ID_Bonus id) {
  switch (id) {
    case ID_Bonus::autoHero:  // the hero's sight, turning on its own
      return {{0.22f, 0.5f, 0.88f, 1.f}, "crosshairs", "refresh", nullptr, kGold};
    case ID_Bonus::fireRateUp:  // a bolt of speed, twice over
      return {{0.9f, 0.36f, 0.2f, 1.f}, "bolt", nullptr, "×2", kGold};
    case ID_Bonus::CurrencyUp:  // the coin, doubled
      return {{0.26f, 0.66f, 0.32f, 1.f}, "coin", nullptr, "×2", kGold};
  }
  return {kGrey, "question", nullptr, "?", kGold};
}

// Stretches `go` over `fraction` of its parent, centred on (cx, cy) in parent fractions.
void Place(mb::GameObject* go, glm::vec2 center, float fraction) {
  // With a size of zero the rect is exactly the span between the anchors: centre (0.5, 0.52) with
  // fraction 0.88 covers 0.06 to 0.94 across and 0.08 to 0.96 up.
  const glm::vec2 half(fraction * 0.5f);
  go->getComponent<mb::RectTransform>()->setAnchors(center - half, center + half).setSize({0.f, 0.f});
}

mb::UiImage* Part(mb::SceneManager& scenes, const char* name, mb::GameObject* parent, std::string_view sprite,
                  glm::vec4 color, glm::vec2 center, float fraction) {
  mb::GameObject* go = mb::ui::create(scenes, name, parent);
  Place(go, center, fraction);
  mb::UiImage* image = go->addComponent<mb::UiImage>();
  image->setSprite(sprite);
  image->color = color;
  image->preserveAspect = true;
  // The icon is only a picture, so its images leave the pointer to whatever lies beneath.
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

// An id that matches no case gives an empty string, not null, so the result can go straight into a
// text.
const char* Caption(ID_Bonus id) {
  switch (id) {
    case ID_Bonus::autoHero:
      return "Auto Fire";
    case ID_Bonus::fireRateUp:
      return "Fire Rate x2";
    case ID_Bonus::CurrencyUp:
      return "Coins x2";
  }
  return "";
}

mb::Prefab<BonusScript::IconRecord> IconTemplate() {
  return {BonusScript::IconRecord{}, [](mb::SceneManager& scenes, const BonusScript::IconRecord& record) {
            const Look look = LookOf(record.ID);
            mb::GameObject* icon = scenes.create("BonusIcon_" + std::string(bonusName(record.ID)));
            icon->addComponent<mb::RectTransform>()->stretch();
            // A darker rim under the disc gives it the flat buttons' edge.
            Part(scenes, "Rim", icon, "circle",
                 {look.disc.r * 0.55f, look.disc.g * 0.55f, look.disc.b * 0.55f, 1.f}, {0.5f, 0.5f}, 1.f);
            // Centred slightly above the rim's middle, the disc leaves 0.08 of the rim showing
            // below but 0.04 above, which makes the edge look raised.
            Part(scenes, "Disc", icon, "circle", look.disc, {0.5f, 0.52f}, 0.88f);
            Part(scenes, "Glyph", icon, look.glyph, kWhite, {0.5f, 0.54f}, 0.52f);
            // Centre (0.8, 0.2) with fraction 0.42 puts the badge in the lower right corner,
            // reaching 0.01 past the icon's rect.
            mb::UiImage* badge =
                Part(scenes, "Badge", icon, "circle", {0.1f, 0.12f, 0.18f, 1.f}, {0.8f, 0.2f}, 0.42f);
            // The mark is a child of the badge, so its fractions are the badge's: 0.62 of 0.42 is
            // about 0.26 of the icon.
            if (look.badgeSprite) {
              Part(scenes, "BadgeMark", &badge->gameObject(), look.badgeSprite, look.badgeColor, {0.5f, 0.5f},
                   0.62f);
            } else {
              mb::GameObject* mark = mb::ui::create(scenes, "BadgeMark", &badge->gameObject());
              mark->getComponent<mb::RectTransform>()->stretch();
              mb::Text* text = mark->addComponent<mb::Text>();
              text->setText(look.badgeText);
              text->fontSize = 34.f;
              text->minFontSize = 12.f;
              text->color = look.badgeColor;
              text->alignment = mb::TextAnchor::MiddleCenter;
              text->wrap = false;
            }
            // Under the disc, outside the icon's rect, so the disc keeps its whole size.
            mb::GameObject* caption = mb::ui::create(scenes, kCaption, icon);
            // Anchors outside 0 to 1 reach beyond the icon: the caption is 1.4 icon widths wide,
            // giving long words room on both sides, and its top meets the icon's bottom edge.
            caption->getComponent<mb::RectTransform>()
                ->setAnchors({-0.2f, -0.32f}, {1.2f, 0.f})
                .setSize({0.f, 0.f});
            mb::Text* text = caption->addComponent<mb::Text>();
            text->setText(Caption(record.ID));
            text->fontSize = 34.f;
            text->minFontSize = 16.f;
            text->color = kWhite;
            text->alignment = mb::TextAnchor::MiddleCenter;
            text->wrap = false;
            text->outlineWidth = 3.f;
            text->outlineColor = {0.f, 0.f, 0.f, 0.75f};
            // This runs last because parts are found by name and must exist by then. A name that
            // matches nothing is passed over.
            for (const std::string& hidden : record.hiddenParts)
              if (mb::Transform* part = icon->transform().find(hidden)) part->gameObject().setActive(false);
            return icon;
          }};
}

}  // namespace bonus_icons
