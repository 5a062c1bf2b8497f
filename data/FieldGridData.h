#pragma once
// The field as authored (assets/field.json): the cases in index order with their place,
// lock and range bonus, and the camera poses by number of unlocked cases.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

struct FieldCaseRecord {
  float x = 0.f;  // world position of the case's centre on the ground
  float z = 0.f;
  bool isLock = false;
  int lvlUnlock = 3;   // first level index at which the case is free
  int rangeToAdd = 0;  // world units added to the range of the unit standing on it
};
MB_JSON_RECORD(FieldCaseRecord, x, z, isLock, lvlUnlock, rangeToAdd)

struct CameraPoseRecord {
  std::vector<float> position{0.f, 14.f, -12.f};
  std::vector<float> lookAt{0.f, 0.f, 7.5f};
};
MB_JSON_RECORD(CameraPoseRecord, position, lookAt)

struct CameraStepRecord {
  int countField = 0;  // least number of unlocked cases for which this pose applies
  CameraPoseRecord menu;
  CameraPoseRecord fight;
};
MB_JSON_RECORD(CameraStepRecord, countField, menu, fight)

struct FieldGridRecord {
  std::vector<FieldCaseRecord> cases;
  std::vector<CameraStepRecord> cameras;
};
MB_JSON_RECORD(FieldGridRecord, cases, cameras)

// Reads and checks the grid; faults are one log line each and fall back to safe values.
bool loadFieldGrid(FieldGridRecord& out, std::string_view relativePath = "field.json");
void checkFieldGrid(FieldGridRecord& grid, std::string_view what);
