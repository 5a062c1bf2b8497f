/*
 * Plays a text script against the running game, one command to a line. Before a frame,
 * ScriptRunner reads lines and runs them through CommandTable until one asks for a wait; after
 * each frame the wait is counted down. Commands that ask for none therefore run back to back
 * between the same two frames. A handler reports a problem as an error text in its result, and the
 * runner puts the source name and line number before it and stops. Pointer commands queue their
 * finger events up front and ask for a wait long enough to play them, so the next command finds
 * the gesture finished.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/game_report.h"
#include "app/session.h"
#include "platform/publisher.h"
#include "platform/quote.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace mb::app {

namespace {

// Takes the whole text or nothing: "5s" fails because parsing stops before the end. from_chars
// ignores the locale, takes no leading plus, and does read "inf" and "nan", which isfinite turns
// away. A minus gets through, so callers check the range themselves.
bool parseSeconds(std::string_view text, double& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Both edges are valid, so X may be 0 or 1080. The output is written only on success.
bool parseCanvasPoint(const std::string& x, const std::string& y, glm::vec2& out) {
  double px = 0, py = 0;
  if (!parseSeconds(x, px) || !parseSeconds(y, py)) return false;
  if (px < 0 || px > 1080 || py < 0 || py > 1920) return false;
  out = {static_cast<float>(px), static_cast<float>(py)};
  return true;
}

// args[0] is the command's own name, hence n + 1. An empty error means the count is right, and
// callers test for that.
CommandResult expectArgs(const std::vector<std::string>& args, size_t n, const char* usage) {
  if (args.size() != n + 1) return CommandResult::fail(std::string("usage: ") + usage);
  return {};
}

// A full-screen ad takes every touch meant for the game: a finger command under it would do
// nothing, so it is an error instead (`ads close` and `click AdClose` still work).
CommandResult refuseUnderAnAd() {
  if (AdService::shownPlacement()) return CommandResult::fail("an ad is on screen");
  return {};
}

// The longest a script may let pass in one command: one day of frame time, and as many frames
// as a day holds at 60 frames a second. A finger's drag lasts at most a minute (each of its
// frames is queued up front).
constexpr double kMaxWaitSeconds = 86'400;
constexpr int64_t kMaxFrames = 5'184'000;
constexpr double kMaxDragSeconds = 60;

// Allowed frame-time error when comparing waited seconds (1/60 s does not add up exactly).
constexpr double kWaitEpsilon = 1e-6;

}  // namespace

// Splits at spaces, tabs and carriage returns, so files with Windows line ends work. A quoted word
// may hold spaces but has no escapes, and "" gives an empty word. A blank or comment line returns
// no words and leaves the error alone; an unclosed quote returns no words and sets it, so callers
// must look at the error first.
std::vector<std::string> splitCommandLine(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // A # starts a comment only where the first word would begin: `click A #b` has three words.
    if (ch == '#' && words.empty()) break;
    std::string word;
    // A quote counts only at the start of a word: `a"b c"` splits into `a"b` and `c"`. The closing
    // quote ends the word even with no space after it.
    if (ch == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "a quoted word is not closed";
        return {};
      }
      word = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const size_t end = line.find_first_of(" \t\r", i);
      word = line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      i = end == std::string_view::npos ? line.size() : end;
    }
    words.push_back(std::move(word));
  }
  return words;
}

// A handler gets the split line with the command's name in args[0]. The waits in its result hold
// back the next line; with none, that line runs before the same frame.
CommandTable::CommandTable() {
  add("wait", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 1, "wait SECONDS"); !r.error.empty()) return r;
    double s = 0;
    if (!parseSeconds(args[1], s) || s < 0 || s > kMaxWaitSeconds)
      return CommandResult::fail("wait needs a number of seconds from 0 to 86400 (one day), not " +
                                 quoteArg(args[1]));
    CommandResult r;
    r.waitSeconds = s;
    return r;
  });
  add("frames", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 1, "frames N"); !r.error.empty()) return r;
    int64_t n = 0;
    const std::string& t = args[1];
    // Reading into an integer stops at a dot, so "1.5" fails the test for the end of the text.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 0 || n > kMaxFrames)
      return CommandResult::fail(
          "frames needs a whole number from 0 to 5184000 (one day at 60 frames a second), not " +
          quoteArg(t));
    CommandResult r;
    r.waitFrames = n;
    return r;
  });
  add("clock", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "clock +SECONDS | clock -SECONDS"); !r.error.empty()) return r;
    const std::string& t = args[1];
    double s = 0;
    // One sign, then a number without one of its own ("+-5" is no move of -5 seconds).
    if (t.size() < 2 || (t[0] != '+' && t[0] != '-') || t[1] == '-' ||
        !parseSeconds(std::string_view(t).substr(1), s))
      return CommandResult::fail("clock needs a signed number of seconds like +3600 or -60, not " +
                                 quoteArg(t));
    std::string why;
    // The sign was cut off before parsing, because from_chars takes no plus, and is put back here:
    // "-60" is read as 60 and moves the clock by -60. The clock may still refuse the move and say
    // why.
    if (!ctx.session.engine().clock().advance(t[0] == '-' ? -s : s, why))
      return CommandResult::fail("clock cannot move by " + quoteArg(t) + ": " + why);
    return CommandResult{};
  });
  add("key", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "key NAME"); !r.error.empty()) return r;
    ctx.session.engine().input().keyTapped(args[1]);
    CommandResult r;
    r.waitFrames = 1;  // the press is seen during the next frame
    return r;
  });
  // The window's focus as the window layer reports it (minimising is losing it).
  add("focus", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "focus off|on"); !r.error.empty()) return r;
    if (args[1] != "off" && args[1] != "on")
      return CommandResult::fail("focus needs off or on, not " + quoteArg(args[1]));
    ctx.session.engine().input().focusChanged(args[1] == "on");
    CommandResult r;
    r.waitFrames = 1;  // the game hears of it during the next frame
    return r;
  });
  add("window", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 2, "window WIDTH HEIGHT"); !r.error.empty()) return r;
    int w = 0, h = 0;
    // On false the output may already hold the rejected number, so it must not be used.
    auto whole = [](const std::string& t, int& out) {
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
      return ec == std::errc() && end == t.data() + t.size() && out >= 1 && out <= 16384;
    };
    if (!whole(args[1], w) || !whole(args[2], h))
      return CommandResult::fail("window needs a width and a height from 1 to 16384, not " +
                                 quoteArg(args[1]) + " " + quoteArg(args[2]));
    Window* window = ctx.session.window();
    if (!window) return CommandResult::fail("window needs a window: this run is headless");
    window->setSize({w, h});
    CommandResult r;
    r.waitFrames = 1;  // the new size reaches the screen in the next frame
    return r;
  });
  add("tap", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 2, "tap X Y"); !r.error.empty()) return r;
    glm::vec2 p;
    if (!parseCanvasPoint(args[1], args[2], p))
      return CommandResult::fail("tap needs canvas coordinates X in 0..1080 and Y in 0..1920");
    if (auto r = refuseUnderAnAd(); !r.error.empty()) return r;
    // The screen point is worked out once and copied into both events, so press and release hit
    // the same spot even if the window changes size between them.
    const glm::vec2 s = ctx.session.canvasToScreen(p);
    // Press in one frame, release in the next, as a quick finger does.
    ctx.session.queueInput({[s](Input& in) { in.pointerDown(s); }, [s](Input& in) { in.pointerUp(s); }});
    CommandResult r;
    // One frame for each of the two queued events.
    r.waitFrames = 2;
    return r;
  });
  add("drag", [](const auto& args, ScriptContext& ctx) {
    if (args.size() != 5 && args.size() != 6) return CommandResult::fail("usage: drag X1 Y1 X2 Y2 [SECONDS]");
    glm::vec2 from, to;
    if (!parseCanvasPoint(args[1], args[2], from) || !parseCanvasPoint(args[3], args[4], to))
      return CommandResult::fail("drag needs canvas coordinates X in 0..1080 and Y in 0..1920");
    double seconds = 0.3;
    if (args.size() == 6 && (!parseSeconds(args[5], seconds) || seconds < 0 || seconds > kMaxDragSeconds))
      return CommandResult::fail("drag needs a number of seconds from 0 to 60, not " + quoteArg(args[5]));
    const float frameTime = ctx.session.headless() ? Session::kHeadlessFrameTime : 1.f / 60.f;
    // Rounds up to whole frames; the small amount taken off keeps a rounding error just above a
    // whole number from adding a frame. At 1/60 s a frame, 0.3 seconds give 18 moves, or 20 frames
    // with press and lift. A drag of 0 seconds still gets one move.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameTime - 1e-6)));
    const glm::vec2 a = ctx.session.canvasToScreen(from), b = ctx.session.canvasToScreen(to);
    std::vector<Session::FrameInput> frames;
    frames.push_back([a](Input& in) { in.pointerDown(a); });
    for (int i = 1; i <= steps; ++i) {
      // i runs up to steps itself, so the last move reaches the end point before the finger lifts
      // there.
      const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
      frames.push_back([p](Input& in) { in.pointerMoved(p); });
    }
    frames.push_back([b](Input& in) { in.pointerUp(b); });
    CommandResult r;
    // Counted before the vector is moved away below; after that its size cannot be relied on.
    r.waitFrames = static_cast<int64_t>(frames.size());
    ctx.session.queueInput(std::move(frames));
    return r;
  });
  // A finger carrying the unit on case A to case B (or into the bin): press on the unit, glide
  // over, rest a moment so the unit catches up with the finger, then lift.
  auto carry = [](ScriptContext& ctx, glm::vec2 a, glm::vec2 b) {
    const float frameTime = ctx.session.headless() ? Session::kHeadlessFrameTime : 1.f / 60.f;
    // At 1/60 s a frame this gives 24 moves and a rest of 21 frames; with press and lift that
    // makes 47 queued frames.
    const int steps = std::max(1, static_cast<int>(std::ceil(0.4 / frameTime)));
    const int rest = std::max(1, static_cast<int>(std::ceil(0.35 / frameTime)));
    std::vector<Session::FrameInput> frames;
    frames.push_back([a](Input& in) { in.pointerDown(a); });
    for (int i = 1; i <= steps; ++i) {
      const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
      frames.push_back([p](Input& in) { in.pointerMoved(p); });
    }
    for (int i = 0; i < rest; ++i) frames.push_back([b](Input& in) { in.pointerMoved(b); });
    frames.push_back([b](Input& in) { in.pointerUp(b); });
    CommandResult r;
    // The wait goes on for 0.3 seconds past the lift, so the next command does not run right on
    // it: 47 + 18 = 65 frames in the example above.
    r.waitFrames = static_cast<int64_t>(frames.size()) + static_cast<int64_t>(std::ceil(0.3 / frameTime));
    ctx.session.queueInput(std::move(frames));
    return r;
  };
  // A minus sign parses but fails the range test. The count is asked for at each call, not stored.
  auto parseCase = [](const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out < caseCount();
  };
  // carry and parseCase are captured by copy: the handler outlives this constructor, and a
  // reference to its locals would dangle.
  add("drag-case", [carry, parseCase](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 2, "drag-case A B"); !r.error.empty()) return r;
    int from = 0, to = 0;
    if (!parseCase(args[1], from) || !parseCase(args[2], to))
      return CommandResult::fail("drag-case needs two case numbers from 0 to " +
                                 std::to_string(caseCount() - 1));
    if (auto r = refuseUnderAnAd(); !r.error.empty()) return r;
    // Both points are taken before the finger goes down; a camera that moves during the gesture is
    // not followed.
    auto a = caseOnScreen(from), b = caseOnScreen(to);
    if (!a || !b) return CommandResult::fail("drag-case: the case is not in view of the camera");
    return carry(ctx, *a, *b);
  });
  // The same gesture as drag-case with the bin as its end. Neither command checks that a unit
  // stands on the case, so an empty one gets the whole gesture and no error.
  add("drag-bin", [carry, parseCase](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "drag-bin A"); !r.error.empty()) return r;
    int from = 0;
    if (!parseCase(args[1], from))
      return CommandResult::fail("drag-bin needs a case number from 0 to " + std::to_string(caseCount() - 1));
    if (auto r = refuseUnderAnAd(); !r.error.empty()) return r;
    auto a = caseOnScreen(from), b = binOnScreen();
    if (!a || !b) return CommandResult::fail("drag-bin: the case or the bin is not in view of the camera");
    return carry(ctx, *a, *b);
  });
  add("click", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "click NAME"); !r.error.empty()) return r;
    // Button names are short plain words: a name that would need cutting or escaping names none,
    // and the error line must not carry it whole.
    if (quoteArg(args[1]) != "'" + args[1] + "'")
      return CommandResult::fail("there is no button named " + quoteArg(args[1]));
    std::string error;
    // Acts at once on the canvas, without queued finger events, so one frame of waiting is enough.
    if (!CanvasSystem::of(ctx.session.engine()).clickButton(args[1], error))
      return CommandResult::fail(error);
    CommandResult r;
    r.waitFrames = 1;  // what the click changed shows in the next frame
    return r;
  });
  add("screenshot", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "screenshot FILE"); !r.error.empty()) return r;
    if (ctx.session.headless())
      return CommandResult::fail(
          "screenshot needs a rendered frame: this run is headless (use a window or --offscreen)");
    std::string error;
    if (!ctx.session.screenshot(args[1], error)) return CommandResult::fail("no screenshot: " + error);
    return CommandResult{};
  });
  add("state", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 0, "state"); !r.error.empty()) return r;
    // dump() without an indent keeps the report on one line, and the flush lets a program reading
    // through a pipe have it before the script goes on.
    ctx.out << ctx.session.state().dump() << '\n' << std::flush;
    return CommandResult{};
  });
  add("prefs", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "prefs KEY"); !r.error.empty()) return r;
    // Stays null for a key that is not stored, which prints null and is no error. Otherwise the
    // visit below hands over the value in its stored type, so a text prints in quotes and a number
    // bare.
    nlohmann::json value = nullptr;
    if (auto raw = ctx.session.engine().prefs().raw(args[1]))
      std::visit([&](const auto& v) { value = v; }, *raw);
    ctx.out << value.dump() << '\n' << std::flush;
    return CommandResult{};
  });
  add("ads", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 1, "ads ready|unavailable|fail|close"); !r.error.empty()) return r;
    const std::string& what = args[1];
    if (what == "close") {
      AdService::close();
    } else if (what == "ready") {
      AdService::setAvailability(AdAvailability::Ready);
    } else if (what == "unavailable") {
      AdService::setAvailability(AdAvailability::Unavailable);
    } else if (what == "fail") {
      AdService::setAvailability(AdAvailability::Fail);
    } else {
      // An unknown word leaves the ad service as it was.
      return CommandResult::fail("ads needs ready, unavailable, fail or close, not " + quoteArg(what));
    }
    CommandResult r;
    r.waitFrames = 1;  // a closed ad's completion runs in the next frame
    return r;
  });
  add("quit", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 0, "quit"); !r.error.empty()) return r;
    CommandResult r;
    // Ends the loop in run() without changing the status, so the program exits with 0 unless a
    // final screenshot fails.
    r.quit = true;
    return r;
  });
}

// Adding a name a second time replaces its handler.
void CommandTable::add(std::string name, CommandHandler handler) {
  handlers_[std::move(name)] = std::move(handler);
}

// The pointer leads into the table, so it must not be kept longer than the table lives.
const CommandHandler* CommandTable::find(std::string_view name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

// Reads nothing yet. The stream belongs to the caller and has to outlive the runner.
ScriptRunner::ScriptRunner(std::istream& in, std::string sourceName, const CommandTable& commands)
    : in_(in), source_(std::move(sourceName)), commands_(commands) {}

// While a wait is open this reads nothing and answers RunFrame at once. Otherwise it works through
// lines until one asks for time. Ended comes only after the last command's wait has run out, so
// that wait is played in full.
ScriptRunner::Step ScriptRunner::beforeFrame(ScriptContext& ctx) {
  // The tolerance matters for fractions: six frames of 1/60 s taken from `wait 0.1` may leave a
  // tiny rest above zero, which would otherwise cost a seventh frame.
  while (waitFrames_ <= 0 && waitSeconds_ <= kWaitEpsilon) {
    std::string text;
    if (!std::getline(in_, text)) return Step::Ended;
    // Blank and comment lines count too, so the number in a message matches the line in the file.
    ++line_;
    std::string error;
    const std::vector<std::string> words = splitCommandLine(text, error);
    if (!error.empty()) {
      failure_ = source_ + ":" + std::to_string(line_) + ": " + error;
      return Step::Failed;
    }
    if (words.empty()) continue;
    const CommandHandler* handler = commands_.find(words[0]);
    if (!handler) {
      failure_ = source_ + ":" + std::to_string(line_) + ": unknown command " + quoteArg(words[0]);
      return Step::Failed;
    }
    const CommandResult r = (*handler)(words, ctx);
    if (!r.error.empty()) {
      failure_ = source_ + ":" + std::to_string(line_) + ": " + r.error;
      return Step::Failed;
    }
    if (r.quit) return Step::Quit;
    // Replaced, not added to: the old waits are spent by now, and a small rest or overshoot is not
    // carried into the next one.
    waitFrames_ = r.waitFrames;
    waitSeconds_ = r.waitSeconds;
  }
  return Step::RunFrame;
}

// To be called once after each frame that beforeFrame allowed, with that frame's time. A result
// asking for both waits would have its frames counted first, then its seconds. The seconds may end
// below zero: `wait 0.05` at 0.02 a frame goes 0.03, 0.01, -0.01 and so lasts three frames.
void ScriptRunner::afterFrame(float unscaledDt) {
  if (waitFrames_ > 0) {
    --waitFrames_;
  } else if (waitSeconds_ > 0) {
    waitSeconds_ -= unscaledDt;
  }
}

// A bare form of the loop in run(), with a fixed frame time and no frame limit, signal flag or
// check for the game asking to quit. It returns Ended, Quit or Failed; after Failed the reason is
// in failure_.
ScriptRunner::Step ScriptRunner::runToEnd(ScriptContext& ctx, float frameTime) {
  Step step;
  while ((step = beforeFrame(ctx)) == Step::RunFrame) {
    ctx.session.frame(frameTime);
    afterFrame(frameTime);
  }
  return step;
}

}  // namespace mb::app
