#pragma once
// What the game asks of the device it runs on.
#include <glm/glm.hpp>

namespace mb {

class Screen;

namespace device {

// The game tunes a few layouts for iPhones; the desktop is never one.
constexpr bool isIPhone() { return false; }
// The part of the screen free of notches: x, y, width, height in pixels.
glm::ivec4 safeArea(const Screen& screen);
// Of the running engine's screen; the whole default screen (logged) when no engine runs.
glm::ivec4 safeArea();

}  // namespace device
}  // namespace mb
