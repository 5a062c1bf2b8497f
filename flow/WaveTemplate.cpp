/*
 * Turns a wave record into a root object with its enemies as children, and wraps a record with
 * that builder as a template.
 */
#include "flow/WaveTemplate.h"

#include "flow/WaveScript.h"

mb::GameObject* BuildWave(mb::SceneManager& scenes, const WaveRecord& record) {
  mb::SceneManager::BuildScope scope(scenes);
  mb::GameObject* root = scenes.create(record.name.empty() ? "Wave" : "Wave " + record.name);
  WaveScript* wave = root->addComponent<WaveScript>();
  // The record's number must match WaveType: 3 gives Boss.
  wave->typeWave = static_cast<WaveScript::WaveType>(record.typeWave);
  // Authored power is copied, not measured here.
  wave->WaveTotalHP = record.WaveTotalHP;
  wave->WaveIntensity = record.WaveIntensity;
  for (const WaveRecord::Slot& slot : record.enemies) {
    mb::GameObject* enemy = BuildEnemy(scenes, slot.enemy, &root->transform());
    enemy->transform().setLocalPosition(slot.localPosition);
  }
  return root;
}

WaveTemplate MakeWaveTemplate(WaveRecord record) { return WaveTemplate(std::move(record), BuildWave); }
