#pragma once
// The object template of a wave: a root holding a WaveScript, its enemies as children at
// their start places, and the power the template was authored with.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyTemplate.h"
#include "platform/scene.h"

struct WaveRecord {
  struct Slot {
    glm::vec3 localPosition{0.f};  // z >= 0 stands behind the wave's origin
    EnemyData enemy;
  };
  std::string name;
  int typeWave = 0;  // WaveScript::WaveType
  std::vector<Slot> enemies;
  float WaveTotalHP = 0.f;
  float WaveIntensity = 0.f;
};

using WaveTemplate = mb::Prefab<WaveRecord>;

mb::GameObject* BuildWave(mb::SceneManager& scenes, const WaveRecord& record);
WaveTemplate MakeWaveTemplate(WaveRecord record);
