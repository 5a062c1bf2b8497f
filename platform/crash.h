#pragma once
// The crash reporter. Once enabled, a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL,
// SIGBUS) or an uncaught exception writes crash-YYYYMMDD-HHMMSS.txt into the report
// folder (the data folder): application id, time, cause and a symbolised stack trace;
// the process then dies as it would have. The next start's reportWaiting() notices it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

class CrashReporter {
 public:
  // `reportDir` empty: the running engine's data folder (none: reports go to standard
  // error only, logged).
  static void Init(std::string_view appId, const std::filesystem::path& reportDir = {});
  // Installs the signal and terminate handlers (after Init).
  static void EnableExceptionHandler();

  static bool initialised();
  static bool handlerEnabled();
  static const std::string& appId();
  static const std::filesystem::path& reportDir();

  // Logs one line when crash reports wait in `dataDir` and returns the newest.
  static std::optional<std::filesystem::path> reportWaiting(const std::filesystem::path& dataDir);

  // Forgets the settings; handlers once installed stay (and write to standard error only).
  static void resetForTests();
};

}  // namespace mb
