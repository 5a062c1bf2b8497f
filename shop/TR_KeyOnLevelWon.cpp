/*
 * Awards a key when a game ends in success outside endless mode, then stores the count and updates
 * the counter. The key goes through TR_Key to the manager, and comparing the count before and
 * after tells whether there is a new icon to animate.
 */
#include "shop/TR_KeyOnLevelWon.h"

#include "flow/GameManager.h"
#include "flow/GameManager_Game.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "shop/TR_GameplayKeyDisplayer.h"
#include "shop/TR_Key.h"
#include "shop/TR_KeyManager.h"

namespace {
constexpr float kPopTime = 0.35f;
constexpr float kPopDelay = 0.6f;  // once the success screen has faded in
}  // namespace

void TR_KeyOnLevelWon::Awake() {
  endedListener_ = GameManager::OnGameEnded.add([this] { OnGameEnded(); });
}

void TR_KeyOnLevelWon::OnDestroy() { GameManager::OnGameEnded.remove(endedListener_); }

void TR_KeyOnLevelWon::OnGameEnded() {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->CurrentGameState != GameState::LEVEL_SUCCESS) return;
  // Without a GameManager_Game the level counts as an ordinary one and still gives its key.
  if (const GameManager_Game* game = GameManager_Game::Get(); game && game->endless) return;
  TR_KeyManager* keys = TR_KeyManager::Instance();
  const int before = keys->CurrentKeyNumber();
  if (TR_Key* k = key.get()) k->RecoltKey();
  // Picked-up keys are otherwise only in memory, and the next attempt reloads the scene.
  keys->SaveKeyCount();
  TR_GameplayKeyDisplayer* shown = counter.get();
  if (!shown) return;
  const int now = keys->CurrentKeyNumber();
  shown->UpdateKeyDisplay(now);
  // No pop when the count didn't grow, as at the maximum, or when the row has no icon for the new
  // key.
  if (now <= before || now > static_cast<int>(shown->_keyIcons.size())) return;
  // Going from 1 key to 2 pops the icon at index 1.
  if (mb::UiImage* fresh = shown->_keyIcons[static_cast<size_t>(now - 1)].get()) {
    // Shrunk now rather than by the tween, so the icon stays hidden through the 0.6 s delay.
    fresh->transform().setLocalScale(glm::vec3(0.f));
    engine()
        .tweens()
        .scale(fresh->transform(), 1.f, kPopTime)
        .setEase(mb::Ease::OutBack)
        .setDelay(kPopDelay)
        .setUpdate(true);
  }
}
