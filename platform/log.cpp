/*
 * Sends each log message that passes the level to the registered captures, the console and an
 * optional file. One process-wide LogState holds the level, the sinks and the capture list, and
 * its mutex is held for the whole of a write, so lines reach all outputs in the same order.
 * LogCapture objects register themselves for their lifetime and guard their stored lines with a
 * mutex of their own.
 */
#include "platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mb {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {

spdlog::level::level_enum toSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

LogLevel initialLevel() {
  const char* env = std::getenv("MB_LOG_DEBUG");
  // Only the exact value "1" turns debug on; unset or anything else starts at info.
  return env && std::strcmp(env, "1") == 0 ? LogLevel::Debug : LogLevel::Info;
}

struct LogState {
  std::mutex mutex;
  LogLevel level = initialLevel();
  bool console = true;
  std::shared_ptr<spdlog::logger> consoleLogger;
  std::shared_ptr<spdlog::logger> fileLogger;
  std::vector<LogCapture*> captures;

  LogState() {
    // Console lines go to stderr so that stdout stays clean for the runner's JSON output.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    consoleLogger = std::make_shared<spdlog::logger>("console", sink);
    consoleLogger->set_pattern("%^[%l]%$ %v");
    // Lets everything through, because write() has already filtered by LogState::level.
    consoleLogger->set_level(spdlog::level::trace);
  }
};

LogState& state() {
  static LogState* s = new LogState();  // never destroyed: logging may happen during static teardown
  return *s;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view message) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Applies to captures as well: a line below the level is not captured. Relies on LogLevel values
  // rising with severity.
  if (level < s.level) return;
  // Locks are taken in the order state, then capture. Code holding a capture's mutex must not log,
  // or the two could deadlock.
  for (LogCapture* c : s.captures) c->add(level, message);
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  if (s.console) s.consoleLogger->log(toSpd(level), "{}", message);
  if (s.fileLogger) s.fileLogger->log(toSpd(level), "{}", message);
}

void setFile(const std::filesystem::path& file) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is let go first, so an empty path turns file logging off, and so does a failure
  // to open the new one.
  s.fileLogger.reset();
  if (file.empty()) return;
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), /*truncate=*/true);
    s.fileLogger = std::make_shared<spdlog::logger>("file", sink);
    s.fileLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.fileLogger->set_level(spdlog::level::trace);
    // Flushing at the lowest level writes out each line at once, so the last ones survive a crash.
    s.fileLogger->flush_on(spdlog::level::trace);
  } catch (const spdlog::spdlog_ex& e) {
    // Uses the console logger directly, since write() would lock the mutex already held here.
    if (s.console) s.consoleLogger->warn("Cannot write the log file {}: {}", file.string(), e.what());
  }
}

void setLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().level = level;
}

LogLevel level() {
  std::lock_guard lock(state().mutex);
  return state().level;
}

void setConsole(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().console = enabled;
}

}  // namespace log

LogCapture::LogCapture() {
  std::lock_guard lock(state().mutex);
  state().captures.push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a write in progress, so once the entry is erased no writer can still reach this
  // object.
  std::lock_guard lock(state().mutex);
  auto& v = state().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, which the caller can read while other threads go on logging.
  return lines_;
}

int LogCapture::count(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    // Counts matching lines, not occurrences: "aa" counts once for "a". An empty needle matches
    // each line.
    return l.text.find(needle) != std::string::npos;
  }));
}

int LogCapture::count(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(needle) != std::string::npos;
  }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace mb
