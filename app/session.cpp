#include "app/session.h"

#include "app/scenes.h"
#include "flow/GameState.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/storage.h"

namespace mb::app {

Session::Session(const SessionConfig& config) : config_(config) {
  EngineConfig ec;
  ec.seed = config.seed;
  ec.dataDir = config.dataDir;
  engine_ = std::make_unique<Engine>(ec);
  CoreService::configure({config.channel});
  registerScenes(engine_->scenes());
}

Session::~Session() = default;

void Session::start() { engine_->scenes().loadSceneNow(kFirstScene); }

void Session::frame(float unscaledDt) {
  if (!queuedInput_.empty()) {
    FrameInput next = std::move(queuedInput_.front());
    queuedInput_.pop_front();
    if (next) next(engine_->input());
  }
  engine_->frame(unscaledDt);
}

glm::vec2 Session::canvasToScreen(glm::vec2 canvas) const {
  if (canvasMapping_) return canvasMapping_(canvas);
  const float scale = static_cast<float>(engine_->screen().width()) / 1080.f;
  return canvas * scale;
}

void Session::queueInput(std::vector<FrameInput> perFrame) {
  for (auto& f : perFrame) queuedInput_.push_back(std::move(f));
}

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
