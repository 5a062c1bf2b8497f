/*
 * Keeps `target - object` equal to the offset that StartFollow measures, whether Awake or
 * SetTarget led there. LateUpdate builds the goal from that offset, filters it axis by axis and
 * then moves all the way or by a capped step. The offset belongs to the space it was measured in,
 * so call StartFollow again after changing Follow_Local.
 */
#include "combat/FollowGameObject.h"

#include "platform/engine.h"

void FollowGameObject::Awake() {
  if (Follow) StartFollow();
}

void FollowGameObject::SetTarget(mb::Transform& target) {
  Target = &target;
  StartFollow();
}

void FollowGameObject::StartFollow() {
  mb::Transform* target = Target.get();
  if (!target) return;
  offset = Follow_Local ? target->localPosition() - transform().localPosition()
                        : target->position() - transform().position();
  Follow = true;
  setEnabled(true);
}

void FollowGameObject::LateUpdate() {
  mb::Transform* target = Target.get();
  if (!target || !Follow) return;
  mb::Transform& t = transform();
  if (FollowRotation) {
    if (Follow_Local)
      t.setLocalRotation(target->localRotation());
    else
      t.setRotation(target->rotation());
  }
  const glm::vec3 current = Follow_Local ? t.localPosition() : t.position();
  const glm::vec3 goal = (Follow_Local ? target->localPosition() : target->position()) - offset;
  // Starting from the current position leaves an axis in place when it is switched off or refused
  // by its one-way test.
  glm::vec3 wanted = current;
  const bool axis[3] = {X, Y, Z};
  const bool oneWay[3] = {OneWay_X, OneWay_Y, OneWay_Z};
  for (int i = 0; i < 3; ++i) {
    if (!axis[i]) continue;
    float value = goal[i];
    if (i == 0 && LimitX) value *= Follow_Local ? LimitXFactor : LimitXFactor * LimitXFactor;
    if (oneWay[i] && value < current[i]) continue;
    wanted[i] = value;
  }
  glm::vec3 next = wanted;
  if (SmoothMove) {
    camTarget = wanted;
    const glm::vec3 step = camTarget - current;
    const float maxStep = SmoothFollowMaxSpeed * engine().time().deltaTime();
    const float length = glm::length(step);
    // At 10 units a second, a 0.02 s frame moves at most 0.2 units; shorter steps land exactly on
    // the goal.
    next = length > maxStep && length > 0.f ? current + step * (maxStep / length) : camTarget;
  }
  if (Follow_Local)
    t.setLocalPosition(next);
  else
    t.setPosition(next);
}
