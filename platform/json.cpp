/*
 * Holds the non-template half of the JSON helpers: parsing with exceptions turned into an error
 * text, indented output, and setting unreadable files aside.
 */
#include "platform/json.h"

namespace mb::detail {

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error) {
  try {
    // Empty text counts as a syntax error and takes the catch path too.
    return nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::string dumpJson(const nlohmann::json& j) {
  // Bad UTF-8 in a string becomes U+FFFD instead of throwing.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void keepBadFileAside(const DataFiles& files, std::string_view name, std::string_view reason) {
  const auto path = files.resolve(name);
  // A name that does not resolve ends here without a log line.
  if (!path) return;
  std::string moveError;
  if (auto aside = moveAside(*path, moveError)) {
    log::errorf("Cannot read {}: {}; kept it as {}", path->string(), reason, aside->filename().string());
  } else {
    log::errorf("Cannot read {}: {}; and cannot move it aside ({})", path->string(), reason, moveError);
  }
}

}  // namespace mb::detail
