/*
 * Translates window events into calls on Input and hands back what the window itself must do: quit
 * or toggle fullscreen. Mouse and touch both end up as one pointer in drawable pixels, though they
 * arrive in different units. The router's only state between events is the id of the touch that
 * currently acts as the pointer.
 */
#include "platform/window_events.h"

#include "platform/input.h"

namespace mb {

std::string WindowEventRouter::keyName(const std::string& systemName) { return Input::normalise(systemName); }

WindowEventRouter::Effect WindowEventRouter::route(const WindowEvent& e, Input& input, glm::vec2 windowSize,
                                                   glm::vec2 drawableSize) {
  using Kind = WindowEvent::Kind;
  Effect effect;
  // Window units scale to pixels: x 270 in a 540-wide window with 1080 pixels becomes 540. The
  // lower bound of 1 avoids a division by zero for a window without size.
  const glm::vec2 mouse = e.position * drawableSize / glm::max(windowSize, glm::vec2(1.f));
  const glm::vec2 touch = e.position * drawableSize;
  // A touch must not count twice: the mouse events the system makes from it are dropped.
  const bool finger = !e.fromTouch && e.button == 1;
  switch (e.kind) {
    case Kind::Quit:
      effect.quit = true;
      break;
    case Kind::KeyDown: {
      // Repeats stop here, so holding F11 toggles fullscreen once rather than back and forth.
      if (e.repeat) break;
      const std::string name = keyName(e.key);
      // Alt+Enter is the window's chord alone: the game never sees that Enter.
      const bool alt = input.getKey("left alt") || input.getKey("right alt");
      if (alt && (name == "return" || name == "keypad enter")) {
        effect.toggleFullscreen = true;
        break;
      }
      // Unlike the Enter of the chord above, F11 also goes on to Input as a key press.
      if (name == "f11") effect.toggleFullscreen = true;
      input.keyPressed(name);
      break;
    }
    case Kind::KeyUp:
      input.keyReleased(keyName(e.key));
      break;
    case Kind::MouseDown:
      if (finger) input.pointerDown(mouse);
      break;
    case Kind::MouseMove:
      // Moves pass whatever button is held, while presses and releases need the left one.
      if (!e.fromTouch) input.pointerMoved(mouse);
      break;
    case Kind::MouseUp:
      if (finger) input.pointerUp(mouse);
      break;
    case Kind::TouchDown:
      // While one touch is held, a second one's press is skipped, and its moves and lift fail the
      // id comparison. With no touch held, `finger_` is empty and equals no id.
      if (!finger_) {
        finger_ = e.finger;
        input.pointerDown(touch);
      }
      break;
    case Kind::TouchMove:
      if (finger_ == e.finger) input.pointerMoved(touch);
      break;
    case Kind::TouchUp:
      if (finger_ == e.finger) {
        finger_.reset();
        input.pointerUp(touch);
      }
      break;
    case Kind::FocusLost:
      input.focusChanged(false);
      break;
    case Kind::FocusGained:
      input.focusChanged(true);
      break;
    case Kind::Other:
      break;
  }
  return effect;
}

}  // namespace mb
