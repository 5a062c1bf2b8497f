/*
 * Shows a random third of the scenery's obstacles when the component wakes and, separately, starts
 * a world's ambient sound once that world is set.
 */
#include "flow/DecorScript.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "settings/SoundManager.h"

void DecorScript::Awake() {
  if (Obsttacles.empty()) return;
  // Integer division rounds down: 7 obstacles show 2, and a list of 1 or 2 shows none. The others
  // are not touched here.
  const size_t shown = Obsttacles.size() / 3;
  // A fresh random key per obstacle; the lowest keys are shown.
  mb::Random& random = mb::Engine::get().random();
  std::vector<std::pair<float, mb::Ref<mb::GameObject>>> order;
  for (const mb::Ref<mb::GameObject>& obstacle : Obsttacles) order.emplace_back(random.value(), obstacle);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < shown; ++i)
    if (mb::GameObject* obstacle = order[i].second.get()) obstacle->setActive(true);
}

void DecorScript::ActivateDecor(WorldScript::TypeWorld _ID) {
  ID = _ID;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAmbientWorld(static_cast<int>(ID));
}

void DecorXGrass::ActivateDecor(WorldScript::TypeWorld _ID) { DecorScript::ActivateDecor(_ID); }
