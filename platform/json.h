#pragma once
// JSON for plain records: declare the fields once with MB_JSON_RECORD, then read and write them.
// Fields absent from the text keep their default values; nothing here throws.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/log.h"

// Put next to the struct, in its namespace: MB_JSON_RECORD(Wave, index, enemies, reward)
#define MB_JSON_RECORD(Type, ...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)

namespace mb {

namespace detail {

// Parses `text`; on failure returns nullopt with the reason in `error`.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);
// The record, or nullopt with the reason (bad syntax, wrong field type) in `error`.
template <class T>
std::optional<T> decodeJson(std::string_view text, std::string& error) {
  auto j = parseJson(text, error);
  if (!j) return std::nullopt;
  try {
    return j->get<T>();
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}
std::string dumpJson(const nlohmann::json& j);
// Logs one line for a file that does not parse and renames it aside.
void keepBadFileAside(const DataFiles& files, std::string_view name, std::string_view reason);

}  // namespace detail

template <class T>
std::string toJson(const T& record) {
  return detail::dumpJson(nlohmann::json(record));
}

// On bad text logs one line naming `what`, leaves `out` as it was and returns false.
template <class T>
bool fromJson(std::string_view text, T& out, std::string_view what) {
  std::string error;
  auto value = detail::decodeJson<T>(text, error);
  if (!value) {
    log::errorf("Cannot read {}: {}", what, error);
    return false;
  }
  out = std::move(*value);
  return true;
}

// False for a missing file (quietly) or one that does not parse (logged, and renamed to
// NAME.bad-YYYYMMDD-HHMMSS so the next write cannot destroy it); `out` is then unchanged.
template <class T>
bool readJsonFile(const DataFiles& files, std::string_view name, T& out) {
  auto text = files.read(name);
  if (!text) return false;
  std::string error;
  auto value = detail::decodeJson<T>(*text, error);
  if (!value) {
    detail::keepBadFileAside(files, name, error);
    return false;
  }
  out = std::move(*value);
  return true;
}

template <class T>
bool writeJsonFile(DataFiles& files, std::string_view name, const T& record) {
  return files.write(name, toJson(record));
}

}  // namespace mb
