#pragma once
// The engine's log: one line per message, to the console and to log.txt in the
// data folder. Tests attach a LogCapture to read back what was written.
#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

namespace log {

void write(LogLevel level, std::string_view message);

// Also writes every line to `file` (replacing any earlier log file); an empty path stops it.
void setFile(const std::filesystem::path& file);
// Lines below this level go nowhere (captures included). Default: Info, Debug with MB_LOG_DEBUG=1.
void setLevel(LogLevel level);
LogLevel level();
// Console output can be muted (headless tests); the file and captures still get the lines.
void setConsole(bool enabled);

inline void debug(std::string_view m) { write(LogLevel::Debug, m); }
inline void info(std::string_view m) { write(LogLevel::Info, m); }
inline void warn(std::string_view m) { write(LogLevel::Warning, m); }
inline void error(std::string_view m) { write(LogLevel::Error, m); }

template <typename... A> void debugf(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void infof(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void warnf(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void errorf(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace log

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // Number of lines whose text contains `needle` (at `level`, or any level).
  int count(std::string_view needle) const;
  int count(LogLevel level, std::string_view needle) const;
  bool contains(std::string_view needle) const { return count(needle) > 0; }
  void clear();

 private:
  friend void log::write(LogLevel, std::string_view);
  void add(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace mb
