// Analytics as JSON lines in the data folder, one event per line.
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/publisher.h"

namespace mb {

namespace {

constexpr std::string_view kFile = "analytics.jsonl";

// Fractions of a second are cut off, not rounded. A four-digit year gives 20 characters, well
// within the buffer.
std::string utcText(double epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Writes one event or drops it: without a name, an engine or a data folder nothing is written, and
// the caller is not told. fields has to be a JSON object, since its keys become keys of the line.
void record(std::string_view name, nlohmann::json fields) {
  if (name.empty()) {
    log::error("Analytics event with no name dropped");
    return;
  }
  if (!Engine::exists()) {
    log::errorf("Analytics event '{}' dropped: no engine is running", name);
    return;
  }
  Engine& engine = Engine::get();
  if (engine.files().dataDir().empty()) {
    log::debugf("Analytics event '{}' not kept: this run has no data folder", name);
    return;
  }
  nlohmann::json line = nlohmann::json::object();
  line["time"] = utcText(engine.clock().nowSeconds());
  line["event"] = std::string(name);
  // A caller's value named "time" or "event" is left out, so it cannot replace the two set above.
  for (auto& [k, v] : fields.items())
    if (k != "time" && k != "event") line[k] = v;
  // Replace bad UTF-8 rather than throw: an event is never worth a crash.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dump has no indentation and JSON escapes line breaks inside strings, so the newline added
  // here is the only one in the record.
  if (!engine.files().append(kFile, text + "\n"))
    log::errorf("Analytics event '{}' could not be written", name);
}

}  // namespace

// The nested braces make an object with the single key "level".
void AnalyticsService::LevelStart(std::string_view level) { record("level_start", {{"level", level}}); }
void AnalyticsService::LevelFinish(std::string_view level) { record("level_finish", {{"level", level}}); }
void AnalyticsService::LevelFail(std::string_view level) { record("level_fail", {{"level", level}}); }

void AnalyticsService::Event(std::string_view name, const std::map<std::string, std::string>& values) {
  // Made an object up front, so an event without values passes {} and not null.
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [k, v] : values) fields[k] = v;
  record(name, std::move(fields));
}

}  // namespace mb
