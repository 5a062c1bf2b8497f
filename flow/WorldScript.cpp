/*
 * Looks up a world's enemy skins and waves, and converts world kinds to and from their names.
 */
#include "flow/WorldScript.h"

#include <array>

#include "data/AuthoredNames.h"
#include "platform/log.h"

namespace {

constexpr const auto& kWorldNames = authored_names::kWorldKinds;  // in the order of TypeWorld

}  // namespace

void WorldScript::Init() {
  for (const UnitSkin& skin : unitSkins) {
    if (DicoUnitSkin.contains(skin.type)) {
      mb::log::error("World : " + nameWorld + " -- " + std::string(enemyTypeName(skin.type)));
      continue;
    }
    DicoUnitSkin.emplace(skin.type, skin.model3D);
  }
}

// The boss test comes first, so onboarding does not hide the boss. With countWaveWorld 10 and 4
// waves, levels 1 to 4 use entries 0 to 3, 5 to 9 give null, and 10 upward gives the boss wave or
// null.
const WaveTemplate* WorldScript::GetWave(int index, bool passWorldOnBoarding) const {
  if (index >= countWaveWorld) return bossLevel ? &*bossLevel : nullptr;
  if (index > static_cast<int>(listWaves.size()) || passWorldOnBoarding || index < 1) return nullptr;
  return &listWaves[static_cast<size_t>(index - 1)];
}

std::string_view worldTypeName(WorldScript::TypeWorld type) {
  // A negative value becomes a huge index here, so it also falls back to "Desert".
  const auto i = static_cast<size_t>(type);
  return i < kWorldNames.size() ? kWorldNames[i] : "Desert";
}

bool worldTypeFromName(std::string_view name, WorldScript::TypeWorld& out) {
  for (size_t i = 0; i < kWorldNames.size(); ++i)
    if (kWorldNames[i] == name) {
      out = static_cast<WorldScript::TypeWorld>(i);
      return true;
    }
  return false;
}
