#pragma once
// The real game scene driven by script lines, as a player (or a tool) would drive it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/play_session.h"

namespace game_test {

using mb::app::Session;
using nlohmann::json;

// The real game on a data folder, for tests that only feed lines that must succeed.
class Play {
 public:
  explicit Play(const std::filesystem::path& dataDir) : play_(dataDir) {}

  // Runs the lines; fails the test when a line fails. Returns what `state` printed.
  std::vector<json> run(const std::string& lines) {
    mb::test::PlaySession::Chunk chunk = play_.run(lines);
    EXPECT_FALSE(chunk.failed()) << chunk.failure;
    std::vector<json> states;
    for (json& printed : chunk.printed)
      if (printed.is_object()) states.push_back(std::move(printed));
    return states;
  }
  json state() { return play_.session().state(); }
  Session& session() { return play_.session(); }
  // Buys a unit and closes the new-unit pop-up if the purchase brought one up.
  json buy() {
    json s = run("click buy\nwait 0.5\nstate\n").at(0);
    if (!s["popup"].is_null()) s = run("click close\nwait 0.4\nstate\n").at(0);
    return s;
  }
  int pref(const char* key, int def) { return play_.session().engine().prefs().getInt(key, def); }
  float prefFloat(const char* key, float def) { return play_.session().engine().prefs().getFloat(key, def); }
  mb::PrefStore& prefs() { return play_.session().engine().prefs(); }

 private:
  mb::test::PlaySession play_;
};

// The index of the first case holding a unit, from `start` on; -1 when none.
inline int caseWithUnit(const json& state, int start = 0) {
  const json& field = state["field"];
  for (int i = start; i < static_cast<int>(field.size()); ++i)
    if (!field[static_cast<size_t>(i)]["unit"].is_null()) return i;
  return -1;
}

}  // namespace game_test
