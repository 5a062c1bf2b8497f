// Http on libcurl's multi interface: one worker thread drives every transfer.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/object.h"

namespace mb {

namespace {

constexpr size_t kMaxBodyBytes = 16u << 20;  // a larger answer is cut off as an error

struct Request {
  std::string url;
  Http::Callback callback;
  std::shared_ptr<const Lifeline> owner;  // null: no owner to outlive
  // Tells a request made without an owner from one whose owner is gone; deliver drops only the
  // latter.
  bool owned = false;
  long timeoutMs = 10000;
};

// Lives on the heap because curl keeps raw pointers to it and its buffers; moving the unique_ptr
// inside active_ leaves the address unchanged.
struct Transfer {
  Request request;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Answer {
  Request request;
  HttpResponse response;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the stored body never passes the limit.
  if (t->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// A request moves from submit through incoming_ to the worker thread, which keeps it in active_
// until it is done and then posts to answers_ for takeAnswers. Only the two queues are shared
// under the mutex.
class Worker {
 public:
  Worker() {
    multi_ = curl_multi_init();
    // Started last, since run uses multi_ at once.
    thread_ = std::thread([this] { run(); });
  }
  ~Worker() {
    stop_ = true;
    curl_multi_wakeup(multi_);
    // After the join no other thread touches active_, so unfinished transfers can be freed here.
    // Their callbacks are not called.
    thread_.join();
    for (auto& t : active_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(multi_);
  }

  void submit(Request r) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(r));
    }
    // Ends the worker's poll early; otherwise a new request could wait up to a second. A wake-up
    // sent while the worker is not polling ends its next poll, so it isn't lost.
    curl_multi_wakeup(multi_);
  }

  std::vector<Answer> takeAnswers() {
    std::lock_guard lock(mutex_);
    std::vector<Answer> out;
    out.swap(answers_);
    return out;
  }

 private:
  void run() {
    while (!stop_) {
      startIncoming();
      int running = 0;
      curl_multi_perform(multi_, &running);
      finishDone();
      if (stop_) break;
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void startIncoming() {
    std::deque<Request> batch;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short, so submit does not wait while transfers are set up.
      batch.swap(incoming_);
    }
    for (Request& r : batch) {
      auto t = std::make_unique<Transfer>();
      t->request = std::move(r);
      t->easy = curl_easy_init();
      // The failure is posted as an ordinary answer, so the callback still hears of it and the
      // pending count still falls.
      if (!t->easy) {
        HttpResponse fail;
        fail.isNetworkError = true;
        fail.error = "the HTTP library could not start a transfer";
        post({std::move(t->request), std::move(fail)});
        continue;
      }
      CURL* e = t->easy;
      curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // threads: no SIGALRM for name look-ups
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(e, CURLOPT_USERAGENT, "merge-bastion/" MB_VERSION);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      curl_multi_add_handle(multi_, e);
      active_.push_back(std::move(t));
    }
  }

  void finishDone() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Copied out now, because the message is no longer valid once its handle is removed from the
      // multi handle.
      const CURLcode code = msg->data.result;
      HttpResponse r;
      curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &r.status);
      // A failed transfer reports status 0 and no body, even if part of an answer arrived. A
      // status of 400 or more is a completed transfer, so its body is kept beside the error.
      if (code != CURLE_OK) {
        r.isNetworkError = true;
        r.status = 0;
        r.error = raw->tooLarge ? "the answer is larger than 16 MB"
                                : (raw->errorBuffer[0] ? raw->errorBuffer : curl_easy_strerror(code));
      } else if (r.status >= 400) {
        r.isHttpError = true;
        r.error = "HTTP " + std::to_string(r.status);
        r.body = std::move(raw->body);
      } else {
        r.body = std::move(raw->body);
      }
      curl_multi_remove_handle(multi_, raw->easy);
      curl_easy_cleanup(raw->easy);
      for (auto it = active_.begin(); it != active_.end(); ++it) {
        if (it->get() == raw) {
          // The request is moved out before erase frees its Transfer, and `raw` must not be used
          // afterwards.
          post({std::move((*it)->request), std::move(r)});
          active_.erase(it);
          break;
        }
      }
    }
  }

  void post(Answer a) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(a));
  }

  CURLM* multi_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<Request> incoming_;                   // guarded by mutex_
  std::vector<Answer> answers_;                    // guarded by mutex_
  std::vector<std::unique_ptr<Transfer>> active_;  // the worker's own
  std::thread thread_;
};

struct Client {
  // Initialised here, so the TLS library's exit handlers run after this client's destructor.
  Client() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  std::mutex mutex;  // guards worker
  std::unique_ptr<Worker> worker;
  std::atomic<double> timeoutSeconds{10.0};
  size_t pending = 0;  // main thread only
};

Client& client() {
  static Client c;  // its destructor joins the worker at exit
  return c;
}

}  // namespace

void Http::get(std::string url, Callback callback, const Object* owner) {
  Client& c = client();
  Request r;
  r.url = std::move(url);
  r.callback = std::move(callback);
  if (owner) {
    r.owner = owner->lifeline();
    r.owned = true;
  }
  // Read per request, so a later setTimeout leaves requests already submitted alone. 10 seconds
  // become 10000 ms.
  r.timeoutMs = static_cast<long>(c.timeoutSeconds.load() * 1000.0);
  std::lock_guard lock(c.mutex);
  // The worker thread starts with the first request, and again with the first one after shutdown.
  if (!c.worker) c.worker = std::make_unique<Worker>();
  ++c.pending;
  c.worker->submit(std::move(r));
}

void Http::setTimeout(double seconds) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(seconds > 0) || seconds > 600) {
    log::errorf("HTTP timeout {} s is out of range (above 0, at most 600); keeping {} s", seconds, timeout());
    return;
  }
  client().timeoutSeconds = seconds;
}

double Http::timeout() { return client().timeoutSeconds; }

void Http::deliver() {
  Client& c = client();
  std::vector<Answer> answers;
  {
    std::lock_guard lock(c.mutex);
    if (!c.worker) return;
    // Answers are taken under the lock but callbacks run after it is released: a callback may call
    // Http::get, which locks the same mutex.
    answers = c.worker->takeAnswers();
  }
  for (Answer& a : answers) {
    // Counted down before the owner check, so answers dropped for a dead owner also leave the
    // pending count.
    --c.pending;
    if (a.request.owned && !(a.request.owner && a.request.owner->alive)) continue;
    if (a.request.callback) a.request.callback(a.response);
  }
}

void Http::install(Engine& engine) {
  engine.addPhase(FramePhase::Input, [] { Http::deliver(); });
}

size_t Http::pending() { return client().pending; }

void Http::shutdown() {
  Client& c = client();
  std::unique_ptr<Worker> old;
  {
    std::lock_guard lock(c.mutex);
    old = std::move(c.worker);
    c.pending = 0;
  }
  // Joining can take a while, and another caller needing the mutex should not wait for it.
  old.reset();  // joins outside the lock
}

}  // namespace mb
