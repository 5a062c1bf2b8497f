#pragma once
// Settings of the services layer (publisher, network, crash reporter): defaults in
// assets/settings.json, each overridable on the command line with --set KEY=VALUE.
#include <filesystem>
#include <string>
#include <string_view>

namespace mb {

struct ServiceSettings {
  std::string channel = "official";  // distribution channel: short lower-case store name
  std::string crashAppId = "merge-bastion-desktop";
  // The country look-up of the consent check: a service whose JSON answer carries
  // "countryCode" (empty: never look up).
  std::string countryLookupUrl = "https://freeipapi.com/api/json";
  // auto: look up in window runs only; true: in headless runs too; false: never.
  std::string consentLookup = "auto";
  std::string privacyPolicyUrl = "https://merge-bastion.example.com/privacy";
  std::string userAgreementUrl = "https://merge-bastion.example.com/agreement";
  std::string moreGamesUrl = "https://merge-bastion.example.com/games";
  double httpTimeoutSeconds = 10.0;
  double adCountdownSeconds = 5.0;  // unscaled seconds before an ad can be closed as watched
  std::string ads = "ready";        // ready | unavailable (never ready) | fail (ready, fails to play)
  int interstitialFromLevel = 3;    // the first level after which an interstitial may show
  int interstitialEveryLevels = 2;
  std::string exitDialog = "platform";  // platform (its own dialog) | game (the game's exit panel)
  bool translate = true;                // the interface in Chinese (true) or as authored, in English
};

// The file shipped with the game: settings.json in the assets folder.
std::filesystem::path defaultServiceSettingsFile();

// The defaults overlaid with the file's fields. A missing or malformed file, or a field of
// the wrong type or out of range, gives one log line and keeps the built-in value.
ServiceSettings loadServiceSettings(const std::filesystem::path& file);

// Applies "key=value" (the key as in the file). False with a one-line reason for an unknown
// key or a value the key cannot take; `settings` is then unchanged.
bool applyServiceSetting(ServiceSettings& settings, std::string_view assignment, std::string& error);

// The keys, for --help.
std::string serviceSettingKeys();

}  // namespace mb
