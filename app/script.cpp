#include "app/script.h"

#include <charconv>
#include <cmath>

#include "app/session.h"
#include "platform/storage.h"

namespace mb::app {

namespace {

bool parseSeconds(std::string_view text, double& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

CommandResult expectArgs(const std::vector<std::string>& args, size_t n, const char* usage) {
  if (args.size() != n + 1) return CommandResult::fail(std::string("usage: ") + usage);
  return {};
}

// Allowed frame-time error when comparing waited seconds (1/60 s does not add up exactly).
constexpr double kWaitEpsilon = 1e-6;

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#' && words.empty()) break;
    std::string word;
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

CommandTable::CommandTable() {
  add("wait", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 1, "wait SECONDS"); !r.error.empty()) return r;
    double s = 0;
    if (!parseSeconds(args[1], s) || s < 0)
      return CommandResult::fail("wait needs a number of seconds of at least 0, not '" + args[1] + "'");
    CommandResult r;
    r.waitSeconds = s;
    return r;
  });
  add("frames", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 1, "frames N"); !r.error.empty()) return r;
    int64_t n = 0;
    const std::string& t = args[1];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 0)
      return CommandResult::fail("frames needs a whole number of at least 0, not '" + t + "'");
    CommandResult r;
    r.waitFrames = n;
    return r;
  });
  add("clock", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "clock +SECONDS | clock -SECONDS"); !r.error.empty()) return r;
    const std::string& t = args[1];
    double s = 0;
    if (t.size() < 2 || (t[0] != '+' && t[0] != '-') || !parseSeconds(std::string_view(t).substr(1), s))
      return CommandResult::fail("clock needs a signed number of seconds like +3600 or -60, not '" + t + "'");
    ctx.session.engine().clock().advance(t[0] == '-' ? -s : s);
    return CommandResult{};
  });
  add("key", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "key NAME"); !r.error.empty()) return r;
    ctx.session.engine().input().keyTapped(args[1]);
    CommandResult r;
    r.waitFrames = 1;  // the press is seen during the next frame
    return r;
  });
  add("state", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 0, "state"); !r.error.empty()) return r;
    ctx.out << ctx.session.state().dump() << '\n' << std::flush;
    return CommandResult{};
  });
  add("prefs", [](const auto& args, ScriptContext& ctx) {
    if (auto r = expectArgs(args, 1, "prefs KEY"); !r.error.empty()) return r;
    nlohmann::json value = nullptr;
    if (auto raw = ctx.session.engine().prefs().raw(args[1]))
      std::visit([&](const auto& v) { value = v; }, *raw);
    ctx.out << value.dump() << '\n' << std::flush;
    return CommandResult{};
  });
  add("quit", [](const auto& args, ScriptContext&) {
    if (auto r = expectArgs(args, 0, "quit"); !r.error.empty()) return r;
    CommandResult r;
    r.quit = true;
    return r;
  });
}

void CommandTable::add(std::string name, CommandHandler handler) {
  handlers_[std::move(name)] = std::move(handler);
}

const CommandHandler* CommandTable::find(std::string_view name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

ScriptRunner::ScriptRunner(std::istream& in, std::string sourceName, const CommandTable& commands)
    : in_(in), source_(std::move(sourceName)), commands_(commands) {}

ScriptRunner::Step ScriptRunner::beforeFrame(ScriptContext& ctx) {
  while (waitFrames_ <= 0 && waitSeconds_ <= kWaitEpsilon) {
    std::string text;
    if (!std::getline(in_, text)) return Step::Ended;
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
      failure_ = source_ + ":" + std::to_string(line_) + ": unknown command '" + words[0] + "'";
      return Step::Failed;
    }
    const CommandResult r = (*handler)(words, ctx);
    if (!r.error.empty()) {
      failure_ = source_ + ":" + std::to_string(line_) + ": " + r.error;
      return Step::Failed;
    }
    if (r.quit) return Step::Quit;
    waitFrames_ = r.waitFrames;
    waitSeconds_ = r.waitSeconds;
  }
  return Step::RunFrame;
}

void ScriptRunner::afterFrame(float unscaledDt) {
  if (waitFrames_ > 0) {
    --waitFrames_;
  } else if (waitSeconds_ > 0) {
    waitSeconds_ -= unscaledDt;
  }
}

}  // namespace mb::app
