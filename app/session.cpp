#include "app/session.h"

#include "app/scenes.h"
#include "flow/GameState.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace mb::app {

Session::Session(const SessionConfig& config) : config_(config) {
  EngineConfig ec;
  ec.seed = config.seed;
  ec.dataDir = config.dataDir;
  engine_ = std::make_unique<Engine>(ec);
  registerScenes(engine_->scenes());
}

Session::~Session() = default;

void Session::start() { engine_->scenes().loadSceneNow(kFirstScene); }

void Session::frame(float unscaledDt) { engine_->frame(unscaledDt); }

nlohmann::json Session::state() {
  nlohmann::json s;
  s["scene"] = engine_->scenes().activeScene();
  // The game controller owns the attempt's state; a scene starts in the menu.
  s["state"] = gameStateName(GameState::INITIAL_STATE);
  s["level"] = PlayerPrefs::GetInt("LM_CurrentLevel", 1);
  s["coins"] = PlayerPrefs::GetFloat("TotalCurrencyKey", 0.f);
  s["timeScale"] = engine_->time().timeScale();
  s["frame"] = engine_->time().frameCount();
  s["time"] = engine_->time().time();
  return s;
}

}  // namespace mb::app
