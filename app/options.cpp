/*
 * Turns the command line into an Options value, builds the help text and picks the default data
 * folder. parseOptions reads the arguments once from left to right, storing each value as soon as
 * it passes its own check, and only then looks for options that exclude each other. It stops at
 * the first problem with one message in `error`, so after a failure `out` may be partly filled.
 */
#include "app/options.h"

#include "platform/quote.h"
#include "platform/service_settings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace mb::app {

namespace {

// Accepts the text only if all of it is one number that fits T: "12x", " 12", "+12" and an
// overflow all fail. After "12x" `out` already holds 12, so callers parse into a local and copy it
// once the result is true.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// `text` broken after ", " into lines of about 80 columns, each starting with `indent`.
std::string wrapped(const std::string& text, const std::string& indent) {
  std::string out, line = indent;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(", ", start);
    // Each piece keeps its ", " at the end, hence the + 2; the last piece runs to the end of the
    // text.
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
    // The second test stops a break on a line that holds only the indent. With an indent of 20, a
    // piece of 70 makes 90 columns and simply overruns, where breaking would print a blank line
    // first.
    if (line.size() + word.size() > 80 && line.size() > indent.size()) {
      out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
      line = indent;
    }
    line += word;
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return out + line + "\n";
}

}  // namespace

std::string helpText() {
  // The wrapped key list ends with its own line break, so the text after it starts on a fresh
  // line.
  return "Usage: merge-bastion [options]\n"
         "\n"
         "Options:\n"
         "  --headless        run with no window and no sound, at a fixed 1/60 s per frame\n"
         "  --offscreen       render as in a window but show nothing (no display needed),\n"
         "                    at a fixed 1/60 s per frame\n"
         "  --size WxH        window size (default 540x960, or as the window was left)\n"
         "  --fullscreen      start fullscreen (F11 or Alt+Enter toggles it)\n"
         "  --screenshot FILE write the last rendered frame to FILE as PNG when the run ends\n"
         "  --frames N        stop after N frames\n"
         "  --seed N          seed the game's random generator (0 to 4294967295)\n"
         "  --data-dir DIR    keep the game's data in DIR (default: $XDG_DATA_HOME/merge-bastion,\n"
         "                    or ~/.local/share/merge-bastion); created when missing\n"
         "  --script FILE     run the commands in FILE, one per line ('-' reads standard input);\n"
         "                    see docs/scripting.md\n"
         "  --autoplay N      a bot plays N attempts as a player would and prints one JSON\n"
         "                    line per attempt (headless, offscreen or in the window)\n"
         "  --balance RUNS LEVELS\n"
         "                    play RUNS bot careers from fresh folders (seeds 1 to RUNS) up to\n"
         "                    LEVELS levels, in parallel; write balance.json and balance.png in\n"
         "                    the current folder and print a summary (see docs/scripting.md)\n"
         "  --settings FILE   read the service settings from FILE (default: settings.json in the\n"
         "                    assets folder)\n"
         "  --set KEY=VALUE   override one service setting (repeatable); keys:\n" +
         wrapped(serviceSettingKeys(), "                    ") +
         "  --assets DIR      read the game's data from DIR (default: share/merge-bastion\n"
         "                    beside the program's bin/ folder, or $MB_ASSETS_DIR)\n" +
         "  --help            show this help and exit\n"
         "  --version         print the version and exit\n";
}

// Options not given keep the value `out` came with. A repeated option takes its last value, except
// --set, which gathers them all. --help and --version do not end the reading, so a bad option
// after them still fails.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Captures the loop's index by reference and moves it on, so the value is not read again as an
    // option. The next argument is taken whatever it looks like: "--frames -1" is told off as a
    // bad number, not as an unknown option.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--offscreen") {
      out.offscreen = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--size") {
      if (!value(v)) return false;
      const size_t x = v.find_first_of("xX");
      int w = 0, h = 0;
      // The missing separator must be tested first, since npos + 1 wraps to 0 and the second part
      // would be the whole text. "540x960x2" fails because its second part, "960x2", is not a
      // number to its end.
      if (x == std::string_view::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
          w < 1 || h < 1 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT from 1 to 16384, like 540x960, not " + quoteArg(v);
        return false;
      }
      out.width = w;
      out.height = h;
      out.sizeGiven = true;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file";
        return false;
      }
      out.screenshot = std::string(v);
    } else if (arg == "--settings") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--settings needs a file";
        return false;
      }
      out.settingsFile = std::string(v);
    } else if (arg == "--assets") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--assets needs a folder";
        return false;
      }
      out.assetsDir = std::string(v);
    } else if (arg == "--set") {
      if (!value(v)) return false;
      // Kept as raw text in the order given; the KEY=VALUE form is not checked here.
      out.settings.emplace_back(v);
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      int64_t n = 0;
      // The type is signed, so "-5" parses and needs its own test; 0 is accepted.
      if (!parseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number of at least 0, not " + quoteArg(v);
        return false;
      }
      out.frames = n;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      // The type itself sets the range: 4294967296 does not fit, and a minus sign is refused for
      // an unsigned number.
      uint32_t n = 0;
      if (!parseNumber(v, n)) {
        error = "--seed needs a whole number from 0 to 4294967295, not " + quoteArg(v);
        return false;
      }
      out.seed = n;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      out.dataDir = std::string(v);
    } else if (arg == "--script") {
      if (!value(v)) return false;
      // A lone "-" passes as an ordinary value; only an empty one is refused.
      if (v.empty()) {
        error = "--script needs a file, or - for standard input";
        return false;
      }
      out.script = std::string(v);
    } else if (arg == "--autoplay") {
      if (!value(v)) return false;
      int n = 0;
      if (!parseNumber(v, n) || n < 1) {
        error = "--autoplay needs a number of attempts of at least 1, not " + quoteArg(v);
        return false;
      }
      out.autoplay = n;
    } else if (arg == "--balance") {
      // Both values must be there before either is read. With "--balance 20" alone argc is 3 and i
      // is 1, so 3 >= 3 fails; adding "100" makes argc 4 and passes.
      if (i + 2 >= argc) {
        error = "--balance needs two values: RUNS LEVELS, like --balance 20 100";
        return false;
      }
      // The two initialisers run in order, so RUNS is the first argument and LEVELS the second.
      const std::string_view runs = argv[++i], levels = argv[++i];
      Options::Balance b;
      if (!parseNumber(runs, b.runs) || !parseNumber(levels, b.levels) || b.runs < 1 || b.levels < 1 ||
          b.runs > 1000 || b.levels > 10000) {
        error = "--balance needs RUNS from 1 to 1000 and LEVELS from 1 to 10000, not " + quoteArg(runs) + " " +
                quoteArg(levels);
        return false;
      }
      out.balance = b;
    } else {
      error = "unknown option " + quoteArg(arg) + " (see --help)";
      return false;
    }
  }
  // These checks wait until all arguments are read, so the order of the options does not matter.
  // When several clash, the first check that matches gives the message.
  if (out.headless && out.offscreen) {
    error = "--headless and --offscreen cannot be used together (--offscreen renders, --headless does not)";
    return false;
  }
  if (out.autoplay && out.script) {
    error = "--autoplay and --script cannot be used together (the bot is the only player)";
    return false;
  }
  // --headless is not in this list and may be given along with --balance.
  if (out.balance && (out.autoplay || out.script || out.offscreen || out.screenshot)) {
    error = "--balance runs its own headless bot careers: it cannot be used with --autoplay, --script, "
            "--offscreen or --screenshot";
    return false;
  }
  if (out.headless && out.screenshot) {
    error = "--screenshot needs a rendered frame and --headless renders nothing; use --offscreen instead";
    return false;
  }
  return true;
}

std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME is passed over in favour of HOME; a relative one would make
  // the data folder depend on where the program was started.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "merge-bastion";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local/share/merge-bastion";
  // The last resort, with neither variable usable, does depend on the current folder. The path is
  // only worked out here, not created.
  return std::filesystem::current_path() / "merge-bastion-data";
}

}  // namespace mb::app
