#pragma once
// The game's own event calls. The levels reach the analytics service once per level through
// the ad manager's level statistics ("L_" + index), so the level calls here only mark their
// moment and send nothing on (sending them too would count every level twice). Custom text
// events (the shop's, the mystery gifts') are written to the analytics service.
#include <string_view>

#include "platform/publisher.h"

class SDKEventManager {
 public:
  static void LevelStarted() {}
  static void LevelSucceed() {}
  static void LevelFailed() {}
  static void CustomEvent(std::string_view eventText) { mb::AnalyticsService::Event(eventText); }

  SDKEventManager() = delete;
};
