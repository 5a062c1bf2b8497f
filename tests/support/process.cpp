/*
 * Starts programs for the tests through fork and execve, with pipes as their standard streams.
 * runProcess feeds the input and gathers both outputs in one poll loop until they end or the
 * deadline passes, then reaps the child. ChildProcess keeps its child alive between calls:
 * readLines and wait pull output through readSome, while kill and wait collect the exit status
 * through reap. Descriptors and the pid turn to -1 once closed or reaped, so the destructor may
 * follow either of them.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace mb::test {

// argv needs at least the program's path, which execve takes as it stands without searching PATH.
// A status of -1 means no child was started; 127 is what the child returns when chdir or execve
// fails.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessResult result;
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return result;

  // Build the environment before forking: only async-signal-safe calls in the child.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [k, v] : options.env) {
    if (v)
      env[k] = *v;
    else
      env.erase(k);
  }
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvCopy = argv;
  for (auto& a : argvCopy) args.push_back(a.data());
  args.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(127);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  // While the parent held a write end of the output pipes, the reads below would never report
  // their end.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);

  // A child that exits without reading its input then costs a failed write, not the death of the
  // test process.
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  int inFd = inPipe[1];
  if (options.input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // A blocking write could deadlock: the parent stuck on a full input pipe, the child on a full
    // output pipe that nobody reads.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  bool outOpen = true, errOpen = true;
  char buf[4096];
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
    if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    poll(fds, static_cast<nfds_t>(n), 200);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        const ssize_t w = write(inFd, options.input.data() + written, options.input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 || written == options.input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      const ssize_t r = read(fds[i].fd, buf, sizeof buf);
      if (r <= 0) {
        if (fds[i].fd == outPipe[0]) outOpen = false;
        else errOpen = false;
        continue;
      }
      (fds[i].fd == outPipe[0] ? result.out : result.err).append(buf, static_cast<size_t>(r));
    }
  }
  if (inFd >= 0) close(inFd);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline reports 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  int inPipe[2], outPipe[2];
  // Close-on-exec keeps stray copies of the write ends out of children, where they would hold back
  // the end of input.
  if (pipe2(inPipe, O_CLOEXEC) != 0) return;
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return;
  }
  std::vector<std::string> argvCopy = argv;
  std::vector<char*> args;
  for (auto& a : argvCopy) args.push_back(a.data());
  args.push_back(nullptr);
  // Set before the fork: an ignored signal stays ignored across execve, so the child too gets a
  // write error when its reader has gone.
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(inPipe[0], 0);  // dup2 clears close-on-exec
    dup2(outPipe[1], 1);
    execve(args[0], args.data(), environ);
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
  pid_ = pid > 0 ? pid : -1;
}

ChildProcess::~ChildProcess() {
  kill();
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

// True means call again: bytes came or a signal interrupted. Timeout, error and end of output give
// false. Reading "ab\ncd" adds the line ab and leaves cd in partial_ for the next read.
bool ChildProcess::readSome(int deadlineSeconds) {
  if (out_ < 0) return false;
  pollfd p{out_, POLLIN, 0};
  const int ready = poll(&p, 1, deadlineSeconds * 1000);
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char buf[4096];
  const ssize_t n = read(out_, buf, sizeof buf);
  if (n < 0) return errno == EINTR;
  if (n == 0) {
    close(out_);
    out_ = -1;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (buf[i] == '\n') {
      lines_.push_back(std::move(partial_));
      partial_.clear();
    } else {
      partial_.push_back(buf[i]);
    }
  }
  return true;
}

// The count is a total since the start: with five lines already read, readLines(5) returns at
// once.
bool ChildProcess::readLines(size_t count, int deadlineSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  while (lines_.size() < count) {
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) break;
  }
  return lines_.size() >= count;
}

void ChildProcess::write(const std::string& text) {
  size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    const ssize_t w = ::write(in_, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
}

// Gives -1 for a child still running as well as for a failed waitpid, so callers look at pid_,
// which is cleared once the child is gone and can't then hit a reused pid.
int ChildProcess::reap(bool block) {
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) return -1;  // still running
    pid_ = -1;
    if (r < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

int ChildProcess::kill() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGKILL);
  const int status = reap(true);
  // The pipe keeps what was written before the child died; a last line without a newline stays in
  // partial_.
  while (readSome(10)) {
  }
  return status;
}

// Closing the input first lets a child that reads to the end finish, as prefs_groups hold does.
// Output is read before reaping, since a child blocked on a full pipe would never exit.
int ChildProcess::wait(int deadlineSeconds) {
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  while (readSome(deadlineSeconds)) {
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  while (pid_ > 0) {
    const int status = reap(false);
    if (pid_ <= 0) return status;
    if (std::chrono::steady_clock::now() > deadline) return kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

}  // namespace mb::test
