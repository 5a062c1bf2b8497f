// openUrl: the desktop's opener started with an argument vector (never a shell), in a
// grandchild so that no zombie is left behind and the game never waits for the browser.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/log.h"
#include "platform/network.h"

namespace mb {

namespace {

std::mutex openerMutex;
std::string& opener() {
  static std::string program = "xdg-open";
  return program;
}

bool hasWebScheme(std::string_view url) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

}  // namespace

void setUrlOpener(std::string program) {
  std::lock_guard lock(openerMutex);
  opener() = std::move(program);
}

bool openUrl(std::string_view url) {
  if (!hasWebScheme(url)) {
    log::errorf("Not opening '{}': only http:// and https:// addresses open in the browser", url);
    return false;
  }
  for (unsigned char ch : url) {
    if (ch <= 0x20 || ch == 0x7f) {
      log::errorf("Not opening '{}': a web address holds no spaces or control characters", url);
      return false;
    }
  }
  std::string program;
  {
    std::lock_guard lock(openerMutex);
    program = opener();
  }
  std::string address(url);
  // Everything the child needs is ready before fork: it only calls async-signal-safe
  // functions. The pipe closes on a successful exec and carries errno when it fails.
  std::vector<char*> argv{program.data(), address.data(), nullptr};
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    log::errorf("Cannot open {}: no pipe to the opener", url);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    log::errorf("Cannot open {}: fork failed", url);
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      close(report[0]);
      execvp(argv[0], argv.data());
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    close(report[1]);
    int err = 0;
    const bool started = grandchild > 0 && read(report[0], &err, sizeof err) == 0;
    _exit(started ? 0 : 1);
  }
  close(report[0]);
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log::errorf("Cannot open {}: the browser opener '{}' could not be started", url, program);
    return false;
  }
  log::infof("Opened {} in the browser", url);
  return true;
}

}  // namespace mb
