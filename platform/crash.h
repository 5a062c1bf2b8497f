#pragma once
// The crash reporter as the loading screen starts it. This layer remembers the
// application identifier and that the handler was asked for; writing reports on a fatal
// signal arrives with the reporter itself.
#include <string>
#include <string_view>

namespace mb {

class CrashReporter {
 public:
  static void Init(std::string_view appId);
  static void EnableExceptionHandler();
  static bool initialised();
  static bool handlerEnabled();
  static const std::string& appId();
  static void resetForTests();
};

}  // namespace mb
