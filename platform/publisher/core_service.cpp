/*
 * Answers the core service from one settings object that configure() replaces whole, and holds the
 * exit request as a flag to be polled.
 */
#include <atomic>

#include "platform/network.h"
#include "platform/publisher.h"

namespace mb {

namespace {
PublisherSettings& current() {
  static PublisherSettings s;
  return s;
}
// Atomic, so the request may be raised on another thread than the one polling it.
std::atomic<bool> exitRequested{false};
}  // namespace

void CoreService::configure(PublisherSettings settings) { current() = std::move(settings); }
const PublisherSettings& CoreService::settings() { return current(); }
std::string CoreService::GetChannel() { return current().channel; }
// Any text but exactly "game" leaves the dialog to the platform.
bool CoreService::SupportsExitDialog() { return current().exitDialog != "game"; }
bool CoreService::OpenPrivacyPolicy() { return openUrl(current().privacyPolicyUrl); }
bool CoreService::OpenUserAgreement() { return openUrl(current().userAgreementUrl); }
bool CoreService::OpenMoreGames() { return openUrl(current().moreGamesUrl); }

void ProcessExit::request() { exitRequested = true; }
bool ProcessExit::requested() { return exitRequested; }
void ProcessExit::clear() { exitRequested = false; }

}  // namespace mb
