/*
 * Forwards safe-area questions to a Screen: the caller's, the running engine's, or a
 * default-constructed one when no engine exists.
 */
#include "platform/device.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace mb::device {

glm::ivec4 safeArea(const Screen& screen) { return screen.safeArea(); }

glm::ivec4 safeArea() {
  if (!Engine::exists()) {
    log::error("Safe area asked for with no engine running; using the default screen");
    return Screen{}.safeArea();
  }
  return Engine::get().screen().safeArea();
}

}  // namespace mb::device
