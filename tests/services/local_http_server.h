#pragma once
// A cpp-httplib server on 127.0.0.1 for the network tests: the test registers its routes, and a
// route may hold its answer until the test releases it (or 5 s pass).
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace mb::test {

class LocalHttpServer {
 public:
  using Routes = std::function<void(httplib::Server&, LocalHttpServer&)>;

  explicit LocalHttpServer(const Routes& routes) {
    routes(server_, *this);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~LocalHttpServer() {
    release();
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // From a route's handler: returns once the test releases the server, or after 5 s.
  void holdUntilReleased() {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  // Counts a request (routes call it; the test reads it).
  void counted() { ++requests_; }
  int requests() const { return requests_; }

  bool running() const { return server_.is_running(); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::atomic<int> requests_{0};
};

// A local port bound but never listening: connections to it are refused at once.
class RefusingPort {
 public:
  RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  }
  ~RefusingPort() {
    if (fd_ >= 0) close(fd_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  // Empty when no port could be bound.
  const std::string& url() const { return url_; }

 private:
  int fd_;
  std::string url_;
};

}  // namespace mb::test
