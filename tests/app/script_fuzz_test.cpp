// Random and mutated script lines fed to the real script runner on a headless game: every line
// either runs or fails with one "FILE:LINE: reason" error, and the game plays on after it.
// The generator is seeded, so a failing line is printed and replays with the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/script.h"
#include "app/session.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace mb::app {
namespace {

constexpr uint32_t kSeed = 20240611;
constexpr int kLines = 360;
// A line may let at most this many frames pass here (a drag-case takes about 70); a longer
// wait is a wait the line asked for, so the rest of it is skipped and the next line runs.
constexpr int kFrameCap = 120;

// Whole lines from the scripting guide, the seeds of the mutations.
const std::vector<std::string>& seedLines() {
  static const std::vector<std::string> lines = {
      "wait 0.5", "frames 3", "clock +3600", "clock -60", "key escape", "key space", "key M",
      "tap 540 960", "tap 0 0", "drag 100 200 300 400", "drag 100 200 300 400 0.1", "drag-case 0 1",
      "drag-bin 2", "click buy", "click start", "click close", "click collect", "click return",
      "click settings", "click settings-close", "click mode-endless", "click mode-normal", "click speed",
      "click nuke", "click AdClose", "click privacy", "screenshot /tmp/never.png", "state",
      "prefs LM_CurrentLevel", "prefs \"some key\"", "ads ready", "ads unavailable", "ads fail",
      "ads close", "quit", "# a comment", "", "   ",
  };
  return lines;
}

const std::vector<std::string>& commandNames() {
  static const std::vector<std::string> names = {
      "wait", "frames", "clock", "key", "tap", "drag", "drag-case", "drag-bin", "click",
      "screenshot", "state", "prefs", "ads", "quit", "Wait", "", "#", "frame", "drag_case", "\"state\"",
  };
  return names;
}

// Words that sit at the edges of what the commands accept.
const std::vector<std::string>& edgeWords() {
  static const std::vector<std::string> words = {
      "0", "-0", "1", "-1", "0.5", "1080", "1080.0001", "1920", "1921", "-0.0001", "nan", "NaN", "inf",
      "-inf", "1e3", "1e-300", "0x10", "+5", "++5", "+", "-", "", "5e", ".", "1.5.2", "11", "12",
      "-2147483648", "2147483647", "2147483648", "99999999999999999999", "+3600", "-60", "+0", "3,5",
      "\"\"", "\"a b\"", "\"unclosed", "é", "玩家", "\x01", std::string("a\0b", 3), std::string(300, 'x'),
      "LM_CurrentLevel", "TotalCurrencyKey", "Unit_Case0", "escape", "f11", "buy", "close", "ready",
  };
  return words;
}

class LineMaker {
 public:
  explicit LineMaker(uint32_t seed) : rng_(seed) {}

  std::string next() {
    std::string line = pick(3) == 0 ? generated() : pickFrom(seedLines());
    for (int n = pick(4); n > 0; --n) mutate(line);
    return line;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  const std::string& pickFrom(const std::vector<std::string>& v) { return v[static_cast<size_t>(pick(static_cast<int>(v.size())))]; }

  // A command name and a few words, mostly numbers and names the commands take.
  std::string generated() {
    std::string line = pickFrom(commandNames());
    for (int n = pick(7); n > 0; --n) line += " " + (pick(2) ? pickFrom(edgeWords()) : number());
    return line;
  }

  std::string number() {
    std::uniform_real_distribution<double> d(-100, 2000);
    std::ostringstream s;
    s << d(rng_);
    return s.str();
  }

  void mutate(std::string& line) {
    static constexpr std::string_view kChars = " \t\r\"#+-.e0123456789x";
    const size_t at = line.empty() ? 0 : static_cast<size_t>(pick(static_cast<int>(line.size())));
    switch (pick(6)) {
      case 0:  // any byte but a line break
        if (!line.empty()) line[at] = static_cast<char>(1 + pick(255));
        if (!line.empty() && line[at] == '\n') line[at] = ' ';
        break;
      case 1:
        line.insert(at, 1, kChars[static_cast<size_t>(pick(static_cast<int>(kChars.size())))]);
        break;
      case 2:
        if (!line.empty()) line.erase(at, 1);
        break;
      case 3:
        line += " " + pickFrom(edgeWords());
        break;
      case 4: {  // a word replaced by an edge word
        const size_t space = line.find(' ');
        if (space != std::string::npos) line = line.substr(0, space + 1) + pickFrom(edgeWords());
        break;
      }
      default:
        line.insert(at, line.substr(at, static_cast<size_t>(pick(8))));
        break;
    }
  }

  std::mt19937 rng_;
};

std::string printable(const std::string& line) {
  std::string out;
  for (const unsigned char c : line) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

TEST(ScriptFuzzTest, EveryRandomLineRunsOrFailsWithItsFileAndLine) {
  test::TempDir dir("mb-script-fuzz");
  test::storeReturningPlayer(dir.path(), 2);
  SessionConfig config{dir.path(), kSeed, true};
  // Addresses the opener refuses, so a clicked privacy button never starts a browser.
  config.services.privacyPolicyUrl = "test:privacy";
  config.services.userAgreementUrl = "test:agreement";
  config.services.moreGamesUrl = "test:more-games";
  Session session(config);
  session.start();
  const CommandTable commands;
  LineMaker maker(kSeed);
  std::mt19937 rng(kSeed + 1);
  int failed = 0, ran = 0;

  for (int i = 0; i < kLines; ++i) {
    const std::string line = maker.next();
    std::string splitError;
    const std::vector<std::string> words = splitCommandLine(line, splitError);
    // A few skipped lines before it, so the line number is not always 1.
    const int before = std::uniform_int_distribution<int>(0, 2)(rng);
    std::string text;
    for (int b = 0; b < before; ++b) text += b % 2 ? "# note\n" : "\n";
    text += line + "\n";
    SCOPED_TRACE("line " + std::to_string(i) + ": '" + printable(line) + "'");

    std::istringstream in(text);
    std::ostringstream out;
    ScriptRunner runner(in, "fuzz.script", commands);
    ScriptContext ctx{session, out};
    ScriptRunner::Step step;
    int frames = 0;
    while ((step = runner.beforeFrame(ctx)) == ScriptRunner::Step::RunFrame && frames < kFrameCap) {
      session.frame(Session::kHeadlessFrameTime);
      runner.afterFrame(Session::kHeadlessFrameTime);
      ++frames;
    }

    if (step == ScriptRunner::Step::Failed) {
      ++failed;
      const std::string prefix = "fuzz.script:" + std::to_string(before + 1) + ": ";
      const std::string& why = runner.failure();
      EXPECT_EQ(why.rfind(prefix, 0), 0u) << why;
      EXPECT_GT(why.size(), prefix.size()) << "a reason follows the place";
      EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
    } else {
      ++ran;
    }
    if (!splitError.empty()) {
      EXPECT_EQ(step, ScriptRunner::Step::Failed) << "a line that does not split is an error";
    } else if (words.empty()) {
      EXPECT_EQ(step, ScriptRunner::Step::Ended) << "a blank or comment line is skipped";
      EXPECT_EQ(frames, 0);
    } else if (!commands.find(words[0])) {
      EXPECT_EQ(step, ScriptRunner::Step::Failed);
      EXPECT_NE(runner.failure().find("unknown command"), std::string::npos) << runner.failure();
    }
    // Whatever `state` and `prefs` printed is JSON, one value a line.
    std::istringstream printed(out.str());
    for (std::string p; std::getline(printed, p);)
      EXPECT_TRUE(nlohmann::json::accept(p)) << "printed: " << printable(p);
    if (HasFailure()) break;  // the first bad line is the one to look at
  }

  // The game is still there and reports itself.
  std::istringstream in("state\n");
  std::ostringstream out;
  ScriptRunner runner(in, "fuzz.script", commands);
  ScriptContext ctx{session, out};
  EXPECT_EQ(runner.beforeFrame(ctx), ScriptRunner::Step::Ended);
  const auto state = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_TRUE(state.is_object()) << out.str();
  EXPECT_TRUE(state.contains("scene"));
  // The mix stays a mix: a change of generator that made every line fail (or run) would test little.
  EXPECT_GT(failed, kLines / 10);
  EXPECT_GT(ran, kLines / 10);
}

// Lines taken apart directly, many more of them: splitting fails only on an unclosed quote,
// and without quotes the words are exactly the runs of non-blank bytes.
TEST(ScriptFuzzTest, SplittingRandomLinesKeepsEveryWordByte) {
  std::mt19937 rng(kSeed);
  static constexpr std::string_view kBytes = "ab \t\r\"#x1.";
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    for (int n = std::uniform_int_distribution<int>(0, 24)(rng); n > 0; --n) {
      line += std::uniform_int_distribution<int>(0, 9)(rng) == 0
                  ? static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng))
                  : kBytes[std::uniform_int_distribution<size_t>(0, kBytes.size() - 1)(rng)];
    }
    SCOPED_TRACE("'" + printable(line) + "'");
    std::string error;
    const auto words = splitCommandLine(line, error);
    const bool unclosed = [&] {
      // Outside a comment, quotes pair up from the left.
      bool inQuote = false, wordStarted = false, any = false;
      for (const char c : line) {
        if (!inQuote && !wordStarted && !any && c == '#') return false;
        if (inQuote) {
          if (c == '"') inQuote = false, wordStarted = false;
          continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
          wordStarted = false;
        } else if (c == '"' && !wordStarted) {
          inQuote = true, any = true;
        } else {
          wordStarted = true, any = true;
        }
      }
      return inQuote;
    }();
    EXPECT_EQ(!error.empty(), unclosed) << error;
    if (!error.empty()) {
      EXPECT_TRUE(words.empty());
      continue;
    }
    if (line.find('"') != std::string::npos) continue;
    // With no quotes, the words are the runs of non-blank bytes (none after a leading '#').
    std::vector<std::string> plain;
    std::string word;
    for (const char c : line + " ") {
      if (c == ' ' || c == '\t' || c == '\r') {
        if (!word.empty()) plain.push_back(std::exchange(word, {}));
      } else if (c == '#' && word.empty() && plain.empty()) {
        break;
      } else {
        word += c;
      }
    }
    EXPECT_EQ(words, plain);
  }
}

}  // namespace
}  // namespace mb::app
