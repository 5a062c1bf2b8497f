#pragma once
// A real-time countdown kept in a small file of the data folder, so it runs on while the game
// is closed: the timed bonuses, the endless mode's cool-down, a rewarded button's cool-down.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Timer : public mb::Component {
 public:
  struct TimerData {
    std::string timerName;     // names the file: "/Timer_" + timerName + ".txt"
    bool timerActivate = false;
    double nextEpochTime = 0;  // the end, in seconds from 1970-01-01 00:00:00
    double timeLeft = 0;       // seconds, recomputed at every step while running
  };

  std::vector<mb::Ref<mb::Text>> timerText;         // the remaining time, while running
  std::vector<mb::Ref<mb::GameObject>> readyTimer;  // shown while not running
  int secondsToCompleteEvent = 10;
  TimerData timerNext;

  void StartChrono();
  // Stops and writes the file; EndChrono stops without writing.
  void StopChrono();
  void EndChrono();
  virtual void DisplayChrono(bool display);

  bool running() const { return timerNext.timerActivate; }
  // "MM:SS", or "HH:MM:SS" for a timer longer than an hour.
  static std::string Format(double remainingSeconds, int secondsToCompleteEvent);

 protected:
  void Awake() override;
  void FixedUpdate() override;
};
