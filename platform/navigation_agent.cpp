/*
 * Agent calls mostly record intent in flags and fields for the navigation step to act on; only
 * warp moves the transform at once. Enabling attaches the agent to the engine's Navigation,
 * disabling detaches it.
 */
#include "platform/navigation.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace mb {

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshAgent::setDestination(const glm::vec3& target) {
  if (!finite(target)) {
    log::warnf("NavMeshAgent '{}': ignored a destination that is not a finite point", name());
    return;
  }
  destination_ = target;
  hasDestination_ = true;
  destinationDirty_ = true;
  arrived_ = false;
  // A straight-line figure until a step measures the path: from (0,0,0) to (3,0,4) it reads 5.
  remaining_ = glm::distance(transform().position(), target);
}

void NavMeshAgent::resetPath() {
  hasDestination_ = false;
  destinationDirty_ = true;
  arrived_ = false;
  remaining_ = 0.f;
}

void NavMeshAgent::Stop() {
  if (stopped_) return;
  stopped_ = true;
  haltRequested_ = true;
  velocity_ = glm::vec3(0.f);
}

void NavMeshAgent::Resume() {
  if (!stopped_) return;
  stopped_ = false;
  // An agent that has arrived or has no destination gets nothing to resend, so it stays put.
  destinationDirty_ = hasDestination_ && !arrived_;
}

void NavMeshAgent::warp(const glm::vec3& position) {
  if (!finite(position)) {
    log::warnf("NavMeshAgent '{}': ignored a warp to a point that is not finite", name());
    return;
  }
  transform().setPosition(position);
  if (Navigation* nav = system_.get())
    nav->place(*this, position);
  else
    lastWritten_ = position;
}

void NavMeshAgent::OnEnable() { Navigation::of(engine()).attach(*this); }

void NavMeshAgent::OnDisable() {
  if (Navigation* nav = system_.get()) nav->detach(*this);
  velocity_ = glm::vec3(0.f);
}

}  // namespace mb
