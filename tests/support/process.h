#pragma once
// Runs a program to completion and collects its exit status and output; or keeps one running
// beside the test, talking to it through its standard input and output.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mb::test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::string input;                                      // fed to standard input
  std::map<std::string, std::optional<std::string>> env;  // nullopt removes a variable
  int timeoutSeconds = 120;                               // killed past this
  std::string workingDir;                                 // empty: the test's own
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A program running beside the test, its standard input and output on pipes (standard error is
// the test's). Killed and reaped on the way out.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // Reads until `count` lines have arrived in all; false when the output ends first or the
  // safety deadline (a stuck child, not a timing) passes.
  bool readLines(size_t count, int deadlineSeconds = 120);
  const std::vector<std::string>& lines() const { return lines_; }
  void write(const std::string& text);
  // SIGKILL, then whatever it had printed. Returns the exit status as ProcessResult does.
  int kill();
  // Closes its input and waits for it to end (killed past the deadline). The exit status.
  int wait(int deadlineSeconds = 120);

 private:
  bool readSome(int deadlineSeconds);
  int reap(bool block);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
};

}  // namespace mb::test
