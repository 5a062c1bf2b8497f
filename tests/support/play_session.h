#pragma once
// One run of the real game on a data folder, fed script lines a chunk at a time, as a
// player's tool would drive it. Each chunk reports how it ended, so a test can also check
// the lines that are meant to fail.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "app/session.h"
#include "platform/storage.h"
#include "support/stored_player.h"

namespace mb::test {

class PlaySession {
 public:
  struct Chunk {
    app::ScriptRunner::Step step = app::ScriptRunner::Step::Ended;
    std::string failure;                  // "FILE:LINE: reason" when the chunk stopped on a bad line
    std::vector<nlohmann::json> printed;  // what `state` and `prefs` printed, one value per line
    bool failed() const { return step == app::ScriptRunner::Step::Failed; }
  };

  explicit PlaySession(app::SessionConfig config) : session_(config) { session_.start(); }
  explicit PlaySession(const std::filesystem::path& dataDir)
      : PlaySession(app::SessionConfig{dataDir, 7, true}) {}

  // Runs the lines as the script file "play.script" (line numbers count from 1 in each chunk).
  Chunk run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    app::ScriptRunner runner(in, "play.script", commands_);
    app::ScriptContext ctx{session_, out};
    Chunk chunk;
    chunk.step = runner.runToEnd(ctx, app::Session::kHeadlessFrameTime);
    chunk.failure = runner.failure();
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
      if (!line.empty()) chunk.printed.push_back(nlohmann::json::parse(line));
    return chunk;
  }

  // Runs the lines, which must all succeed and end with one `state`; returns that state.
  nlohmann::json state(const std::string& lines) {
    Chunk chunk = run(lines + "state\n");
    EXPECT_FALSE(chunk.failed()) << chunk.failure;
    return chunk.printed.empty() ? nlohmann::json() : chunk.printed.back();
  }

  app::Session& session() { return session_; }

 private:
  app::Session session_;
  app::CommandTable commands_;
};

}  // namespace mb::test
