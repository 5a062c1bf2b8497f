#pragma once
// Commands fed to the running game, one per line (see docs/scripting.md). Commands run
// between frames; `wait`, `frames` and `key` let frames pass before the next line.
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mb::app {

class Session;

struct ScriptContext {
  Session& session;
  std::ostream& out;
};

// What a command asks of the loop.
struct CommandResult {
  std::string error;        // non-empty: the command was malformed or failed
  double waitSeconds = 0;   // let this much frame time pass
  int64_t waitFrames = 0;   // let this many frames pass
  bool quit = false;

  static CommandResult fail(std::string why) { return {std::move(why)}; }
};

using CommandHandler =
    std::function<CommandResult(const std::vector<std::string>& args, ScriptContext& ctx)>;

// The commands a script may use, by name.
class CommandTable {
 public:
  CommandTable();  // with every built-in command
  void add(std::string name, CommandHandler handler);
  const CommandHandler* find(std::string_view name) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// Splits a line into words; "quoted words" may hold spaces. Blank and '#' lines give none.
std::vector<std::string> splitCommandLine(std::string_view line, std::string& error);

class ScriptRunner {
 public:
  enum class Step { RunFrame, Quit, Failed, Ended };

  ScriptRunner(std::istream& in, std::string sourceName, const CommandTable& commands);

  // Before a frame: runs lines until one lets frames pass. RunFrame means the loop should
  // run a frame and then call afterFrame.
  Step beforeFrame(ScriptContext& ctx);
  void afterFrame(float unscaledDt);
  // Runs the lines against ctx.session until the script ends, quits or fails, each frame
  // lasting exactly `frameTime` (a fixed-frame run, as headless and offscreen are).
  Step runToEnd(ScriptContext& ctx, float frameTime);

  // For Failed: "<source>:<line>: <reason>".
  const std::string& failure() const { return failure_; }
  int line() const { return line_; }

 private:
  std::istream& in_;
  std::string source_;
  const CommandTable& commands_;
  int line_ = 0;
  double waitSeconds_ = 0;
  int64_t waitFrames_ = 0;
  std::string failure_;
};

}  // namespace mb::app
