// Http against a local cpp-httplib server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "local_http_server.h"
#include "platform/json.h"
#include "platform/network.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;

// Answers /ok, /missing, /broken, /html; /hold answers only once released (or after 5 s).
class LocalServer : public mb::test::LocalHttpServer {
 public:
  // The base registers the routes before it binds the port, so no request can arrive ahead of
  // them.
  LocalServer() : LocalHttpServer(Routes) {}

 private:
  static void Routes(httplib::Server& server, LocalHttpServer& self) {
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"country":"NZ"})", "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server fell over", "text/plain");
    });
    server.Get("/html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>captive portal</body></html>", "text/html");
    });
    server.Get("/hold", [&self](const httplib::Request&, httplib::Response& res) {
      // The content is set after the wait, so the client has no answer at all until the release.
      self.holdUntilReleased();
      res.set_content("held", "text/plain");
    });
  }
};

// Installs Http on the fixture's engine and talks to a real server. Answers are delivered while
// frames run, so a test has to keep running frames to receive one.
class HttpTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    mb::Http::install(engine);
  }
  void TearDown() override {
    // The order matters: releasing first lets a held handler finish, and the shutdown then ends
    // the transfers while the server member is still alive.
    server.release();
    mb::Http::shutdown();
    mb::Http::setTimeout(10.0);
  }

  // Runs frames until `done` holds or 10 s of wall time pass; the frame count it took.
  int framesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int n = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      frames(1);
      ++n;
      std::this_thread::sleep_for(1ms);
    }
    return n;
  }

  std::optional<mb::HttpResponse> fetch(const std::string& url) {
    std::optional<mb::HttpResponse> got;
    // The callback runs inside framesUntil on this same thread, so a plain local can take the
    // result without a lock. An empty optional means no answer came in time.
    mb::Http::get(url, [&](const mb::HttpResponse& r) { got = r; });
    framesUntil([&] { return got.has_value(); });
    return got;
  }

  LocalServer server;
};

TEST_F(HttpTest, StatusesSetTheRightFlagsAndKeepTheBody) {
  struct Case {
    std::string path;
    long status;
    bool httpError;
    std::string body;
  };
  // A 404 or 500 is still an answer: the body is kept and only isHttpError is set. isNetworkError
  // is for requests that got no answer at all.
  const Case cases[] = {
      {"/ok", 200, false, R"({"country":"NZ"})"},
      {"/missing", 404, true, "no such page"},
      {"/broken", 500, true, "server fell over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto r = fetch(server.url(c.path));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isNetworkError);
    EXPECT_EQ(r->isHttpError, c.httpError);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->body, c.body);
    EXPECT_EQ(r->error.empty(), !c.httpError) << r->error;
  }
}

TEST_F(HttpTest, NoAnswerIsANetworkError) {
  const mb::test::RefusingPort port;
  ASSERT_FALSE(port.url().empty());
  const std::string& refused = port.url();

  // Far shorter than the 5 s the server would hold its answer, so the /hold case ends by timeout.
  mb::Http::setTimeout(0.3);
  const std::pair<std::string, std::string> cases[] = {
      {refused, "connect"},
      {server.url("/hold"), "timed out"},  // the server answers only after the timeout
      {"file:///etc/hostname", "file"},    // only http and https are fetched
  };
  for (const auto& [url, reason] : cases) {
    SCOPED_TRACE(url);
    const auto r = fetch(url);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    // Status 0 is no valid HTTP status, so it cannot be mistaken for a server's reply.
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_NE(r->error.find(reason), std::string::npos) << r->error;
  }
}

// The default "CN" differs from the "NZ" that /ok sends, so a test can tell a kept default from a
// value that was read.
struct CountryAnswer {
  std::string country = "CN";
};
MB_JSON_RECORD(CountryAnswer, country)

TEST_F(HttpTest, ABodyThatIsNotJsonArrivesAsTextAndTheCallerKeepsItsDefault) {
  auto r = fetch(server.url("/html"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->isNetworkError || r->isHttpError);
  EXPECT_EQ(r->body, "<html><body>captive portal</body></html>");
  CountryAnswer answer;
  // A failed read returns false, leaves the record as it was and logs one error that carries the
  // description passed as the last argument.
  EXPECT_FALSE(mb::fromJson(r->body, answer, "the country look-up answer"));
  EXPECT_EQ(answer.country, "CN");
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Cannot read the country look-up answer"), 1);

  ASSERT_TRUE((r = fetch(server.url("/ok"))));
  EXPECT_TRUE(mb::fromJson(r->body, answer, "the country look-up answer"));
  EXPECT_EQ(answer.country, "NZ");
}

TEST_F(HttpTest, FramesRunWhileARequestIsInFlightAndTheAnswerArrivesOnTheMainThread) {
  // Counts the calls instead of setting a flag, so a second delivery of the same answer would
  // show.
  int calls = 0;
  int64_t frameAtAnswer = -1;
  std::thread::id answeredOn;
  mb::Http::get(server.url("/hold"), [&](const mb::HttpResponse& r) {
    ++calls;
    frameAtAnswer = engine.time().frameCount();
    answeredOn = std::this_thread::get_id();
    EXPECT_EQ(r.body, "held");
  });
  // These frames run without pauses and have to be over before the server's 5 s hold ends by
  // itself.
  frames(30);  // the server holds the answer: these frames ran with the request pending
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mb::Http::pending(), 1u);
  server.release();
  framesUntil([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  EXPECT_GT(frameAtAnswer, 30);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(mb::Http::pending(), 0u);
  // Spare frames in which a repeated callback would have its chance to run.
  frames(5);
  EXPECT_EQ(calls, 1);
}

// An empty component that serves only as the owner a request is tied to.
class Owner : public mb::Component {};

TEST_F(HttpTest, AnAnswerForADestroyedOwnerIsDropped) {
  Owner* owner = scenes().create("Asker")->addComponent<Owner>();
  // The second request is the control: its callback must still run, which shows that the release
  // worked and that only the destroyed owner's answer was dropped.
  Owner* survivor = scenes().create("Other")->addComponent<Owner>();
  int ownerCalls = 0, survivorCalls = 0;
  mb::Http::get(
      server.url("/hold"), [&](const mb::HttpResponse&) { ++ownerCalls; }, owner);
  mb::Http::get(
      server.url("/hold"), [&](const mb::HttpResponse&) { ++survivorCalls; }, survivor);
  scenes().destroy(&owner->gameObject());
  frames(1);  // the owner goes at the end of this frame, before any answer exists
  server.release();
  // Waits on the pending count because the dropped answer has no callback to watch for.
  framesUntil([] { return mb::Http::pending() == 0; });
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(survivorCalls, 1);
}

TEST_F(HttpTest, ShutdownAbandonsTransfersInFlightAndALaterRequestStillWorks) {
  int calls = 0;
  mb::Http::get(server.url("/hold"), [&](const mb::HttpResponse&) { ++calls; });
  frames(3);
  mb::Http::shutdown();  // joins the worker although the server has not answered
  EXPECT_EQ(mb::Http::pending(), 0u);
  server.release();
  // No second install is made, so a plain get must be enough to start work again after a shutdown.
  // The frames run here would also deliver the abandoned answer, if it were still queued.
  const auto r = fetch(server.url("/ok"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(calls, 0);
}

}  // namespace
