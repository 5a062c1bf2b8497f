#include "economy/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"

namespace {

// What the file holds: the timer's data without the recomputed time left.
struct TimerFile {
  std::string timerName;
  bool timerActivate = false;
  double nextEpochTime = 0;
};
MB_JSON_RECORD(TimerFile, timerName, timerActivate, nextEpochTime)

// A run without a data folder (most unit tests) keeps no files and says nothing about it.
bool keepsFiles(mb::Engine& engine) { return !engine.files().dataDir().empty(); }

}  // namespace

void Timer::Awake() { Restore(); }

void Timer::Restore() {
  mb::Engine& eng = engine();
  bool resumed = false;
  if (keepsFiles(eng)) {
    const std::string name = fileName();
    TimerFile saved;
    if (!eng.files().exists(name)) {
      mb::log::infof("Timer {}: no saved file, it starts stopped", timerNext.timerName);
    } else if (!mb::readJsonFile(eng.files(), name, saved)) {
      // readJsonFile has said why (and put a damaged file aside).
    } else if (!std::isfinite(saved.nextEpochTime)) {
      mb::log::errorf("Timer {}: the saved end time is not a number, it counts as stopped", timerNext.timerName);
    } else {
      timerNext.timerActivate = saved.timerActivate;
      timerNext.nextEpochTime = saved.nextEpochTime;
      // An end further away than the whole duration was not written by this timer's start
      // (a hand-edited file, or a clock set far back since): it is held to one duration.
      const double latest = eng.clock().nowSeconds() + secondsToCompleteEvent;
      if (timerNext.timerActivate && timerNext.nextEpochTime > latest + 1.0) {
        mb::log::warnf("Timer {}: the saved end lies beyond its {} s duration, shortened to it",
                       timerNext.timerName, secondsToCompleteEvent);
        timerNext.nextEpochTime = latest;
      }
      // One that ran out while the game was closed is simply stopped.
      resumed = timerNext.timerActivate && Remaining() > 0.0;
    }
  }
  if (resumed) {
    ShowRemaining();
    DisplayChrono(true);
  } else {
    timerNext.timerActivate = false;
    timerNext.timeLeft = 0;
    DisplayChrono(false);
  }
}

void Timer::Save() {
  mb::Engine& eng = engine();
  if (!keepsFiles(eng)) return;
  const TimerFile file{timerNext.timerName, timerNext.timerActivate, timerNext.nextEpochTime};
  if (!mb::writeJsonFile(eng.files(), fileName(), file))
    mb::log::errorf("Timer {}: cannot write {}", timerNext.timerName, fileName());
}

double Timer::Remaining() const {
  return timerNext.nextEpochTime - mb::Engine::get().clock().nowSeconds();
}

int Timer::secondsLeft() const {
  if (!timerNext.timerActivate) return 0;
  return std::max(0, static_cast<int>(std::ceil(timerNext.timeLeft)));
}

void Timer::StartChrono() {
  // Whole seconds and their fraction, as the wall clock gives them.
  timerNext.nextEpochTime = engine().clock().nowSeconds() + secondsToCompleteEvent;
  timerNext.timerActivate = true;
  Save();
  ShowRemaining();
  resume();
  DisplayChrono(true);
}

void Timer::StopChrono() {
  timerNext.timerActivate = false;
  timerNext.timeLeft = 0;
  DisplayChrono(false);
  Save();
}

void Timer::EndChrono() {
  timerNext.timerActivate = false;
  timerNext.timeLeft = 0;
  DisplayChrono(false);
}

void Timer::DisplayChrono(bool display) {
  for (const mb::Ref<mb::Text>& text : timerText)
    if (text) text->gameObject().setActive(display);
  for (const mb::Ref<mb::GameObject>& obj : readyTimer)
    if (obj) obj->setActive(!display);
}

void Timer::ShowRemaining() {
  timerNext.timeLeft = Remaining();
  const std::string shown = Format(timerNext.timeLeft, secondsToCompleteEvent);
  for (const mb::Ref<mb::Text>& text : timerText)
    if (text && text->text != shown) text->setText(shown);
}

void Timer::FixedUpdate() {
  if (!timerNext.timerActivate) {
    rest();  // StartChrono wakes it again
    return;
  }
  ShowRemaining();
  if (timerNext.timeLeft <= 0.0) {
    timerNext.timerActivate = false;
    timerNext.timeLeft = 0;
    DisplayChrono(false);
  }
}

void Timer::OnApplicationQuit() { Save(); }

std::string Timer::Format(double remainingSeconds, int secondsToCompleteEvent) {
  // Whole seconds, truncated like the components of a time span; never below zero. The
  // leading field is the whole count (minutes past 59 when there is no hour field, hours past
  // 23), so that an hour's countdown starts at 60:00 rather than 00:00.
  const double clamped = std::isfinite(remainingSeconds) ? std::max(remainingSeconds, 0.0) : 0.0;
  const long long total = static_cast<long long>(std::floor(std::min(clamped, 9.0e15)));
  char out[48];
  if (secondsToCompleteEvent > 3600)
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(out, sizeof out, "%02lld:%02lld", total / 60, total % 60);
  return out;
}
