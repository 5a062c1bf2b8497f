/*
 * Takes service settings from a JSON file or from one KEY=VALUE text and checks them before they
 * reach a ServiceSettings. Both ways turn the struct into a JSON object of its fields, let
 * setField replace values in it, and convert the object back. setField is therefore the common
 * gate for key, kind and range, and it learns the kind a key needs from the value already there.
 * The file route logs a refused field and goes on with the next; the command-line route hands the
 * reason to its caller.
 */
#include "platform/service_settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/assets.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/quote.h"

namespace mb {

MB_JSON_RECORD(ServiceSettings, channel, crashAppId, countryLookupUrl, consentLookup, privacyPolicyUrl, userAgreementUrl,
               moreGamesUrl, httpTimeoutSeconds, adCountdownSeconds, ads, interstitialFromLevel,
               interstitialEveryLevels, exitDialog, translate)

namespace {

bool isWebAddress(const std::string& s) { return s.starts_with("http://") || s.starts_with("https://"); }

// Empty when `key` may take `value` (already of the right JSON type), else why not.
std::string rangeProblem(const std::string& key, const nlohmann::json& value) {
  // Has to come before the address rule, which would refuse an empty text. The other keys ending
  // in Url get no such exception.
  if (key == "countryLookupUrl" && value.get<std::string>().empty()) return {};  // no look-up
  // Goes by the key's ending, so a new setting named this way is checked too. It must be text:
  // get<std::string> throws on any other kind.
  if (key.ends_with("Url") && !isWebAddress(value.get<std::string>()))
    return "needs an http:// or https:// address";
  if (key == "consentLookup") {
    const auto v = value.get<std::string>();
    if (v != "auto" && v != "true" && v != "false") return "needs auto, true or false";
  }
  if (key == "httpTimeoutSeconds" && !(value.get<double>() > 0 && value.get<double>() <= 600))
    return "needs seconds above 0 and at most 600";
  if (key == "adCountdownSeconds" && !(value.get<double>() >= 0 && value.get<double>() <= 60))
    return "needs seconds from 0 to 60";
  if (key == "ads") {
    const auto v = value.get<std::string>();
    if (v != "ready" && v != "unavailable" && v != "fail") return "needs ready, unavailable or fail";
  }
  if (key == "exitDialog") {
    const auto v = value.get<std::string>();
    if (v != "platform" && v != "game") return "needs platform or game";
  }
  if (key == "channel" && value.get<std::string>().empty()) return "needs a name";
  if (key == "interstitialFromLevel" && value.get<int>() < 1) return "needs a level of at least 1";
  if (key == "interstitialEveryLevels" && value.get<int>() < 1) return "needs at least 1";
  return {};
}

// A value for an error line: text as typed (quoted, cut and escaped), anything else as JSON.
std::string shown(const nlohmann::json& value) {
  return value.is_string() ? quoteArg(value.get<std::string>()) : quoteArg(value.dump());
}

// The whole of a settings file named as any path is (relative to the working directory), or
// nullopt with one log line.
std::optional<std::string> readSettingsFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overloads report failure through their result instead of throwing, so a missing
  // file or a folder ends in the log line and the defaults.
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::errorf("Service settings {} missing or unreadable ({}); using the built-in defaults", file.string(),
                std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) {
    log::errorf("Service settings {} missing or unreadable (it cannot be read); using the built-in defaults",
                file.string());
    return std::nullopt;
  }
  return std::move(text).str();
}

// Compares kinds rather than type(), because the JSON library stores a parsed 3 as unsigned but an
// int member as signed. A whole-number setting refuses 2.5 and also 3.0; a fractional one accepts
// a plain 10.
bool sameKind(const nlohmann::json& want, const nlohmann::json& got) {
  if (want.is_string()) return got.is_string();
  if (want.is_number_integer()) return got.is_number_integer();
  if (want.is_number()) return got.is_number();
  if (want.is_boolean()) return got.is_boolean();
  return want.type() == got.type();
}

const char* kindName(const nlohmann::json& want) {
  if (want.is_string()) return "text";
  // Asked before the general case, since is_number() holds for whole numbers too.
  if (want.is_number_integer()) return "a whole number";
  if (want.is_boolean()) return "true or false";
  return "a number";
}

// Sets `key` in `fields` (every setting, as JSON); false with the reason.
bool setField(nlohmann::json& fields, const std::string& key, const nlohmann::json& value,
              std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) {
    error = "unknown setting " + quoteArg(key) + " (known: " + serviceSettingKeys() + ")";
    return false;
  }
  // Must precede rangeProblem, whose get<> calls throw or convert when the value is of another
  // kind.
  if (!sameKind(*it, value)) {
    error = "setting '" + key + "' needs " + kindName(*it) + ", not " + shown(value);
    return false;
  }
  if (std::string why = rangeProblem(key, value); !why.empty()) {
    error = "setting '" + key + "' " + why + ", not " + shown(value);
    return false;
  }
  *it = value;
  return true;
}

}  // namespace

std::filesystem::path defaultServiceSettingsFile() { return assets::root() / "settings.json"; }

std::string serviceSettingKeys() {
  std::string out;
  const nlohmann::json fields = ServiceSettings{};
  // The library's default object is a sorted map, so the keys come out in alphabetical order, not
  // in the order of the struct.
  for (const auto& [key, value] : fields.items()) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

ServiceSettings loadServiceSettings(const std::filesystem::path& file) {
  const auto text = readSettingsFile(file);
  if (!text) return {};
  std::string error;
  const auto parsed = detail::parseJson(*text, error);
  if (!parsed || !parsed->is_object()) {
    log::errorf("Service settings {} are not a JSON object ({}); using the built-in defaults", file.string(),
                parsed ? "another kind of value" : error);
    return {};
  }
  // Starting from the built-in values means a key absent from the file, or refused below, simply
  // keeps its default.
  nlohmann::json fields = ServiceSettings{};
  for (const auto& [key, value] : parsed->items()) {
    if (!setField(fields, key, value, error))
      log::errorf("Service settings {}: {}; keeping the built-in value", file.string(), error);
  }
  return fields.get<ServiceSettings>();
}

bool applyServiceSetting(ServiceSettings& settings, std::string_view assignment, std::string& error) {
  // Splits at the first '=', so a value may hold more of them: an address ending in ?a=b arrives
  // whole. An empty value passes here and is left to the checks on its key.
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "--set needs KEY=VALUE, not " + quoteArg(assignment);
    return false;
  }
  const std::string key(assignment.substr(0, eq));
  const std::string text(assignment.substr(eq + 1));
  // The work is done on a JSON copy, and `settings` is assigned only after every check has passed.
  nlohmann::json fields = settings;
  nlohmann::json value = text;
  // The field's present kind decides how the text is read. consentLookup is a text setting, so its
  // "true" stays text, while translate=true becomes a boolean. An unknown key stays text too, and
  // setField then refuses it.
  if (auto it = fields.find(key); it != fields.end() && it->is_boolean()) {
    if (text != "true" && text != "false") {
      error = "setting '" + key + "' needs true or false, not " + quoteArg(text);
      return false;
    }
    value = text == "true";
  }
  if (auto it = fields.find(key); it != fields.end() && it->is_number()) {
    // Numbers are given bare: --set httpTimeoutSeconds=2.5
    double number = 0;
    // The end pointer must reach the end of the text, so "5s" is refused. from_chars also reads
    // "inf" and "nan", hence the test for a finite number.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
      error = "setting '" + key + "' needs " + kindName(*it) + ", not " + quoteArg(text);
      return false;
    }
    if (it->is_number_integer()) {
      // Numbers are read as double, so "3e0" gives 3 and "3.5" is refused. The limit of 1e9 keeps
      // the cast to int below in range.
      if (number != std::floor(number) || std::fabs(number) > 1e9) {
        error = "setting '" + key + "' needs a whole number, not " + quoteArg(text);
        return false;
      }
      value = static_cast<int>(number);
    } else {
      value = number;
    }
  }
  if (!setField(fields, key, value, error)) return false;
  settings = fields.get<ServiceSettings>();
  return true;
}

}  // namespace mb
