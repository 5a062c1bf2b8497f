#include "field/FakeCounter.h"

#include <string>

#include "platform/engine.h"

void FakeCounter::Start() {
  mb::Text* label = text ? text.get() : gameObject().getComponent<mb::Text>();
  if (!label) return;
  // The fraction is dropped, as a counter shows whole numbers.
  const int shown = static_cast<int>(engine().random().range(RandomAmplitude.x, RandomAmplitude.y));
  label->setText(Prefix + std::to_string(shown) + Suffix);
}
