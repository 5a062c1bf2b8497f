#pragma once
// HTTP GET off the main thread, answers delivered on it; opening a page in the browser.
//
//   Http::get(settings.countryLookupUrl, [](const HttpResponse& r) { ... }, this);
//
// Requests run concurrently on one worker thread. Answers wait in a queue that
// Http::deliver() drains; Http::install(engine) makes every frame's Input phase drain it.
#include <functional>
#include <string>
#include <string_view>

namespace mb {

class Engine;
class Object;

struct HttpResponse {
  bool isNetworkError = false;  // no answer: refused, unresolved, timed out, TLS refused
  bool isHttpError = false;     // an answer with a status of 400 or more
  long status = 0;              // 0 with no answer
  std::string error;            // empty on success
  std::string body;             // the answer's text, whatever its status
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Starts a GET. Only http and https addresses are fetched (others answer a network
  // error); TLS certificates are always verified. With an `owner`, the callback is dropped
  // when the owner has been destroyed by the time the answer arrives.
  static void get(std::string url, Callback callback, const Object* owner = nullptr);

  // Whole transfer limit, seconds (the httpTimeoutSeconds setting); applies to later requests.
  static void setTimeout(double seconds);
  static double timeout();

  // Runs the callbacks of the answers that arrived; call on the main thread.
  static void deliver();
  // Adds deliver() to the engine's Input phase.
  static void install(Engine& engine);
  // Requests sent and not yet delivered.
  static size_t pending();
  // Stops the worker: transfers in flight are abandoned and their callbacks never run.
  // A later get() starts a new worker.
  static void shutdown();
};

// Opens an http or https address in the user's browser (xdg-open, started without a
// shell). Anything else is refused with one log line. True when the opener was started.
bool openUrl(std::string_view url);
// The program openUrl starts (default "xdg-open"), searched on PATH; for tests.
void setUrlOpener(std::string program);

}  // namespace mb
