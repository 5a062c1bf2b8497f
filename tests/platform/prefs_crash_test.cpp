// Kills a process that is busy writing preferences and checks that every write it reported
// as done is in the store afterwards, with its exact value, and that the store opens cleanly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/prefs_burst.h"
#include "support/temp_dir.h"

extern char** environ;

namespace mb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Safety bounds only, so a stuck child fails the test instead of stalling the suite.
constexpr auto kReadDeadline = std::chrono::seconds(60);
constexpr auto kReapDeadline = std::chrono::seconds(10);

// The burst tool running with its stdout on a pipe. Always killed and reaped on the way out.
class Burst {
 public:
  explicit Burst(const fs::path& dataDir) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2: " << std::strerror(errno);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec
    const std::string tool = std::string(MB_TEST_BIN_DIR) + "/prefs_burst";
    const std::string dir = dataDir.string();
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(dir.c_str()), nullptr};
    const int rc = posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      ADD_FAILURE() << "cannot start " << tool << ": " << std::strerror(rc);
    }
  }
  ~Burst() {
    kill();
    if (out_ >= 0) ::close(out_);
  }
  Burst(const Burst&) = delete;
  Burst& operator=(const Burst&) = delete;

  bool running() const { return pid_ > 0; }

  // Reads reported steps until `count` of them have arrived or the pipe closes.
  void readUntil(size_t count) {
    const auto deadline = Clock::now() + kReadDeadline;
    while (steps_.size() < count && readSome(deadline)) {
    }
    if (steps_.size() < count) ADD_FAILURE() << "the tool reported only " << steps_.size() << " steps";
  }

  // SIGKILL, then collect whatever the tool had already printed. Returns how it ended.
  int killAndDrain() {
    const int status = kill();
    const auto deadline = Clock::now() + kReadDeadline;
    while (readSome(deadline)) {
    }
    return status;
  }

  const std::vector<int>& steps() const { return steps_; }

 private:
  // False at end of file, on error or when the deadline passes.
  bool readSome(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (out_ < 0 || left <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return n < 0 && errno == EINTR;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] != '\n') {
        partial_.push_back(buf[i]);
        continue;
      }
      steps_.push_back(std::stoi(partial_));
      partial_.clear();
    }
    return true;
  }

  // Returns the wait status, or -1 when there was no child or it could not be reaped in time.
  int kill() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGKILL);
    const auto deadline = Clock::now() + kReapDeadline;
    int status = 0;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_ || (r < 0 && errno != EINTR)) break;
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "child " << pid_ << " did not die";
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    return status;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string partial_;
  std::vector<int> steps_;
};

void expectValue(const PrefStore& store, int i) {
  const auto got = store.raw(test::burstKey(i));
  ASSERT_TRUE(got.has_value()) << test::burstKey(i) << " was reported written but is missing";
  EXPECT_EQ(*got, test::burstValue(i)) << test::burstKey(i);
}

void killAfter(size_t steps) {
  SCOPED_TRACE("kill after " + std::to_string(steps) + " reported steps");
  test::TempDir dir("mb-crash");
  int status = -1;
  std::vector<int> reported;
  {
    Burst burst(dir.path());
    ASSERT_TRUE(burst.running());
    burst.readUntil(steps);  // zero: kill at once, likely before the store even exists
    status = burst.killAndDrain();
    reported = burst.steps();
  }
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the tool ended on its own, status " << status;
  for (size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<int>(i)) << "garbled output";

  LogCapture capture;
  auto store = PrefStore::open(dir.path());
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(capture.count(LogLevel::Error, ""), 0);
  EXPECT_EQ(capture.count(LogLevel::Warning, ""), 0);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();

  const int done = static_cast<int>(reported.size());
  for (int i = 0; i < done; ++i) expectValue(*store, i);
  // The tool may have finished the next step's writes without getting to print it, no more.
  if (store->hasKey(test::burstKey(done))) expectValue(*store, done);
  EXPECT_FALSE(store->hasKey(test::burstKey(done + 1)));
  if (done > 0) {
    const int counter = store->getInt(test::kBurstCounter, -1);
    EXPECT_TRUE(counter == done - 1 || counter == done) << "counter " << counter << " after " << done << " steps";
  }
}

TEST(PrefsCrash, EveryReportedWriteSurvivesSigkill) {
  for (size_t steps : {0u, 1u, 2u, 7u, 40u, 300u}) killAfter(steps);
}

TEST(PrefsCrash, EveryReportedWriteSurvivesSigkillAtSeededMoments) {
  const unsigned seed = 0x5eed2024;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> moment(1, 500);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    killAfter(moment(rng));
  }
}

}  // namespace
}  // namespace mb
