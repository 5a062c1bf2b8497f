/*
 * Carries one run of the program from parsed options to an exit status. Damaged data, a missing
 * display, an unreadable script or a data folder in use refuse the run before a session exists.
 * Then one loop runs script, bot and frame in that order until one of them, a signal, the frame
 * limit or the game itself ends it. On the normal path the session's inner scope closes before the
 * log file does, so its shutdown can still be logged.
 */
#include "app/runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/autoplay.h"
#include "app/balance_report.h"
#include "app/script.h"
#include "app/session.h"
#include "data/ShippedAssets.h"
#include "platform/assets.h"
#include "platform/crash.h"
#include "platform/folder_lock.h"
#include "platform/log.h"
#include "platform/quote.h"

namespace mb::app {

namespace {

// Written by the signal handler and read by the loop between frames. A handler may touch little
// more than an atomic flag, so the real shutdown is left to the loop.
std::atomic<bool> g_stopRequested{false};
void requestStop(int) { g_stopRequested = true; }

// A variable that is set but empty counts as unset.
bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Sleeps away what is left of the frame's budget at the target frame rate.
void pace(std::chrono::steady_clock::time_point frameStart, int targetFps) {
  // Also keeps the division below away from zero.
  if (targetFps <= 0) return;
  // At 60 frames a second the budget is about 16.7 ms: a frame that took 5 ms sleeps about 11.7
  // ms. One that ran over does not sleep, and the lost time is not made up later.
  const auto budget = std::chrono::duration<double>(1.0 / targetFps);
  const auto elapsed = std::chrono::steady_clock::now() - frameStart;
  if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
}

// --assets for the length of one run; the folder before it comes back after (runs in tests
// share the process).
class AssetsFolderChoice {
 public:
  // The initializer saves the old root before the body changes it, so the destructor has the right
  // folder to put back on each way out of run().
  explicit AssetsFolderChoice(const std::optional<std::filesystem::path>& folder) : before_(assets::root()) {
    if (folder) assets::setRoot(*folder);
  }
  ~AssetsFolderChoice() { assets::setRoot(before_); }
  AssetsFolderChoice(const AssetsFolderChoice&) = delete;
  AssetsFolderChoice& operator=(const AssetsFolderChoice&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace

// Help and version return before the asset, display and folder checks, so they work on a broken
// install. The balance report comes after the asset checks but before the display check and the
// folder lock.
int run(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.help) {
    out << helpText();
    return kExitOk;
  }
  if (options.version) {
    out << "merge-bastion " << MB_VERSION << '\n';
    return kExitOk;
  }
  const AssetsFolderChoice assetsFolder(options.assetsDir);
  if (const auto missing = assets::missingRootProblem()) {
    err << "merge-bastion: " << *missing << '\n';
    return kExitBadAssets;
  }
  // Damaged shipped data would give a game that cannot be won or never ends: stop here.
  if (const auto fault = FindShippedAssetFault(assets::root())) {
    err << *fault << '\n';
    return kExitBadAssets;
  }
  if (options.balance) return runBalanceReport(options, out, err);
  if (!options.headless && !options.offscreen && !hasDisplay()) {
    err << "merge-bastion: no display found (DISPLAY is not set); use --headless to run without a window,"
           " or --offscreen to render without one\n";
    return kExitUsage;
  }

  // Declared out here because the script runner reads from the stream during the whole loop.
  // scriptIn stays null when no script was given.
  std::ifstream scriptFile;
  std::istream* scriptIn = nullptr;
  if (options.script) {
    if (*options.script == "-") {
      scriptIn = &std::cin;
    } else {
      // A folder opens like a file but reads as empty: it would run nothing and pass.
      std::error_code dirEc;
      // With an error code a path that cannot be examined does not throw; the open below then
      // reports it.
      if (std::filesystem::is_directory(*options.script, dirEc)) {
        err << "merge-bastion: the script " << quoteArg(*options.script) << " is a folder, not a file\n";
        return kExitUsage;
      }
      scriptFile.open(*options.script);
      if (!scriptFile) {
        err << "merge-bastion: cannot read the script " << quoteArg(*options.script) << '\n';
        return kExitUsage;
      }
      scriptIn = &scriptFile;
    }
  }

  SessionConfig config;
  config.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  config.headless = options.headless;
  config.offscreen = options.offscreen;
  config.fullscreen = options.fullscreen;
  config.size = {options.width, options.height};
  config.sizeGiven = options.sizeGiven;
  config.fullscreenGiven = options.fullscreen;
  if (options.seed) config.seed = *options.seed;
  // The file gives the base and each --set is applied over it in the order given. A bad one ends
  // the run before the data folder is made.
  config.services = loadServiceSettings(options.settingsFile.value_or(defaultServiceSettingsFile()));
  for (const std::string& assignment : options.settings) {
    std::string error;
    if (!applyServiceSetting(config.services, assignment, error)) {
      err << "merge-bastion: " << error << '\n';
      return kExitUsage;
    }
  }
  // An existing folder is no error. A failure is logged but does not end the run.
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  if (ec) log::errorf("Cannot create the data folder {}: {}", config.dataDir.string(), ec.message());
  // Two copies on one folder would write one store and one set of files under each other.
  const DataFolderLock folderLock(config.dataDir);
  if (folderLock.state() == DataFolderLock::State::HeldByOther) {
    err << "merge-bastion: another copy of the game is already running on the data folder "
        << config.dataDir.string() << '\n';
    return kExitFolderInUse;
  }
  // Set only after the lock check, so a refused second copy does not write into the log of the
  // first.
  log::setFile(config.dataDir / "log.txt");
  log::infof("merge-bastion {} starting, data in {}", MB_VERSION, config.dataDir.string());
  log::infof("Assets from {}", assets::root().string());
  if (folderLock.state() == DataFolderLock::State::Unavailable)
    log::warnf("Cannot lock the data folder {} ({}); another copy of the game could use it at the same time",
               config.dataDir.string(), folderLock.error());
  CrashReporter::reportWaiting(config.dataDir);

  int status = kExitOk;
  {
    Session session(config);
    // Offscreen runs are tools, like headless ones: fixed frame time, no pacing, and the
    // device clock moves with the frames, so real-time timers run at the game's pace.
    const bool fixedFrames = options.headless || options.offscreen;
    if (fixedFrames) session.engine().clock().followFrames();
    if (!options.headless) {
      std::string error;
      if (!session.openDisplay(error)) {
        err << "merge-bastion: " << error << '\n';
        // This return skips the common ending below, so it has to close the log file itself.
        log::setFile({});
        return kExitFailure;
      }
    }
    session.start();

    CommandTable commands;
    std::unique_ptr<ScriptRunner> script;
    if (scriptIn)
      script = std::make_unique<ScriptRunner>(*scriptIn, options.script == "-" ? "stdin" : *options.script,
                                              commands);
    ScriptContext ctx{session, out};
    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplay) bot = std::make_unique<AutoplayBot>(*options.autoplay, out);

    // Ctrl-C or a polite kill ends the run between frames, with the store closed cleanly.
    g_stopRequested = false;
    // The former handlers are kept and put back after the loop, for a caller that shares the
    // process.
    auto oldInt = std::signal(SIGINT, requestStop);
    auto oldTerm = std::signal(SIGTERM, requestStop);

    auto last = std::chrono::steady_clock::now();
    // The limit is tested before the frame: with 0 frames none runs, yet start(), quit() and the
    // screenshot still take place.
    for (int64_t frame = 0; (!options.frames || frame < *options.frames) && !g_stopRequested && !session.quitRequested();
         ++frame) {
      if (script) {
        // The script goes first so that input it queues is there for the frame below.
        const ScriptRunner::Step step = script->beforeFrame(ctx);
        if (step == ScriptRunner::Step::Failed) {
          err << script->failure() << '\n';
          status = kExitUsage;
          break;
        }
        if (step == ScriptRunner::Step::Quit) break;
        if (step == ScriptRunner::Step::Ended) {
          // In a window the loop goes on without the script.
          script.reset();
          if (fixedFrames) break;  // a headless or offscreen scripted run ends with its script
        }
      }
      if (bot) {
        const AutoplayBot::Step step = bot->beforeFrame(session);
        if (step == AutoplayBot::Step::Failed) {
          err << bot->failure() << '\n';
          status = kExitFailure;
          break;
        }
        if (step == AutoplayBot::Step::Done) break;
      }
      const auto frameStart = std::chrono::steady_clock::now();
      float dt = Session::kHeadlessFrameTime;
      if (!fixedFrames) {
        // Measured from frame start to frame start, so the sleep of the previous frame is part of
        // it.
        dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
      }
      session.frame(dt);
      // Gets the same dt as the frame, so a script's waits are counted in frame time.
      if (script) script->afterFrame(dt);
      if (!fixedFrames) pace(frameStart, session.engine().time().targetFrameRate() > 0
                                                  ? session.engine().time().targetFrameRate()
                                                  : 60);
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    session.quit();  // what must outlive the run is written before the screenshot and the exit

    if (options.screenshot) {
      std::string error;
      if (session.screenshot(*options.screenshot, error)) {
        log::infof("Screenshot written to {}", options.screenshot->string());
      } else {
        err << "merge-bastion: no screenshot: " << error << '\n';
        // An earlier failure keeps its own status: after a script error the run still returns 2,
        // not 1.
        if (status == kExitOk) status = kExitFailure;
      }
    }
  }
  log::info("merge-bastion stopped");
  log::setFile({});
  return status;
}

// A parse error returns before run() is entered, so no asset, folder or log file has been touched.
int runMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    err << "merge-bastion: " << error << '\n';
    return kExitUsage;
  }
  return run(options, out, err);
}

}  // namespace mb::app
