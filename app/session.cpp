#include "app/session.h"

#include <cmath>
#include <ctime>

#include "app/game_report.h"

#include "app/scenes.h"
#include "flow/GameState.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/publisher.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace mb::app {

namespace {

// The calling thread's CPU time so far: what a frame cost, without the time spent asleep
// waiting for the display.
double threadCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

Session::Session(const SessionConfig& config) : config_(config) {
  EngineConfig ec;
  ec.seed = config.seed;
  ec.dataDir = config.dataDir;
  engine_ = std::make_unique<Engine>(ec);
  CoreService::configure(config.services);
  ProcessExit::clear();
  Http::setTimeout(config.services.httpTimeoutSeconds);
  Http::install(*engine_);
  engine_->screen().setSize(config.size);
  installCameraRays(*engine_);
  renderer_ = createNullRenderer();
  // Silent until a window opens the sound card; clips are synthesised once one does.
  Audio::initialise(AudioBackendKind::Null);
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  engine_->addPhase(FramePhase::Input, [this] {
    Audio::update();  // clips the synthesis worker finished, and the voices waiting for them
    if (window_) window_->pollEvents(*engine_);
  });
  engine_->addPhase(FramePhase::Render, [this] {
    renderer_->render(engine_->scenes(), engine_->screen().size(), interface_ ? interface_() : nullptr);
    if (window_) window_->present();
  });
  // Only a frame that is shown needs the interface's triangles.
  interface_ = [this]() -> const UiDrawList* {
    CanvasSystem* canvases = window_ ? CanvasSystem::find(*engine_) : nullptr;
    return canvases ? &canvases->buildDrawList() : nullptr;
  };
  registerScenes(engine_->scenes(), config_);
}

Session::~Session() {
  quit();
  Http::shutdown();   // no answer may reach a callback of this session's objects
  renderer_.reset();  // its GPU objects go while the window's context still exists
  window_.reset();
  Audio::shutdown();  // the sources still alive fall silent and give back their voices
}

bool Session::openDisplay(std::string& error) {
  WindowConfig wc;
  wc.size = config_.size;
  wc.fullscreen = config_.fullscreen;
  wc.offscreen = config_.offscreen;
  wc.icon = assets::root() / "icons" / "merge-bastion-64.png";
  // Only a shown window keeps its geometry: offscreen runs are tools, and must not move the
  // player's window (nor depend on where it was).
  if (!config_.offscreen) wc.geometryFolder = config_.dataDir;
  wc.sizeGiven = config_.sizeGiven;
  wc.fullscreenGiven = config_.fullscreenGiven;
  window_ = Window::create(wc, error);
  if (!window_) return false;
  engine_->screen().setSize(window_->drawableSize());
  if (!config_.offscreen) {
    Audio::initialise(AudioBackendKind::OpenAL);  // the null device again, logged, with no sound card
    // About 0.3 s of synthesis in all, on the worker thread while the loading screen shows (the
    // ambient loops first, by name); nothing when the null device stands in.
    AudioClips::prefetch();
  }
  if (auto gl = createGlRenderer()) {
    renderer_ = std::move(gl);
    rendering_ = true;
  } else {
    renderer_ =
        createNullRenderer("the OpenGL renderer could not start on this GPU, so nothing was rendered");
  }
  return true;
}

bool Session::quitRequested() const {
  return (window_ && window_->quitRequested()) || ProcessExit::requested();
}

bool Session::screenshot(const std::filesystem::path& file, std::string& error) {
  return renderer_->saveScreenshot(file, error);
}

void Session::quit() {
  engine_->scenes().applicationQuit();
  if (window_) window_->keepGeometry();
}

void Session::addWindowState(nlohmann::json& s) const {
  if (!window_) {
    s["window"] = nullptr;
    return;
  }
  const glm::ivec2 size = window_->windowSize();
  s["window"] = {{"width", size.x}, {"height", size.y}, {"fullscreen", window_->fullscreen()}};
}

void Session::start() { engine_->scenes().loadSceneNow(kFirstScene); }

void Session::frame(float unscaledDt) {
  if (!queuedInput_.empty()) {
    FrameInput next = std::move(queuedInput_.front());
    queuedInput_.pop_front();
    if (next) next(engine_->input());
  }
  // Headless runs are not timed: their reports stay the same run after run.
  const double start = rendering_ ? threadCpuMs() : 0.0;
  engine_->frame(unscaledDt);
  if (rendering_) lastFrameCpuMs_ = threadCpuMs() - start;
}

glm::vec2 Session::canvasToScreen(glm::vec2 canvas) {
  if (CanvasSystem* canvases = CanvasSystem::find(*engine_)) return canvases->screenFromCanvas(canvas);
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
  const std::optional<std::string> ad = AdService::shownPlacement();
  s["ad"] = ad ? nlohmann::json(*ad) : nlohmann::json(nullptr);
  addGameState(s);
  addWindowState(s);
  const FrameStats stats = renderer_->lastFrameStats();
  s["render"] = {{"drawCalls", stats.drawCalls},
                 {"triangles", stats.triangles},
                 {"cpuMs", std::round(lastFrameCpuMs_ * 100.0) / 100.0}};
  return s;
}

}  // namespace mb::app
