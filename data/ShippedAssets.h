#pragma once
// The check of the game's own data before it starts: every file under the assets folder that
// the game reads (levels, the worlds and default waves they name, field, units, hero, game
// tuning, timed bonuses, the shop catalogue, sound recipes) must parse and hold sound values. A fault here would give a game that
// cannot be won or never ends, so it stops the start instead of falling back to defaults.
#include <filesystem>
#include <optional>
#include <string>

// The first fault of the shipped data under `root`, as one line naming the file and the field:
// "assets/units.json: units[3].levels[0].damage: must be above 0, is -5". Nullopt when every
// file is sound. Nothing is logged.
std::optional<std::string> FindShippedAssetFault(const std::filesystem::path& root);

// The same check on the progression alone: `levelsFile` under `root` and the world and wave
// files it names (what a fixture of the progression holds).
std::optional<std::string> FindLevelsFault(const std::filesystem::path& root,
                                           const std::string& levelsFile = "levels.json");
