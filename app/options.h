#pragma once
// The command line of merge-bastion.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mb::app {

struct Options {
  bool headless = false;
  bool offscreen = false;           // render with no window and no display
  bool fullscreen = false;
  int width = 540, height = 960;    // the window, in window units
  bool sizeGiven = false;           // --size was given: it wins over the size kept in window.json
  std::optional<std::filesystem::path> screenshot;  // the last frame as PNG when the run ends
  std::optional<int64_t> frames;    // stop after this many frames
  std::optional<uint32_t> seed;     // seed of the game's generator
  std::filesystem::path dataDir;    // empty: the default folder
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<int> autoplay;        // the bot plays this many attempts
  struct Balance {
    int runs = 0, levels = 0;  // bot careers, each played up to this level
  };
  std::optional<Balance> balance;     // the balance report instead of a game
  std::optional<std::filesystem::path> settingsFile;  // the service settings (default assets/settings.json)
  std::vector<std::string> settings;  // --set KEY=VALUE, in order
  std::optional<std::filesystem::path> assetsDir;  // the game's data (default: beside the program)
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad option returns false with a one-line reason in `error`.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string helpText();

// $XDG_DATA_HOME/merge-bastion, else ~/.local/share/merge-bastion.
std::filesystem::path defaultDataDir();

}  // namespace mb::app
