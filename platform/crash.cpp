/*
 * Keeps the crash reporter's application id and two flags in one function-local state. Init comes
 * first: asking for the handler earlier logs an error and changes nothing.
 */
#include "platform/crash.h"

#include "platform/log.h"

namespace mb {

namespace {
struct CrashState {
  std::string appId;
  bool initialised = false;
  bool handler = false;
};
CrashState& state() {
  static CrashState s;
  return s;
}
}  // namespace

void CrashReporter::Init(std::string_view appId) {
  // An empty id is logged but still accepted, so the reporter counts as initialised.
  if (appId.empty()) {
    log::error("Crash reporter: no application identifier set; reports will carry none");
  }
  state().appId = appId;
  state().initialised = true;
  log::debugf("Crash reporter initialised for '{}'", appId);
}

void CrashReporter::EnableExceptionHandler() {
  if (!state().initialised) {
    log::error("Crash reporter: the exception handler was asked for before Init");
    return;
  }
  state().handler = true;
}

bool CrashReporter::initialised() { return state().initialised; }
bool CrashReporter::handlerEnabled() { return state().handler; }
const std::string& CrashReporter::appId() { return state().appId; }
void CrashReporter::resetForTests() { state() = {}; }

}  // namespace mb
