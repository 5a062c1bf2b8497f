/*
 * Turns a unit's part by a share of the remaining angle each frame, toward a heading that is
 * computed only when SetTarget is called.
 */
#include "combat/ObjUnitScript.h"

#include "combat/CharacterBehaviour.h"
#include "enemies/EnemyBehaviour.h"

void ObjUnitScript::Start() {
  if (!scriptCharacter) scriptCharacter = gameObject().getComponentInParent<CharacterBehaviour>();
}

void ObjUnitScript::SetTarget(EnemyBehaviour& target) {
  currentTarget = &target;
  FollowActivate = true;
  const glm::vec3 from = scriptCharacter ? scriptCharacter->transform().position() : transform().position();
  glm::vec3 flat = target.transform().position() - from;
  flat.y = 0.f;
  // A target straight above or below has no level heading to normalize, so the previous one stays.
  if (glm::dot(flat, flat) < 1e-8f) return;
  quaternionToGo = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.f, 1.f, 0.f));
}

void ObjUnitScript::Update() {
  if (!FollowActivate) return;
  // At 0.2, a 90 degree gap shrinks to 72, then 57.6.
  transform().setRotation(glm::slerp(transform().rotation(), quaternionToGo, speedFollow));
}
