#include "economy/Timer.h"

void Timer::Awake() {}
void Timer::FixedUpdate() {}
void Timer::StartChrono() { timerNext.timerActivate = true; }
void Timer::StopChrono() { timerNext.timerActivate = false; }
void Timer::EndChrono() { timerNext.timerActivate = false; }
void Timer::DisplayChrono(bool) {}
std::string Timer::Format(double, int) { return "00:00"; }
