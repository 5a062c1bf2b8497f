// The consent check against a local country look-up service: who is asked, what each answer
// stores and announces, and every way the look-up can fail leaving the player unasked with one
// log line while the frames run on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "monetization/GDPRManager.h"
#include "platform/network.h"
#include "platform/publisher.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "screens/ConsentWindowSetup.h"
#include "support/engine_fixture.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// /cc/XX answers a country record with countryCode XX; /broken is a 500, /html a captive
// portal's page, /huge several megabytes, /nocode a record that could not place the player,
// /hold answers once released. Every request is counted.
class LookupServer : public mb::test::LocalHttpServer {
 public:
  // The base constructor calls Routes before this class's own part is built, which is why Routes
  // is static and gets the base as a parameter.
  LookupServer() : LocalHttpServer(Routes) {}

 private:
  // The handlers run on the server's threads and keep a reference to self. That holds because the
  // base destructor stops the server and joins its thread before the object is gone.
  static void Routes(httplib::Server& server, LocalHttpServer& self) {
    server.Get(R"(/cc/(\w+))", [&self](const httplib::Request& req, httplib::Response& res) {
      self.counted();
      // The capture group supplies the code: a request for /cc/FR is answered with
      // "countryCode":"FR".
      res.set_content(R"({"status":"success","country":"Somewhere","countryCode":")" + req.matches[1].str() +
                          R"(","lat":48.85,"lon":2.35,"query":"203.0.113.9"})",
                      "application/json");
    });
    server.Get("/broken", [&self](const httplib::Request&, httplib::Response& res) {
      self.counted();
      res.status = 500;
      res.set_content("server fell over", "text/plain");
    });
    server.Get("/html", [&self](const httplib::Request&, httplib::Response& res) {
      self.counted();
      res.set_content("<html><body>captive portal</body></html>", "text/html");
    });
    server.Get("/huge", [&self](const httplib::Request&, httplib::Response& res) {
      self.counted();
      // 6u << 20 is 6,291,456 bytes of padding. The record around it is well-formed and names FR,
      // so its size is what sets it apart from a good answer.
      res.set_content(R"({"countryCode":"FR","pad":")" + std::string(6u << 20, 'x') + "\"}", "application/json");
    });
    server.Get("/nocode", [&self](const httplib::Request&, httplib::Response& res) {
      self.counted();
      res.set_content(R"({"status":"fail","message":"reserved range"})", "application/json");
    });
    server.Get("/hold", [&self](const httplib::Request&, httplib::Response& res) {
      // Counted before the hold, so a request the client gives up on is still in the total.
      self.counted();
      self.holdUntilReleased();
      res.set_content(R"({"countryCode":"FR"})", "application/json");
    });
  }
};

// Each test gets its own look-up server and a list of what the manager announced, in order. The
// tests create a manager, let the look-up settle, then compare three things: the window, the
// stored answer and the announcements.
class ConsentTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    mb::Http::install(engine);
    // The event is static and the callback captures this fixture, so TearDown has to remove the
    // listener before the fixture is destroyed.
    listener = GDPRManager::OnConsentStateReady.add([this](bool state) { announced.push_back(state); });
  }
  void TearDown() override {
    GDPRManager::OnConsentStateReady.remove(listener);
    // Released first, so a handler still in /hold returns now instead of sitting out its 5 s. The
    // timeout is shared by all requests in the process, so a test that shortened it must not pass
    // that on.
    server.release();
    mb::Http::shutdown();
    mb::Http::setTimeout(10.0);
  }

  GDPRManager* Manager(const std::string& path, bool checkAtStart = false) {
    // An empty path has to stay an empty address. Passing it through server.url would give the
    // server's own address, and the manager would have somewhere to ask.
    GDPRManager* m = CreateConsentManager(scenes(), path.empty() ? "" : server.url(path), checkAtStart);
    frames(1);
    return m;
  }
  // Frames until the look-up's answer is handled (or 10 s of wall time pass).
  void Settle(GDPRManager& m) {
    // The deadline is wall time because the answer crosses a real socket, and running frames does
    // not hurry it. The short sleep in the loop leaves the processor to the threads that carry it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (m.LookupPending() && std::chrono::steady_clock::now() < deadline) {
      frames(1);
      std::this_thread::sleep_for(1ms);
    }
    frames(1);
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_FALSE(m.LookupPending());
  }
  bool Click(const char* button) {
    std::string error;
    return mb::CanvasSystem::of(engine).clickButton(button, error);
  }
  // 0 stands for no answer yet; the tests expect 1 for consent and 2 for a refusal.
  int Stored() { return mb::PlayerPrefs::GetInt(GDPRManager::Key_ConsentUserResponse, 0); }

  LookupServer server;
  std::vector<bool> announced;
  int listener = 0;
};

TEST_F(ConsentTest, AEuropeanPlayerIsAskedAndEachAnswerIsStoredAndAnnounced) {
  struct Case {
    const char* button;
    int stored;
    bool announced;
  };
  for (const Case& c : {Case{"consent-accept", 1, true}, Case{"consent-decline", 2, false}}) {
    SCOPED_TRACE(c.button);
    // Without this the second round would find the answer stored by the first and make no look-up.
    mb::PlayerPrefs::DeleteKey(GDPRManager::Key_ConsentUserResponse);
    announced.clear();
    GDPRManager* m = Manager("/cc/FR", /*checkAtStart=*/true);
    ASSERT_EQ(GDPRManager::Instance.get(), m);
    Settle(*m);
    EXPECT_TRUE(logs.contains("CC = FR"));
    EXPECT_TRUE(m->WindowShown()) << "the window asks";
    EXPECT_EQ(m->ConsentNeed, GDPRConsentNeed::NEEDED);
    // The response already reads as denied while the window is open, yet nothing is stored. Only
    // the stored value tells an open question from a refusal.
    EXPECT_EQ(m->UserConsentResponse, GDPRConsentUserResponse::CONSENT_DENIED) << "until the player answers";
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(announced.empty()) << "nothing is announced before the answer";
    ASSERT_TRUE(Click(c.button));
    EXPECT_FALSE(m->WindowShown());
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(announced, std::vector<bool>{c.announced});
    EXPECT_EQ(m->HasConsent(), c.announced);
    EXPECT_TRUE(m->ConsentAsked());
    // The object goes during the next frame, not at once. Instance must be empty before the next
    // round, or that round's manager would stand down in favour of this one.
    scenes().destroy(&m->gameObject());
    frames(1);
    EXPECT_EQ(GDPRManager::Instance.get(), nullptr);
  }
}

TEST_F(ConsentTest, WhoIsAskedFollowsTheCountryCodeLetterForLetter) {
  struct Case {
    const char* code;
    bool asked;
  };
  // Greece and the United Kingdom answer with their ISO codes, which the list holds too.
  for (const Case& c : {Case{"US", false}, Case{"fr", false}, Case{"DE", true}, Case{"GR", true},
                        Case{"EL", true}, Case{"GB", true}, Case{"CH", false}}) {
    SCOPED_TRACE(c.code);
    // Each code is tried twice: directly against the list here, then through the whole look-up
    // below. Lower-case "fr" must fail both, as no case folding is done.
    EXPECT_EQ(GDPRManager::CountryNeedsGDPRConsent(c.code), c.asked);
    mb::PlayerPrefs::DeleteKey(GDPRManager::Key_ConsentUserResponse);
    announced.clear();
    GDPRManager* m = Manager(std::string("/cc/") + c.code);
    // This manager was created with checkAtStart off, so the look-up has to be started by hand.
    m->CheckForGDPRConsentNeed();
    Settle(*m);
    EXPECT_EQ(m->WindowShown(), c.asked);
    // Outside the list: consenting, silently, for good.
    EXPECT_EQ(Stored(), c.asked ? 0 : 1);
    EXPECT_TRUE(announced.empty()) << "the look-up itself announces nothing";
    scenes().destroy(&m->gameObject());
    frames(1);
  }
}

TEST_F(ConsentTest, AStoredAnswerIsAnnouncedWithoutAnyRequest) {
  for (int stored : {1, 2}) {
    SCOPED_TRACE(stored);
    mb::PlayerPrefs::SetInt(GDPRManager::Key_ConsentUserResponse, stored);
    announced.clear();
    GDPRManager* m = Manager("/cc/FR", /*checkAtStart=*/true);
    EXPECT_FALSE(m->LookupPending());
    // The stored 1 is announced as true and the stored 2 as false, exactly once, within the single
    // frame that Manager runs.
    EXPECT_EQ(announced, std::vector<bool>{stored == 1});
    EXPECT_FALSE(m->WindowShown());
    scenes().destroy(&m->gameObject());
    frames(1);
  }
  // The total covers both rounds, so neither stored answer led to a request.
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(ConsentTest, AFailedLookUpLeavesThePlayerUnaskedWithOneLineAndTheFramesRunOn) {
  // The object must live through the whole test: it keeps the port bound, and refused is a
  // reference to a string inside it.
  const mb::test::RefusingPort port;
  ASSERT_FALSE(port.url().empty());
  const std::string& refused = port.url();

  // Must stay well under the 5 s that /hold waits, so that case ends by timeout, and under the 10
  // s that Settle allows.
  mb::Http::setTimeout(0.5);
  struct Case {
    std::string url;
    const char* line;
  };
  // The first three cases get no usable reply: an error status, a timeout and a refused
  // connection. The last three are answered with a success status but give no country, hence the
  // other log line.
  const Case cases[] = {
      {server.url("/broken"), "country look-up failed"},
      {server.url("/hold"), "country look-up failed"},  // answered only after the timeout
      {refused, "country look-up failed"},
      {server.url("/html"), "Could not get geo data"},
      {server.url("/huge"), "Could not get geo data"},
      {server.url("/nocode"), "Could not get geo data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    mb::PlayerPrefs::DeleteKey(GDPRManager::Key_ConsentUserResponse);
    announced.clear();
    // Cleared in each round, since the count of 1 below is meant per case and three cases share
    // each text.
    logs.clear();
    // Created directly, not through Manager, because these are full addresses and one of them is
    // not on the look-up server.
    GDPRManager* m = CreateConsentManager(scenes(), c.url, false);
    frames(1);
    m->CheckForGDPRConsentNeed();
    ASSERT_TRUE(m->LookupPending()) << "the request left the main thread";
    frames(5);  // frames run while the answer is on its way
    Settle(*m);
    EXPECT_EQ(logs.count(c.line), 1);
    EXPECT_EQ(logs.count(mb::LogLevel::Error, ""), 0);
    EXPECT_FALSE(m->WindowShown());
    EXPECT_EQ(Stored(), 0) << "unasked";
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(m->HasConsent()) << "consent is assumed while the country is unknown";
    // HasConsent alone cannot tell a player who agreed from one who was never asked; ConsentAsked
    // makes that difference.
    EXPECT_FALSE(m->ConsentAsked());
    scenes().destroy(&m->gameObject());
    frames(1);
  }
}

TEST_F(ConsentTest, WithoutAnAddressNoLookUpIsMadeAndASecondManagerStandsDown) {
  GDPRManager* m = Manager("", /*checkAtStart=*/true);
  EXPECT_FALSE(m->LookupPending());
  EXPECT_EQ(Stored(), 0);
  // The newcomer meets a filled Instance during the frame run inside Manager and destroys its own
  // object, so the returned pointer must not be dereferenced.
  GDPRManager* second = Manager("/cc/FR");
  EXPECT_EQ(GDPRManager::Instance.get(), m) << "the first manager stays the one";
  frames(1);
  EXPECT_EQ(scenes().findObjectsOfType<GDPRManager>(true).size(), 1u) << "the newcomer removed its own object";
  (void)second;
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(ConsentTest, LearnMoreOpensThePrivacyPage) {
  mb::ServiceSettings settings;
  settings.privacyPolicyUrl = "https://example.org/privacy";
  mb::CoreService::configure(settings);
  mb::setUrlOpener("true");  // a program that starts and does nothing
  GDPRManager* m = Manager("");
  // Opens the window without a look-up, which is why the manager can do without an address here.
  m->AskConsent();
  frames(1);
  EXPECT_TRUE(m->WindowShown());
  EXPECT_TRUE(Click("consent-more"));
  EXPECT_TRUE(logs.contains("Opened https://example.org/privacy in the browser"));
  // The opener and the service settings are not tied to this test's objects, so both are put back
  // by hand. An ASSERT placed above would return early and skip this.
  mb::setUrlOpener("xdg-open");
  mb::CoreService::configure({});
}

// Runs the whole game three times: a first start that asks, a second on the same data folder that
// remembers, and one on a fresh folder without the setting. The server's request count is carried
// through all three.
TEST(ConsentPlayTest, TheFirstStartAsksAEuropeanPlayerOverTheGameAndTheAnswerHolds) {
  LookupServer server;
  ASSERT_TRUE(server.running());
  mb::test::TempDir dir;
  mb::app::SessionConfig config{dir.path(), 7, true};
  config.services.countryLookupUrl = server.url("/cc/FR");
  config.services.consentLookup = "true";
  {
    // The braces end this session before the next one opens the same folder, so the answer can
    // reach the second run only through what was stored.
    mb::test::PlaySession play(config);
    nlohmann::json s = play.state("wait 3\n");
    EXPECT_EQ(s["consent"], "unknown");
    EXPECT_EQ(s["consentWindow"], true) << "asked at once, over the loading screen or the game";
    EXPECT_EQ(s["timeScale"], 0.0) << "which wait for the answer";
    // With a time scale of 0 the game clock gains nothing during the next wait, so the two
    // readings can be compared for exact equality.
    const double waited = s["time"].get<double>();
    s = play.state("wait 1\n");
    EXPECT_EQ(s["time"].get<double>(), waited);
    s = play.state("click consent-accept\nwait 3\n");
    EXPECT_EQ(s["consent"], "given");
    EXPECT_EQ(s["consentWindow"], false);
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_GT(s["timeScale"].get<double>(), 0.0) << "and go on after it";
  }
  EXPECT_EQ(server.requests(), 1);
  {
    mb::test::PlaySession play(config);
    nlohmann::json s = play.state("wait 3\n");
    EXPECT_EQ(s["consent"], "given");
    EXPECT_EQ(s["consentWindow"], false);
  }
  EXPECT_EQ(server.requests(), 1) << "an answered player is never looked up again";

  // A headless run looks nothing up unless the setting asks for it.
  mb::test::TempDir other;
  // The fresh folder holds no stored answer, so a missing window here is not due to an earlier
  // reply. The request count staying at 1 shows that no look-up was made.
  mb::app::SessionConfig quiet{other.path(), 7, true};
  quiet.services.countryLookupUrl = server.url("/cc/FR");
  mb::test::PlaySession play(quiet);
  EXPECT_EQ(play.state("wait 3\n")["consentWindow"], false);
  EXPECT_EQ(server.requests(), 1);
}

}  // namespace
