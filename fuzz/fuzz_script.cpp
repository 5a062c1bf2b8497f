// libFuzzer target: the input is a script (a line or a few) run by the real script runner on a
// headless game, as `--script` would run it. Every input either runs or stops on one
// "fuzz.script:LINE: reason" line, whatever `state` and `prefs` print is JSON, and the game plays
// on after it; anything else aborts, so libFuzzer keeps the input.
//
// One game serves many inputs (opening one and loading its scene takes a while), so an input may
// depend on the ones before it. To replay a saved crash on a fresh game, set MB_FUZZ_FRESH=1.
// MB_FUZZ_VERBOSE=1 lets the game's log reach the console.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script.h"
#include "app/session.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace {

namespace fs = std::filesystem;
using mb::app::ScriptRunner;
using mb::app::Session;

// A long `wait` is what the line asked for; past this many frames the rest of the input is
// skipped, so one input stays well under a second of game time for the fuzzer.
constexpr int kFrameCap = 240;
// A game is replaced by a fresh one after this many inputs, so state drifting far from the
// usual menu and fight (or a game that asked to end) does not hold the fuzzer for long.
constexpr int kInputsPerGame = 500;
// The loading screen opens the game scene after about 1.5 s; inputs start once it is there.
constexpr int kWarmUpFrames = 120;

[[noreturn]] void fault(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "fuzz_script: %s\ninput (%zu bytes): ", what.c_str(), input.size());
  for (const unsigned char c : input) {
    if (c >= 0x20 && c < 0x7f && c != '\\')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02x", c);
  }
  std::fputc('\n', stderr);
  std::abort();
}

class Game {
 public:
  Game() {
    std::string pattern = (fs::temp_directory_path() / "mb-fuzz-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("fuzz_script: mkdtemp");
      std::abort();
    }
    dir_ = pattern;
    {
      // A returning player past every tutorial, at level 2, with no army.
      auto store = mb::PrefStore::open(dir_);
      for (const char* key :
           {"FirstLaunchGame", "TutoMenu", "TutoMenu_2", "TutoGamePlay_2", "FirstEndless", "FirstTimeUpgade"})
        store->setInt(key, 1);
      store->setInt("LM_CurrentLevel", 2);
    }
    mb::app::SessionConfig config{dir_, 20240611, true};
    // Addresses the opener refuses, so a clicked button never starts a browser or a request.
    config.services.privacyPolicyUrl = "test:privacy";
    config.services.userAgreementUrl = "test:agreement";
    config.services.moreGamesUrl = "test:more-games";
    config.services.countryLookupUrl = "test:country";
    session_ = std::make_unique<Session>(config);
    session_->start();
    for (int i = 0; i < kWarmUpFrames; ++i) session_->frame(Session::kHeadlessFrameTime);
  }
  ~Game() {
    session_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Session& session() { return *session_; }
  int inputs = 0;

 private:
  fs::path dir_;
  std::unique_ptr<Session> session_;
};

// Deleted by hand, and at exit by a handler registered once the first game has run: the engine's
// own statics come into being during that game, so the handler runs before they are destroyed
// (a plain global would be destroyed after them).
Game* game = nullptr;
bool freshEachInput = false;

void endGame() {
  delete game;
  game = nullptr;
}
const mb::app::CommandTable* commands = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* verbose = std::getenv("MB_FUZZ_VERBOSE");
  mb::log::setConsole(verbose && std::string_view(verbose) == "1");
  const char* fresh = std::getenv("MB_FUZZ_FRESH");
  freshEachInput = fresh && std::string_view(fresh) == "1";
  commands = new mb::app::CommandTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (game && (freshEachInput || game->inputs >= kInputsPerGame || game->session().quitRequested()))
    endGame();
  if (!game) {
    game = new Game();
    static const bool registered = std::atexit(endGame) == 0;
    (void)registered;
  }
  ++game->inputs;

  std::istringstream in{std::string(input)};
  std::ostringstream out;
  ScriptRunner runner(in, "fuzz.script", *commands);
  mb::app::ScriptContext ctx{game->session(), out};
  ScriptRunner::Step step;
  int frames = 0;
  while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame && frames < kFrameCap) {
    game->session().frame(Session::kHeadlessFrameTime);
    runner.afterFrame(Session::kHeadlessFrameTime);
    ++frames;
  }

  if (step == ScriptRunner::Step::Failed) {
    const std::string& why = runner.failure();
    const std::string prefix = "fuzz.script:" + std::to_string(runner.line()) + ": ";
    if (why.rfind(prefix, 0) != 0) fault("the error does not start with '" + prefix + "': " + why, input);
    if (why.size() == prefix.size()) fault("the error gives no reason: " + why, input);
    if (why.find('\n') != std::string::npos) fault("the error is more than one line: " + why, input);
  }
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);)
    if (!nlohmann::json::accept(line)) fault("printed a line that is not JSON: " + line, input);

  // The game still reports itself.
  const nlohmann::json state = game->session().state();
  if (!state.is_object() || !state.contains("scene"))
    fault("state is not an object with a scene: " + state.dump(), input);
  return 0;
}
