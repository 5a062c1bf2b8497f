/*
 * Keeps one settings object for the process, replaced whole by configure() and read in place by
 * the two getters.
 */
#include "platform/publisher.h"

namespace mb {

namespace {
PublisherSettings& current() {
  static PublisherSettings s;
  return s;
}
}  // namespace

void CoreService::configure(PublisherSettings settings) { current() = std::move(settings); }
const PublisherSettings& CoreService::settings() { return current(); }
std::string CoreService::GetChannel() { return current().channel; }

}  // namespace mb
