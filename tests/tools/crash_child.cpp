// Crashes on purpose with the crash reporter enabled, for the crash report tests.
//   crash_child segv|abort|throw REPORT_DIR APP_ID
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/crash.h"

namespace {

[[gnu::noinline]] void crashOnPurpose(const std::string& how) {
  if (how == "segv") {
    // Not null (that is a sanitizer report, not a fault): an unmapped low page.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
  } else if (how == "abort") {
    std::abort();
  } else if (how == "throw") {
    throw std::runtime_error("the tower fell over");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crash_child segv|abort|throw REPORT_DIR APP_ID\n");
    return 2;
  }
  mb::CrashReporter::Init(argv[3], argv[2]);
  mb::CrashReporter::EnableExceptionHandler();
  crashOnPurpose(argv[1]);
  return 0;  // an unknown way to crash: no crash
}
