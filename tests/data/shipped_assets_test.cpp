// The game's own data is checked before the game starts: a damaged copy stops the real program
// with one line naming the file and the field, and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/ShippedAssets.h"
#include "platform/assets.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// The tests only read this folder: damage is written into copies below a temporary folder, so a
// failing or interrupted run leaves the shipped assets as they were.
const std::filesystem::path kShipped = std::filesystem::path(MB_SOURCE_DIR) / "assets";

// Binary mode keeps the bytes as they are on disk, without newline translation. A file that cannot
// be opened gives an empty string rather than an error, so a misspelt path shows up later:
// json::parse throws for an edited row, and a cut-off row writes an empty file whose message no
// longer matches.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One damaged file in an otherwise untouched copy of the shipped assets.
struct Damage {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::string file;                 // under the assets folder
  std::function<void(json&)> edit;  // unset: the file is cut off after its first key
  std::string line;                 // what the game says, exactly
};

// Makes the new content of the damaged file in one of two ways. A row without an edit keeps the
// file's own bytes up to its first colon, while a row with an edit is parsed, changed and written
// out again. The second way loses the shipped layout and sorts the keys, which does no harm
// because those messages name a field and not a line and column.
std::string damagedText(const Damage& d) {
  const std::string text = readText(kShipped / d.file);
  // The + 1 keeps the colon, so the parser stops where a value must follow and reports exactly
  // that. In a text without a colon, find gives npos, npos + 1 wraps to 0 and the result is empty.
  if (!d.edit) return text.substr(0, text.find(':') + 1);
  // Throws if the shipped file itself is not valid JSON, which fails the row before the game is
  // started.
  json j = json::parse(text);
  // The edit changes this parsed copy in place, so rows cannot influence one another.
  d.edit(j);
  return j.dump(1);
}

// The file cut off just after its first key: the line names where the text stops.
Damage cutOff(const char* name, const std::string& file, int column) {
  // The line number is fixed at 2, so the first key has to stand on the second line of the file.
  // The column depends on that key's length and indent and counts one past the last character
  // kept: ten characters on the line, colon included, give column 11. Renaming, moving or
  // indenting the first key of a shipped file therefore means changing the number in its row.
  return {
      name,
      file,
      {},
      "assets/" + file + ": not valid JSON: parse error at line 2, column " + std::to_string(column) +
          ": syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"};
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Rows reach entries by position, such as listWaves[1].enemies[2], and so depend on
// how long the shipped lists are. Shortening a list may not fail at the edit: operator[] on a
// non-const json array fills the gap with null, and the check may then report a different field
// from the one in the row.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> table{
      cutOff("LevelsTruncated", "levels.json", 11),
      {"LevelsMissingSpawnTiming", "levels.json", [](json& j) { j.erase("timingBetweenSpawn"); },
       "assets/levels.json: timingBetweenSpawn: is missing"},
      {"LevelsWorldsNotAList", "levels.json", [](json& j) { j["worlds"] = "worlds/0_desert.json"; },
       "assets/levels.json: worlds: must be a list, is \"worlds/0_desert.json\""},
      {"LevelsOneWorld", "levels.json", [](json& j) { j["worlds"] = {"worlds/0_desert.json"}; },
       "assets/levels.json: worlds: must hold at least 2 entries, has 1"},
      {"LevelsWorldNamesNothing", "levels.json", [](json& j) { j["worlds"][2] = "worlds/nowhere.json"; },
       "assets/levels.json: worlds[2]: names a file that cannot be read, is \"worlds/nowhere.json\""},
      {"LevelsNoLoop", "levels.json", [](json& j) { j["EndGame_LoopOnXLastLevels"] = 0; },
       "assets/levels.json: EndGame_LoopOnXLastLevels: must be at least 1, is 0"},
      {"LevelsNoModes", "levels.json", [](json& j) { j["listGameMode"] = json::array(); },
       "assets/levels.json: listGameMode: must not be empty"},
      cutOff("WorldTruncated", "worlds/3_snow.json", 12),
      {"WorldUnknownKind", "worlds/3_snow.json", [](json& j) { j["worldID"] = "Moon"; },
       "assets/worlds/3_snow.json: worldID: must be one of Desert, Twin_Bridge, Warzone, Snow, "
       "Paradise_Island, "
       "Volcano, Big_Bridge, Grass_lake, is \"Moon\""},
      {"WorldNoWaves", "worlds/3_snow.json", [](json& j) { j["countWaveWorld"] = -2; },
       "assets/worlds/3_snow.json: countWaveWorld: must be at least 1, is -2"},
      {"WorldEnemyWithoutLife", "worlds/3_snow.json",
       [](json& j) { j["listWaves"][1]["enemies"][2]["lifePoints"] = -5; },
       "assets/worlds/3_snow.json: listWaves[1].enemies[2].lifePoints: must be above 0, is -5"},
      {"WorldEnemyOfNoKind", "worlds/3_snow.json",
       [](json& j) { j["listWaves"][0]["enemies"][0]["type"] = "Dragon"; },
       "assets/worlds/3_snow.json: listWaves[0].enemies[0].type: must be one of Normal, Big, Speedy, Shield, "
       "Cargot, BOSS, Drone, MiniBoss, UA, is \"Dragon\""},
      {"WorldEnemyWithoutPlace", "worlds/3_snow.json",
       [](json& j) { j["listWaves"][0]["enemies"][3].erase("z"); },
       "assets/worlds/3_snow.json: listWaves[0].enemies[3].z: is missing"},
      {"DefaultWavesEmpty", "waves/default.json", [](json& j) { j["waves"] = json::array(); },
       "assets/waves/default.json: waves: must not be empty"},
      {"DefaultWaveLifeLevelText", "waves/default.json",
       [](json& j) { j["waves"][4]["enemies"][0]["lifeLevel"] = "one"; },
       "assets/waves/default.json: waves[4].enemies[0].lifeLevel: must be a whole number, is \"one\""},
      cutOff("FieldTruncated", "field.json", 10),
      {"FieldWithoutCameras", "field.json", [](json& j) { j.erase("cameras"); },
       "assets/field.json: cameras: is missing"},
      {"FieldLockIsText", "field.json", [](json& j) { j["cases"][2]["isLock"] = "no"; },
       "assets/field.json: cases[2].isLock: must be true or false, is \"no\""},
      {"FieldCameraOffTheMap", "field.json",
       [](json& j) {
         // The braces make a JSON array of two numbers where three are needed. The fault lies in
         // the length, so the message names the list and prints it whole instead of pointing at
         // one entry.
         j["cameras"][0]["menu"]["position"] = {1, 2};
       },
       "assets/field.json: cameras[0].menu.position: must be a list of 3 numbers, is [1,2]"},
      {"FieldEveryCaseLocked", "field.json",
       [](json& j) {
         // One open case would satisfy the rule, so all of them have to be locked. The fault then
         // belongs to the list as a whole, and the expected line carries no index.
         for (json& c : j["cases"]) c["isLock"] = true;
       },
       "assets/field.json: cases: must hold a case that is open from the start (isLock false)"},
      cutOff("UnitsTruncated", "units.json", 15),
      {"UnitsNegativeDamage", "units.json", [](json& j) { j["units"][3]["levels"][0]["damage"] = -5; },
       "assets/units.json: units[3].levels[0].damage: must be above 0, is -5"},
      {"UnitsFreeUnit", "units.json", [](json& j) { j["priceUnits"][0] = 0; },
       "assets/units.json: priceUnits[0]: must be above 0, is 0"},
      {"UnitsUnknownKind", "units.json", [](json& j) { j["units"][1]["unitEnum"] = "Laser"; },
       "assets/units.json: units[1].unitEnum: must be one of Gun, Rifle, Gatling, Grenade, Bazooka, Tank, "
       "Sinper_Novice, Sniper_Confirmed, Sniper_Expert, FlameThrower, RayGun, Spy, DroneOperator_Novice, "
       "DroneOperator_Confirmed, DroneOperator_Expert, is \"Laser\""},
      {"UnitsKindWithoutLevels", "units.json", [](json& j) { j["units"][0]["levels"] = json::array(); },
       "assets/units.json: units[0].levels: must not be empty"},
      {"UnitsTwoWithOneId", "units.json", [](json& j) { j["units"][4]["IDUnit"] = 2; },
       "assets/units.json: units[4].IDUnit: is used by another unit, is 2"},
      {"UnitsNoneToBuy", "units.json",
       [](json& j) {
         // As with the locked cases, a single unit left at Buy would be enough to pass, so the
         // whole list is changed.
         for (json& u : j["units"]) u["howToGet"] = "Premium";
       },
       "assets/units.json: units: must hold a unit bought with coins (howToGet Buy)"},
      cutOff("HeroTruncated", "hero.json", 13),
      {"HeroNeverFires", "hero.json", [](json& j) { j["fireRateInit"] = 0; },
       "assets/hero.json: fireRateInit: must be above 0, is 0"},
      {"HeroUpgradeWithoutPrices", "hero.json",
       [](json& j) { j["upgradeList"][1]["priceUpgrade"] = json::array(); },
       "assets/hero.json: upgradeList[1].priceUpgrade: must not be empty"},
      {"HeroUpgradeOfNoKind", "hero.json", [](json& j) { j["upgradeList"][2]["type"] = "Speed"; },
       "assets/hero.json: upgradeList[2].type: must be one of Damage, Bullet, Reload, is \"Speed\""},
      {"HeroModeOfNoKind", "hero.json", [](json& j) { j["modes"][1]["mode"] = "Laser"; },
       "assets/hero.json: modes[1].mode: must be one of Rifle, Gun, Bazooka, is \"Laser\""},
      {"HeroBazookaOutOfReach", "hero.json", [](json& j) { j["modes"][2]["rangeInit"] = 0; },
       "assets/hero.json: modes[2].rangeInit: must be above 0, is 0"},
      cutOff("GameTruncated", "game.json", 19),
      {"GameNoLives", "game.json", [](json& j) { j["InitLifeCount"] = 0; },
       "assets/game.json: InitLifeCount: must be at least 1, is 0"},
      {"GameStartsFast", "game.json", [](json& j) { j["speedList"][0]["valueSpeed"] = 2.0; },
       "assets/game.json: speedList[0].valueSpeed: must be 1, is 2.0"},
      {"GameMissingTimer", "game.json", [](json& j) { j.erase("timerSuccess"); },
       "assets/game.json: timerSuccess: is missing"},
      cutOff("BonusTruncated", "bonus.json", 24),
      {"BonusPauseBackwards", "bonus.json",
       [](json& j) {
         // The pair is a lower and an upper bound. The second entry is measured against the first,
         // so 10 after 30 is reported at index 1 with 30 as its minimum.
         j["timer_Between_Proposal_Widget"] = {30, 10};
       },
       "assets/bonus.json: timer_Between_Proposal_Widget[1]: must be at least 30, is 10"},
      {"BonusChanceOver100", "bonus.json", [](json& j) { j["chanceToVisible"] = 150; },
       "assets/bonus.json: chanceToVisible: must be at most 100, is 150"},
      {"BonusListedTwice", "bonus.json", [](json& j) { j["listBonus"][2]["ID"] = "autoHero"; },
       "assets/bonus.json: listBonus[2].ID: is listed twice, is \"autoHero\""},
      {"BonusTimerFileShared", "bonus.json",
       [](json& j) { j["listBonus"][1]["timerName"] = j["listBonus"][0]["timerName"]; },
       "assets/bonus.json: listBonus[1].timerName: is used twice, is \"BonusAutoHero\""},
      {"BonusTimerNameAPath", "bonus.json", [](json& j) { j["listBonus"][0]["timerName"] = "../x"; },
       "assets/bonus.json: listBonus[0].timerName: must be a plain, non-empty name, is \"../x\""},
      {"BonusMissing", "bonus.json", [](json& j) { j["listBonus"].erase(1); },
       "assets/bonus.json: listBonus: must hold every bonus once"},
      {"BonusNoDuration", "bonus.json", [](json& j) { j["listBonus"][0]["secondsToCompleteEvent"] = 0; },
       "assets/bonus.json: listBonus[0].secondsToCompleteEvent: must be at least 1, is 0"},
      cutOff("ShopTruncated", "shop.json", 31),
      {"ShopFreeDraw", "shop.json", [](json& j) { j["unlockPrice"][3] = 0; },
       "assets/shop.json: unlockPrice[3]: must be at least 1, is 0"},
      {"ShopUnknownEase", "shop.json", [](json& j) { j["randomAnimationEase"] = "Wobbly"; },
       "assets/shop.json: randomAnimationEase: must be one of Linear, InSine, OutSine, InOutSine, InQuad, "
       "OutQuad, "
       "InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutBack, InElastic, OutElastic, "
       "InOutElastic, "
       "InBounce, OutBounce, InOutBounce, is \"Wobbly\""},
      {"ShopUnknownHat", "shop.json", [](json& j) { j["hats"][2]["hat"] = "sombrero"; },
       "assets/shop.json: hats[2].hat: must be one of beret, top_hat, cowboy_hat, party_hat, crown, "
       "viking_helmet, "
       "chef_hat, wizard_hat, pirate_hat, straw_hat, santa_hat, propeller_cap, halo, traffic_cone, "
       "samurai_kabuto, "
       "is \"sombrero\""},
      {"ShopNameTwice", "shop.json", [](json& j) { j["colors"][1]["name"] = "beret"; },
       "assets/shop.json: colors[1].name: is used twice, is \"beret\""},
      {"ShopNameWithABrace", "shop.json", [](json& j) { j["animations"][1]["name"] = "Dance}"; },
       "assets/shop.json: animations[1].name: must be a non-empty name without , : { } \" or /, is "
       "\"Dance}\""},
      {"ShopNothingOwnedAtFirst", "shop.json", [](json& j) { j["colors"][0]["isUnlockByDefault"] = false; },
       "assets/shop.json: colors: must hold an item owned from the start (isUnlockByDefault true)"},
      {"ShopUnknownDance", "shop.json", [](json& j) { j["animations"][2]["animation"] = "Victory_Moonwalk"; },
       "assets/shop.json: animations[2].animation: must be one of Victory_Cheer, Victory_Dance, "
       "Victory_Jump, "
       "Victory_Spin, is \"Victory_Moonwalk\""},
      {"ShopColourOutOfRange", "shop.json", [](json& j) { j["colors"][3]["color"][1] = 2; },
       "assets/shop.json: colors[3].color[1]: must be between 0 and 1, is 2"},
      cutOff("SoundTruncated", "sounds/coin.json", 10),
      {"SoundSilentPitch", "sounds/coin.json", [](json& j) { j["layers"][0]["frequency"] = -1; },
       "assets/sounds/coin.json: layer 1: frequency must be above 0 Hz"},
  };
  return table;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damage. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Holds no state of its own; it ties the test body below to the rows given to it by the
// instantiation.
class DamagedAsset : public ::testing::TestWithParam<Damage> {};

// Runs once for each row: copies the assets, overwrites one file, starts the real program in three
// modes and compares its exit status and both output streams. It then calls the check directly on
// the same folder, which tells a wrong message apart from a start that never reaches the check.
TEST_P(DamagedAsset, StopsTheStartWithOneLineNamingTheFileAndTheField) {
  const Damage& d = GetParam();
  mb::test::TempDir dir("mb-assets");
  const auto assets = dir / "assets";
  // The copy has to be recursive because some rows damage files in the worlds, waves and sounds
  // subfolders, which a plain copy would leave out.
  std::filesystem::copy(kShipped, assets, std::filesystem::copy_options::recursive);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the game reads the file. The new text is made from the shipped file and not from the one being
  // truncated, so it does not matter which of the two is opened first.
  std::ofstream(assets / d.file, std::ios::binary | std::ios::trunc) << damagedText(d);

  // Window, headless and autoplay starts all go through the same check.
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--headless", "--frames", "5"},
        std::vector<std::string>{"--headless", "--autoplay", "1"}, std::vector<std::string>{}}) {
    // The data folder lies beside the copied assets in the temporary folder, which keeps these
    // starts away from a player's own saves.
    std::vector<std::string> argv{MB_GAME_BINARY, "--data-dir", (dir / "data").string()};
    // The last mode is empty and adds nothing, which leaves an ordinary window start.
    argv.insert(argv.end(), mode.begin(), mode.end());
    mb::test::ProcessOptions options;
    options.env[mb::assets::kRootVariable] = assets.string();
    options.env["DISPLAY"] = std::nullopt;  // a window start needs no display to refuse bad data
    // X11 and Wayland are handled separately because a desktop session may set either variable or
    // both.
    options.env["WAYLAND_DISPLAY"] = std::nullopt;
    const mb::test::ProcessResult r = mb::test::runProcess(argv, options);
    // The last argument tells the three modes apart in a failure: 5 for the run with a frame
    // count, 1 for autoplay, and the path of the data folder for the window start.
    SCOPED_TRACE(argv.back());
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so a second line or a log message before it fails
    // the row. The expected text starts with assets/ although the folder lies elsewhere, so the
    // program must not print the temporary path.
    EXPECT_EQ(r.err, d.line + "\n");
    EXPECT_EQ(r.out, "");
  }
  // The check itself names the same fault.
  EXPECT_EQ(FindShippedAssetFault(assets).value_or("(sound)"), d.line);
}

// The lambda names each test after its row, as in EachFile/DamagedAsset and then LevelsTruncated
// at the end, so one row can be picked with a filter. Without it the rows would be numbered, and
// inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(EachFile, DamagedAsset, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& param) { return param.param.name; });

// The counterpart to the table: it shows that copying the assets and redirecting the game to them
// causes no fault by itself, so a refusal in a damaged row comes from the damage.
TEST(ShippedAssets, TheUnmodifiedAssetsAreSoundAndTheGamePlaysOnThem) {
  EXPECT_EQ(FindShippedAssetFault(kShipped).value_or("(sound)"), "(sound)");

  mb::test::TempDir dir("mb-assets");
  const auto assets = dir / "assets";
  std::filesystem::copy(kShipped, assets, std::filesystem::copy_options::recursive);
  mb::test::ProcessOptions options;
  options.env[mb::assets::kRootVariable] = assets.string();
  // The frame count lets a headless run come to an end by itself, so an exit status can be
  // compared.
  const mb::test::ProcessResult r = mb::test::runProcess(
      {MB_GAME_BINARY, "--headless", "--data-dir", (dir / "data").string(), "--frames", "5"}, options);
  // Adds the program's own words to a failure, which name the file and field if the shipped data
  // was refused.
  EXPECT_EQ(r.status, 0) << r.err;
}

// Holds the level files of the flow tests to the same rules as shipped ones, so a rule that
// becomes stricter fails here with a named field. Only the levels check is used, with the folder
// and the file name given separately, because both files share one folder.
TEST(ShippedAssets, TheProgressionFixturesAreSoundData) {
  const std::filesystem::path fixture = std::filesystem::path(MB_SOURCE_DIR) / "tests/flow/fixture";
  for (const char* levels : {"levels.json", "levels_loop_all.json"}) {
    SCOPED_TRACE(levels);
    EXPECT_EQ(FindLevelsFault(fixture, levels).value_or("(sound)"), "(sound)");
  }
}

}  // namespace
