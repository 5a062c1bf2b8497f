// A fight in a real window under Xvfb, on OpenAL's own null driver: its shots, merges and
// explosions start sounds in the audio layer; with the effects switch off they start none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage.h"
#include "support/process.h"
#include "support/stored_player.h"
#include "support/temp_dir.h"

namespace {

// The `state` of the fight two seconds in, from a window run on `data`.
nlohmann::json FightState(const std::filesystem::path& data, const std::filesystem::path& script) {
  mb::test::ProcessOptions o;
  o.env["SDL_VIDEODRIVER"] = std::nullopt;
  o.env["ALSOFT_DRIVERS"] = "null";
  const auto r = mb::test::runProcess({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", MB_GAME_BINARY,
                                       "--data-dir", data.string(), "--size", "270x480", "--script", script.string()},
                                      o);
  EXPECT_EQ(r.status, 0) << r.err;
  nlohmann::json last;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty() && line[0] == '{') last = nlohmann::json::parse(line);
  return last;
}

TEST(WindowSound, AFightPlaysItsSoundsAndTheEffectsSwitchSilencesThem) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run on this machine";
  mb::test::TempDir dir;
  const auto script = dir.path() / "fight.txt";
  std::ofstream(script) << "wait 2.5\nclick buy\nwait 0.5\nclick buy\nwait 0.5\nclick start\nwait 2\nstate\nquit\n";
  struct Case {
    bool effects;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.effects ? "effects on" : "effects off");
    const auto data = dir.path() / (c.effects ? "on" : "off");
    mb::test::storeReturningPlayer(data, 3);
    mb::test::storeInts(data, {{"UserConfig_SoundFX", c.effects ? 1 : 0}});
    mb::PrefStore::open(data)->setFloat("TotalCurrencyKey", 200.f);
    const nlohmann::json s = FightState(data, script);
    ASSERT_TRUE(s.is_object());
    const nlohmann::json& sound = s["sound"];
    EXPECT_EQ(sound["fx"], c.effects);
    if (c.effects) {
      EXPECT_GE(sound["effects"].get<int>(), 3) << "the purchases and the wave's start at least";
      EXPECT_GT(sound["started"].get<int>(), sound["effects"].get<int>()) << "and the ambience";
    } else {
      EXPECT_EQ(sound["effects"], 0);
      EXPECT_LE(sound["started"].get<int>(), 1) << "the world's ambience at most";
    }
    EXPECT_EQ(sound["ambientPlaying"], true) << "the ambience has its own switch";
  }
}

}  // namespace
