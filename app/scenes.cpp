#include "app/scenes.h"

#include "app/game_scene.h"
#include "app/loading_scene.h"
#include "app/session.h"
#include "app/treasure_room_scene.h"
#include "platform/scene.h"
#include "screens/ConsentWindowSetup.h"
#include "screens/TranslationManager.h"

namespace mb::app {

void registerScenes(SceneManager& scenes, const SessionConfig& config) {
  const std::string crashAppId = config.services.crashAppId;
  // The consent check asks the network on a player's first real start: in a window, or
  // wherever the setting says so; never in the headless and offscreen runs of tests and tools.
  const std::string& when = config.services.consentLookup;
  const bool lookUp = when == "true" || (when == "auto" && !config.headless && !config.offscreen);
  const std::string lookupUrl = config.services.countryLookupUrl;
  // Every scene's labels are authored in English; its translation manager, made first, starts
  // first and puts them into Chinese unless the setting keeps them as authored.
  const bool translate = config.services.translate;
  scenes.registerScene(kLoadingScene, [crashAppId, lookupUrl, lookUp, translate](SceneManager& s) {
    TranslationManager::Create(s, translate);
    buildLoadingScene(s, kGameScene, crashAppId);
    CreateConsentManager(s, lookupUrl, lookUp);
  });
  scenes.registerScene(kGameScene, [translate](SceneManager& s) {
    TranslationManager::Create(s, translate);
    buildGameScene(s);
  });
  addGameScenePreparation(scenes, kGameScene);
  scenes.registerScene(kTreasureRoomScene, [translate](SceneManager& s) {
    TranslationManager::Create(s, translate);
    buildTreasureRoomScene(s);
  });
}

}  // namespace mb::app
