/*
 * Shows a unit's star count and level by rescaling prebuilt groups of sprites instead of creating
 * or destroying them. BuildUnitStars makes the object tree with its groups at scale zero;
 * InitStarsRank then picks the first group, after which ChangeLevel swaps groups and ChangeRank
 * swaps the picture on the sprites. These calls share currentLevel, the zero-based index of the
 * shown group. Display scales the root, so it leaves the choice of group alone.
 */
#include "field/UnitStars.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/sprite_atlas.h"
#include "platform/tween.h"

// The level is clamped to the ranks at hand: with three ranks, level 5 takes element 2 and level 0
// takes element 0. Groups at scale zero are updated too, so ChangeLevel needs no new picture.
void UnitStars::applyRank(int level) {
  if (listRank_InORDER.empty()) return;
  const int i = std::clamp(level - 1, 0, static_cast<int>(listRank_InORDER.size()) - 1);
  const RankSprite& rank = listRank_InORDER[static_cast<size_t>(i)];
  for (starSprite& group : listStarsSprites)
    for (auto& sprite : group.listStars)
      if (mb::SpriteRenderer* sr = sprite.get()) {
        sr->texture = rank.texture;
        sr->uvRect = rank.uvRect;
        sr->color = rank.color;
      }
}

void UnitStars::InitStarsRank(int stars, int level) {
  currentLevel = stars - 1;
  for (auto& group : listStars)
    if (mb::Transform* t = group.get()) {
      t->gameObject().setActive(true);
      t->setLocalScale(glm::vec3(0.f));
    }
  applyRank(level);
  // A star count with no group, such as 0, leaves them all at scale zero.
  if (currentLevel >= 0 && currentLevel < static_cast<int>(listStars.size()))
    if (mb::Transform* t = listStars[static_cast<size_t>(currentLevel)].get()) t->setLocalScale(glm::vec3(1.f));
}

// The old group vanishes at once while the new one grows in, so the old index must be used before
// currentLevel is overwritten.
void UnitStars::ChangeLevel(int stars) {
  if (currentLevel >= 0 && currentLevel < static_cast<int>(listStars.size()))
    if (mb::Transform* t = listStars[static_cast<size_t>(currentLevel)].get()) t->setLocalScale(glm::vec3(0.f));
  currentLevel = stars - 1;
  if (currentLevel >= 0 && currentLevel < static_cast<int>(listStars.size()))
    if (mb::Transform* t = listStars[static_cast<size_t>(currentLevel)].get())
      engine().tweens().scale(*t, 1.f, 0.2f).setEase(mb::Ease::OutBack);
}

void UnitStars::ChangeRank(int level) { applyRank(level); }

void UnitStars::Display(bool show) {
  // Without the kill, a show and a hide in quick succession would both drive the root's scale.
  engine().tweens().kill(&transform());
  engine().tweens().scale(transform(), show ? 1.f : 0.f, 0.2f).setEase(show ? mb::Ease::OutBack : mb::Ease::InBack);
}

void UnitStars::SetRankPremium() {
  if (ModelRankPremium) ModelRankPremium->setActive(true);
}

UnitStars::RankSprite StarSprite(glm::vec4 color) {
  const mb::SpriteAtlas& atlas = mb::SpriteAtlas::interfaceAtlas();
  const mb::Sprite& star = atlas.get("star");
  // The atlas gives two corners and the sprite wants a corner and a size: (0.25, 0.5, 0.5, 0.75)
  // becomes (0.25, 0.5, 0.25, 0.25).
  return {atlas.sharedTexture(), {star.uv.x, star.uv.y, star.uv.z - star.uv.x, star.uv.w - star.uv.y}, color};
}

mb::GameObject* BuildUnitStars(mb::SceneManager& scenes, const UnitStarsLook& look) {
  mb::GameObject* root = scenes.create("Stars");
  auto* stars = root->addComponent<UnitStars>();
  stars->listRank_InORDER = look.ranks;
  const int groups = std::max(1, look.groups);
  for (int g = 0; g < groups; ++g) {
    mb::GameObject* group = scenes.create("Stars_" + std::to_string(g + 1), &root->transform());
    group->transform().setLocalScale(glm::vec3(0.f));  // shown by InitStarsRank
    UnitStars::starSprite sprites;
    const int count = g + 1;
    for (int s = 0; s < count; ++s) {
      mb::GameObject* star = scenes.create("star", &group->transform());
      // Centres the row: at spacing 0.36, two stars sit at -0.18 and 0.18, three at -0.36, 0 and
      // 0.36.
      const float x = (static_cast<float>(s) - 0.5f * static_cast<float>(count - 1)) * look.spacing;
      // The middle star of an odd row sits a little higher, like a crown.
      const float y = count == 3 && s == 1 ? 0.06f : 0.f;
      star->transform().setLocalPosition({x, y, 0.f});
      auto* sr = star->addComponent<mb::SpriteRenderer>();
      sr->size = {look.starSize, look.starSize};
      sprites.listStars.emplace_back(sr);
    }
    // Both lists grow together, so one index means the same group in each.
    stars->listStars.emplace_back(&group->transform());
    stars->listStarsSprites.push_back(std::move(sprites));
  }
  mb::GameObject* badge = scenes.create("RankPremium", &root->transform());
  auto* sr = badge->addComponent<mb::SpriteRenderer>();
  const mb::SpriteAtlas& atlas = mb::SpriteAtlas::interfaceAtlas();
  const mb::Sprite& diamond = atlas.get("diamond");
  sr->texture = atlas.sharedTexture();
  sr->uvRect = {diamond.uv.x, diamond.uv.y, diamond.uv.z - diamond.uv.x, diamond.uv.w - diamond.uv.y};
  sr->size = {look.starSize * 1.5f, look.starSize * 1.5f};
  sr->color = look.premiumColor;
  badge->setActive(false);
  stars->ModelRankPremium = badge;
  // Every star sprite starts with the first rank's picture.
  stars->ChangeRank(1);
  return root;
}

UnitStarsTemplate MakeUnitStarsTemplate(const UnitStarsLook& look) {
  return UnitStarsTemplate(look, [](mb::SceneManager& s, const UnitStarsLook& l) { return BuildUnitStars(s, l); });
}
