#pragma once
// The real game scene driven by script lines, as a player (or a tool) would drive it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/session.h"

namespace game_test {

using mb::app::CommandTable;
using mb::app::ScriptContext;
using mb::app::ScriptRunner;
using mb::app::Session;
using nlohmann::json;

// One run of the game on a data folder, fed script lines a chunk at a time.
class Play {
 public:
  explicit Play(const std::filesystem::path& dataDir) : session_({dataDir, 7, true}) { session_.start(); }

  // Runs the lines; fails the test when a line fails. Returns what `state` printed.
  std::vector<json> run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    ScriptRunner runner(in, "play.script", commands_);
    ScriptContext ctx{session_, out};
    ScriptRunner::Step step;
    while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame) {
      session_.frame(Session::kHeadlessFrameTime);
      runner.afterFrame(Session::kHeadlessFrameTime);
    }
    EXPECT_NE(step, ScriptRunner::Step::Failed) << runner.failure();
    std::vector<json> states;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
      if (!line.empty() && line[0] == '{') states.push_back(json::parse(line));
    return states;
  }
  json state() { return session_.state(); }
  Session& session() { return session_; }
  // Buys a unit and closes the new-unit pop-up if the purchase brought one up.
  json buy() {
    json s = run("click buy\nwait 0.5\nstate\n").at(0);
    if (!s["popup"].is_null()) s = run("click close\nwait 0.4\nstate\n").at(0);
    return s;
  }
  int pref(const char* key, int def) { return session_.engine().prefs().getInt(key, def); }
  float prefFloat(const char* key, float def) { return session_.engine().prefs().getFloat(key, def); }

 private:
  Session session_;
  CommandTable commands_;
};

// The index of the first case holding a unit, from `start` on; -1 when none.
inline int caseWithUnit(const json& state, int start = 0) {
  const json& field = state["field"];
  for (int i = start; i < static_cast<int>(field.size()); ++i)
    if (!field[static_cast<size_t>(i)]["unit"].is_null()) return i;
  return -1;
}

}  // namespace game_test
