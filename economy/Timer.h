#pragma once
// A real-time countdown kept in a small file of the data folder, so it runs on while the game
// is closed: the timed bonuses, the endless mode's cool-down, a rewarded button's cool-down.
//
// The end is stored as a wall-clock date (seconds from 1970-01-01 00:00:00 UTC), so moving
// the device clock moves the end with it; the remaining time is worked out again at every
// physics step. Give timerName before the component wakes (inside a build scope): the file is
// read at creation.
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
  // Whole seconds left while running (rounded up, so a countdown reads 1 until it ends), else 0.
  int secondsLeft() const;
  // "MM:SS", or "HH:MM:SS" for a timer longer than an hour.
  static std::string Format(double remainingSeconds, int secondsToCompleteEvent);
  // The file's name in the data folder.
  std::string fileName() const { return "/Timer_" + timerNext.timerName + ".txt"; }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;

 private:
  // Reads the file; a missing, damaged or unreadable one leaves the timer stopped (one line).
  void Restore();
  void Save();
  // Remaining seconds against the wall clock now.
  double Remaining() const;
  void ShowRemaining();
};
