/*
 * Finds out whether the player must be asked for consent and keeps the answer.
 * CheckForGDPRConsentNeed announces a stored answer at once; without one, GetLocale sends the
 * look-up and OnLocale handles its reply through ReadGeoLocale. A listed country opens the window,
 * which also freezes the game's time, while another country is stored as consent. SetConsent
 * closes the window, stores the choice and announces it. The stored preference has the last word:
 * HasConsent and ConsentAsked reload UserConsentResponse from it.
 */
#include "monetization/GDPRManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/publisher.h"
#include "platform/storage.h"

namespace {

// Look-up answers in the log are cut to this many bytes.
constexpr size_t kLoggedAnswerBytes = 300;

std::string Logged(std::string_view text) {
  if (text.size() <= kLoggedAnswerBytes) return std::string(text);
  return std::string(text.substr(0, kLoggedAnswerBytes)) + "… (" + std::to_string(text.size()) + " bytes)";
}

// A field of the answer as text: strings as they are, numbers written out, anything else empty.
std::string Field(const nlohmann::json& answer, const char* key) {
  const auto it = answer.find(key);
  if (it == answer.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  // A latitude sent as the number 48.85 becomes the text "48.85", so services may send either
  // form.
  if (it->is_number()) return it->dump();
  return {};
}

}  // namespace

const std::vector<std::string> GDPRManager::EU_CountryCodes = {
    "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "EL", "ES", "FR", "HR", "IT", "CY", "LV", "LT",
    "LU", "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "UK", "GR", "GB"};

void GDPRManager::Awake() {
  // The first manager persists across scene loads, so a scene that brings its own copy must drop
  // that copy here.
  if (Instance && Instance.get() != this) {
    gameObject().scenes().destroy(&gameObject());
    return;
  }
  Instance = this;
  gameObject().scenes().dontDestroyOnLoad(gameObject());
  DisplayUI(false);
}

void GDPRManager::Start() {
  // The Instance test keeps a duplicate, already marked for destruction in Awake, from sending a
  // second look-up.
  if (Instance.get() == this && checkAtStart) CheckForGDPRConsentNeed();
}

void GDPRManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

GDPRConsentUserResponse GDPRManager::StoredResponse() const {
  // The stored numbers match the enum's values: 1 given, 2 denied. A missing key or another number
  // counts as unknown.
  const int stored = mb::PlayerPrefs::GetInt(Key_ConsentUserResponse, 0);
  if (stored == 1) return GDPRConsentUserResponse::CONSENT_GIVEN;
  if (stored == 2) return GDPRConsentUserResponse::CONSENT_DENIED;
  return GDPRConsentUserResponse::UNKNOWN;
}

bool GDPRManager::HasConsent() {
  UserConsentResponse = StoredResponse();
  if (UserConsentResponse == GDPRConsentUserResponse::CONSENT_GIVEN) return true;
  if (UserConsentResponse == GDPRConsentUserResponse::CONSENT_DENIED) return false;
  // Without a stored answer the configured default decides, so true here does not mean that the
  // player was asked; ConsentAsked tells the two apart.
  return GiveConsentIfLocaleUnknown;
}

bool GDPRManager::ConsentAsked() {
  UserConsentResponse = StoredResponse();
  return UserConsentResponse != GDPRConsentUserResponse::UNKNOWN;
}

bool GDPRManager::CountryNeedsGDPRConsent(std::string_view countryCode) {
  // The comparison is exact and case-sensitive: "FR" is found, "fr" is not.
  return std::find(EU_CountryCodes.begin(), EU_CountryCodes.end(), countryCode) != EU_CountryCodes.end();
}

void GDPRManager::SetConsent(bool consentGiven) {
  // Closing the window first gives the time scale back before the listeners of OnConsentStateReady
  // run.
  DisplayUI(false);
  UserConsentResponse =
      consentGiven ? GDPRConsentUserResponse::CONSENT_GIVEN : GDPRConsentUserResponse::CONSENT_DENIED;
  mb::PlayerPrefs::SetInt(Key_ConsentUserResponse, consentGiven ? 1 : 2);
  OnConsentStateReady.invoke(HasConsent());
}

void GDPRManager::DisplayUI(bool state) {
  mb::GameObject* window = UI_Consent_GO.get();
  // Leaving before the time scale is touched matters: without a window nobody could answer, and
  // the game would stay frozen.
  if (!window) return;
  window->setActive(state);
  mb::Time& time = engine().time();
  // holdingTime_ lets repeated calls through harmlessly: a second DisplayUI(true) would otherwise
  // read the held 0 and lose the scale to restore.
  if (state && !holdingTime_) {
    holdingTime_ = true;
    // A game running at 2 resumes at 2; one already stopped at 0 resumes at 1.
    resumeTimeScale_ = time.timeScale() > 0.f ? time.timeScale() : 1.f;
    time.setTimeScale(0.f);
  } else if (!state && holdingTime_) {
    holdingTime_ = false;
    time.setTimeScale(resumeTimeScale_);
  }
}

void GDPRManager::Update() {
  if (!holdingTime_) return;
  mb::Time& time = engine().time();
  // Other code has set a scale during the hold. It is remembered as the one to restore, then time
  // is stopped again.
  if (time.timeScale() > 0.f) {
    resumeTimeScale_ = time.timeScale();
    time.setTimeScale(0.f);
  }
}

bool GDPRManager::WindowShown() const { return UI_Consent_GO && UI_Consent_GO->activeSelf(); }

void GDPRManager::AskConsent() { DisplayUI(true); }

void GDPRManager::LearnMore() { mb::CoreService::OpenPrivacyPolicy(); }

void GDPRManager::CheckForGDPRConsentNeed() {
  UserConsentResponse = StoredResponse();
  if (UserConsentResponse == GDPRConsentUserResponse::UNKNOWN)
    GetLocale();
  else
    OnConsentStateReady.invoke(HasConsent());
}

void GDPRManager::GetLocale() {
  if (lookupPending_) return;  // the answer on its way settles it
  if (lookupUrl.empty()) {
    mb::log::info("GDPR : no country look-up address, the player stays unasked");
    return;
  }
  lookupPending_ = true;
  // The answer may arrive after the manager is gone, so the callback checks a Ref before using it.
  mb::Ref<GDPRManager> self(this);
  mb::Http::get(lookupUrl, [self](const mb::HttpResponse& response) {
    if (GDPRManager* manager = self.get()) manager->OnLocale(response);
  }, this);
}

bool GDPRManager::ReadGeoLocale(std::string_view text, GeoLocaleData& out, std::string& error) {
  // The size is tested before parsing, so an oversized body costs no parse time.
  if (text.size() > kMaxAnswerBytes) {
    error = "an answer of " + std::to_string(text.size()) + " bytes is no country record";
    return false;
  }
  const std::optional<nlohmann::json> answer = mb::detail::parseJson(text, error);
  if (!answer) return false;
  if (!answer->is_object()) {
    error = "the answer is not a JSON object";
    return false;
  }
  const nlohmann::json& a = *answer;
  // The fields are filled by position, so this list must keep the order of GeoLocaleData's
  // members.
  out = {Field(a, "status"), Field(a, "country"),  Field(a, "city"), Field(a, "countryCode"), Field(a, "region"),
         Field(a, "regionName"), Field(a, "zip"), Field(a, "lat"),  Field(a, "lon"),         Field(a, "timezone"),
         Field(a, "isp"),    Field(a, "org"),      Field(a, "query")};
  // A service that could not place the player answers without a country: that is no answer
  // for "not in Europe", and the player stays unasked until a later look-up succeeds.
  if (out.countryCode.empty()) {
    error = "the answer names no countryCode";
    return false;
  }
  return true;
}

void GDPRManager::OnLocale(const mb::HttpResponse& response) {
  // Cleared before any early return, so that a failed look-up can be tried again.
  lookupPending_ = false;
  if (response.isNetworkError || response.isHttpError) {
    mb::log::warn("GDPR : country look-up failed: " + response.error);
    return;
  }
  GeoLocaleData data;
  std::string error;
  if (!ReadGeoLocale(response.body, data, error)) {
    mb::log::warn("Could not get geo data: " + error);
    return;
  }
  UserConsentResponse = GDPRConsentUserResponse::UNKNOWN;
  ConsentNeed = GDPRConsentNeed::NOT_NEEDED;
  mb::log::info("Received : " + Logged(response.body));
  mb::log::info("CC = " + data.countryCode);
  if (CountryNeedsGDPRConsent(data.countryCode)) {
    ConsentNeed = GDPRConsentNeed::NEEDED;
    UserConsentResponse = GDPRConsentUserResponse::CONSENT_DENIED;  // until the player answers
    mb::log::info("NEED CONSENT. SHOW WINDOW");
    DisplayUI(true);
  } else {
    ConsentNeed = GDPRConsentNeed::NOT_NEEDED;
    UserConsentResponse = GDPRConsentUserResponse::CONSENT_GIVEN;
    // Stored like a real answer, so later checks find consent given and send no further look-up.
    mb::PlayerPrefs::SetInt(Key_ConsentUserResponse, 1);
  }
}
