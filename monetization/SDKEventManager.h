#pragma once
// Level analytics sent to the publisher's analytics service, by level number.
#include <string>

#include "platform/publisher.h"

class SDKEventManager {
 public:
  static void LevelStarted(int level) { mb::AnalyticsService::LevelStart(std::to_string(level)); }
  static void LevelSucceed(int level) { mb::AnalyticsService::LevelFinish(std::to_string(level)); }
  static void LevelFailed(int level) { mb::AnalyticsService::LevelFail(std::to_string(level)); }

  SDKEventManager() = delete;
};
