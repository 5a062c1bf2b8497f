#pragma once
// Data-protection consent: the player's country is looked up once, off the main thread;
// players in the listed European countries are asked through the consent window, everyone
// else counts as consenting without being asked. The answer is stored and announced.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"

namespace mb {
struct HttpResponse;
}

enum class GDPRConsentNeed : int { UNKNOWN = 0, NEEDED = 1, NOT_NEEDED = 2 };
enum class GDPRConsentUserResponse : int { UNKNOWN = 0, CONSENT_GIVEN = 1, CONSENT_DENIED = 2 };

class GDPRManager : public mb::Component {
 public:
  using ConsentStateReady = mb::UiEvent<bool>;

  // The fields of the look-up's JSON answer; only countryCode is used.
  struct GeoLocaleData {
    std::string status, country, city, countryCode, region, regionName, zip, lat, lon, timezone, isp, org,
        query;
  };

  static inline mb::Ref<GDPRManager> Instance;
  static inline ConsentStateReady OnConsentStateReady;
  static constexpr const char* Key_ConsentUserResponse = "Key_ConsentUserResponse";
  // The countries whose players are asked. "EL" and "UK" are the European Union's own names
  // for Greece and the United Kingdom; look-up services answer with the ISO codes "GR" and
  // "GB", listed as well so that those players are asked too.
  static const std::vector<std::string> EU_CountryCodes;
  // A country record is well under a kilobyte: a longer answer is no such record, and is not
  // parsed on the main thread.
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;

  mb::Ref<mb::GameObject> UI_Consent_GO;
  bool GiveConsentIfLocaleUnknown = true;
  GDPRConsentNeed ConsentNeed = GDPRConsentNeed::UNKNOWN;
  GDPRConsentUserResponse UserConsentResponse = GDPRConsentUserResponse::UNKNOWN;
  std::string lookupUrl;      // the look-up's address; empty: none is made
  bool checkAtStart = false;  // the manager's first start runs CheckForGDPRConsentNeed

  bool HasConsent();
  bool ConsentAsked();
  static bool CountryNeedsGDPRConsent(std::string_view countryCode);
  void SetConsent(bool consentGiven);
  void DisplayUI(bool state);
  void AskConsent();
  void LearnMore();
  void CheckForGDPRConsentNeed();
  // Sends the look-up; its answer is handled when it arrives, on the main thread.
  void GetLocale();
  bool LookupPending() const { return lookupPending_; }
  bool WindowShown() const;

  // The answer's record; false with the reason when it is not a JSON object naming a country.
  static bool ReadGeoLocale(std::string_view text, GeoLocaleData& out, std::string& error);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLocale(const mb::HttpResponse& response);
  GDPRConsentUserResponse StoredResponse() const;

  bool lookupPending_ = false;
  // While the window asks, the game waits: its time scale is held at 0 (a scene that starts
  // meanwhile and sets its own is held too) and given back with the answer.
  bool holdingTime_ = false;
  float resumeTimeScale_ = 1.f;
};
