// The crash reporter on backward-cpp: it walks and symbolises the stack (with libdw for
// source lines). Writing from a signal handler is best effort: the process is dying
// anyway, and a report that is mostly there beats none.
#include <backward.hpp>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/crash.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace mb {

namespace {

struct CrashState {
  std::string appId;
  std::filesystem::path dir;
  bool initialised = false;
  bool handler = false;
};
CrashState& state() {
  static CrashState s;
  return s;
}

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
std::atomic<bool> writing{false};  // the first fatal event writes; a second one just dies
std::terminate_handler previousTerminate = nullptr;

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGABRT:
      return "SIGABRT (abort)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGBUS:
      return "SIGBUS (bus error)";
  }
  return "unknown signal";
}

// Opens a new report file in the folder (crash-YYYYMMDD-HHMMSS[-N].txt), or null.
FILE* openReport(std::string& path) {
  const CrashState& s = state();
  if (s.dir.empty()) return nullptr;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int n = 0; n < 100; ++n) {
    path = (s.dir / (std::string("crash-") + stamp + (n ? "-" + std::to_string(n) : "") + ".txt")).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fdopen(fd, "w");
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

void writeReport(const std::string& cause, backward::StackTrace& trace) {
  std::string path;
  FILE* out = openReport(path);
  FILE* sinks[2] = {out, stderr};
  const std::time_t now = std::time(nullptr);
  char when[64];
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
  backward::Printer printer;
  printer.snippet = false;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  for (FILE* f : sinks) {
    if (!f) continue;
    std::fprintf(f, "Merge Bastion crash report\napp: %s\nversion: %s\ntime: %s\ncause: %s\n\n",
                 state().appId.c_str(), MB_VERSION, when, cause.c_str());
    printer.print(trace, f);
    std::fflush(f);
  }
  if (out) {
    std::fclose(out);
    std::fprintf(stderr, "Crash report written to %s\n", path.c_str());
  }
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
  if (!writing.exchange(true)) {
    backward::StackTrace trace;
    trace.load_from(info ? info->si_addr : nullptr, 64, context, info ? info->si_addr : nullptr);
    writeReport(signalName(sig), trace);
  }
  // Die as before: the default action, raised again when this handler returns.
  signal(sig, SIG_DFL);
  if (sig == SIGABRT || (info && info->si_code <= 0)) raise(sig);  // sent, not a fault: send again
}

void onTerminate() {
  std::string cause = "uncaught exception";
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      backward::details::demangler names;
      cause += ": " + names.demangle(typeid(ex).name()) + ": " + ex.what();
    } catch (...) {
      cause += " of an unknown type";
    }
  } else {
    cause = "std::terminate called with no exception";
  }
  if (!writing.exchange(true)) {
    backward::StackTrace trace;
    trace.load_here(64);
    trace.skip_n_firsts(3);  // the unwinder and this handler
    writeReport(cause, trace);
  }
  signal(SIGABRT, SIG_DFL);  // the abort below is this report's, not a second crash
  std::abort();
}

void installHandlers() {
  // Room to run on when the stack itself overflowed; reading the debug information for
  // source lines takes megabytes of stack.
  static std::vector<char> altStack(8u << 20);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = onFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  previousTerminate = std::set_terminate(onTerminate);
}

}  // namespace

void CrashReporter::Init(std::string_view appId, const std::filesystem::path& reportDir) {
  if (appId.empty()) log::error("Crash reporter: no application identifier set; reports will carry none");
  CrashState& s = state();
  s.appId = appId;
  s.dir = reportDir;
  if (s.dir.empty() && Engine::exists()) s.dir = Engine::get().files().dataDir();
  if (s.dir.empty()) log::warn("Crash reporter: no data folder; reports go to standard error only");
  s.initialised = true;
  log::debugf("Crash reporter initialised for '{}', reports in {}", appId, s.dir.string());
}

void CrashReporter::EnableExceptionHandler() {
  CrashState& s = state();
  if (!s.initialised) {
    log::error("Crash reporter: the exception handler was asked for before Init");
    return;
  }
  static std::once_flag once;
  std::call_once(once, installHandlers);
  s.handler = true;
}

bool CrashReporter::initialised() { return state().initialised; }
bool CrashReporter::handlerEnabled() { return state().handler; }
const std::string& CrashReporter::appId() { return state().appId; }
const std::filesystem::path& CrashReporter::reportDir() { return state().dir; }

std::optional<std::filesystem::path> CrashReporter::reportWaiting(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::vector<std::filesystem::path> reports;
  for (auto it = std::filesystem::directory_iterator(dataDir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("crash-") && name.ends_with(".txt") && it->is_regular_file(ec))
      reports.push_back(it->path());
  }
  if (reports.empty()) return std::nullopt;
  std::sort(reports.begin(), reports.end());  // the names sort by time
  if (reports.size() == 1)
    log::warnf("A crash report from the last run is waiting: {}", reports.back().string());
  else
    log::warnf("{} crash reports are waiting; the newest is {}", reports.size(), reports.back().string());
  return reports.back();
}

void CrashReporter::resetForTests() {
  CrashState& s = state();
  s = {};
}

}  // namespace mb
