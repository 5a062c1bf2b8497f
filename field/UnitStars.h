#pragma once
// The star display floating over a unit: one group per star count (element k shows k + 1
// stars), its sprite telling the level, and a badge instead of stars on a premium unit.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/texture.h"

class UnitStars : public mb::Component {
 public:
  // A star's picture: a region of a texture and its tint.
  struct RankSprite {
    std::shared_ptr<mb::Texture> texture;
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    glm::vec4 color{1.f};
  };
  struct starSprite {
    std::vector<mb::Ref<mb::SpriteRenderer>> listStars;
  };

  std::vector<mb::Ref<mb::Transform>> listStars;
  std::vector<starSprite> listStarsSprites;
  int currentLevel = 0;
  std::vector<RankSprite> listRank_InORDER;  // element L - 1 for level L
  mb::Ref<mb::GameObject> ModelRankPremium;

  void InitStarsRank(int stars, int level);
  void ChangeLevel(int stars);
  void ChangeRank(int level);
  void Display(bool show);
  void SetRankPremium();

 private:
  void applyRank(int level);
};

// The authored look of the display template.
struct UnitStarsLook {
  std::vector<UnitStars::RankSprite> ranks;  // by level
  int groups = 3;        // star counts shown: 1 .. groups
  float starSize = 0.42f;
  float spacing = 0.36f;
  glm::vec4 premiumColor{0.55f, 0.85f, 1.f, 1.f};
};

using UnitStarsTemplate = mb::Prefab<UnitStarsLook>;

mb::GameObject* BuildUnitStars(mb::SceneManager& scenes, const UnitStarsLook& look);
UnitStarsTemplate MakeUnitStarsTemplate(const UnitStarsLook& look);
// The "star" sprite of the interface atlas in a tint (bronze, silver, gold ...).
UnitStars::RankSprite StarSprite(glm::vec4 color);
