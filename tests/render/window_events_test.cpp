// What the window's events do to the game's input: the one finger, pixels, keys, F11.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/window_events.h"

namespace mb {
namespace {

using Kind = WindowEvent::Kind;

// Positions are in window units, as the router expects for the mouse. Button 1 is the left one,
// and fromTouch marks a mouse event that was made from a touch.
WindowEvent mouse(Kind kind, glm::vec2 at, int button = 1, bool fromTouch = false) {
  WindowEvent e;
  e.kind = kind;
  e.position = at;
  e.button = button;
  e.fromTouch = fromTouch;
  return e;
}
// Here the position is a fraction of the window, from 0 to 1, and not a count of units. The finger
// number tells apart touches that overlap.
WindowEvent touch(Kind kind, int64_t finger, glm::vec2 at) {
  WindowEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = at;
  return e;
}

// One row of the table: the events go in by order, and the pointer events must come out exactly as
// listed. An empty list means that nothing may reach the game.
struct Feed {
  const char* what;
  std::vector<WindowEvent> events;
  std::vector<PointerEvent> expected;
};

TEST(WindowEvents, TheLeftButtonAndTheFirstTouchAreOneFingerInDrawablePixels) {
  using P = PointerEvent::Phase;
  // A HiDPI window: 270 x 480 units, 540 x 960 pixels.
  const glm::vec2 window(270, 480), drawable(540, 960);
  // The two sources scale differently. Mouse units are multiplied by drawable over window, here 2,
  // so {10, 20} becomes {20, 40}. Touch fractions are multiplied by the drawable size, so {0.5,
  // 0.25} becomes {270, 240}.
  const Feed feeds[] = {
      {"a left click and drag, scaled to pixels",
       {mouse(Kind::MouseDown, {10, 20}), mouse(Kind::MouseMove, {15, 25}), mouse(Kind::MouseUp, {15, 30})},
       {{P::Down, {20, 40}}, {P::Drag, {30, 50}}, {P::Up, {30, 60}}}},
      {"other buttons and hovering are not the finger",
       {mouse(Kind::MouseMove, {1, 1}), mouse(Kind::MouseDown, {10, 20}, 3),
        mouse(Kind::MouseUp, {10, 20}, 3)},
       {}},
      {"a touch, across the window from 0 to 1",
       {touch(Kind::TouchDown, 7, {0.5f, 0.25f}), touch(Kind::TouchMove, 7, {0.5f, 0.5f}),
        touch(Kind::TouchUp, 7, {1, 1})},
       {{P::Down, {270, 240}}, {P::Drag, {270, 480}}, {P::Up, {540, 960}}}},
      {"a second finger is ignored until the first lifts",
       {touch(Kind::TouchDown, 1, {0, 0}), touch(Kind::TouchDown, 2, {1, 1}),
        touch(Kind::TouchMove, 2, {1, 0}), touch(Kind::TouchUp, 2, {1, 0}),
        touch(Kind::TouchUp, 1, {0, 0.5f}), touch(Kind::TouchDown, 2, {0.5f, 0.5f})},
       {{P::Down, {0, 0}}, {P::Up, {0, 480}}, {P::Down, {270, 480}}}},
      {"mouse events made from a touch do not count twice",
       {touch(Kind::TouchDown, 1, {0.5f, 0.5f}), mouse(Kind::MouseDown, {135, 240}, 1, true),
        mouse(Kind::MouseMove, {140, 240}, 1, true), mouse(Kind::MouseUp, {140, 240}, 1, true),
        touch(Kind::TouchUp, 1, {0.5f, 0.5f})},
       {{P::Down, {270, 480}}, {P::Up, {270, 480}}}},
  };
  for (const Feed& f : feeds) {
    // Both are new for each row, since the router remembers which finger is down and a row must
    // not inherit it from the row before.
    Input input;
    WindowEventRouter router;
    for (const WindowEvent& e : f.events) router.route(e, input, window, drawable);
    // Routed events become readable through pointerEvents once they are dispatched, so this comes
    // after the whole row and before the comparison.
    input.dispatchPointer();
    const auto& got = input.pointerEvents();
    // The sizes must agree before the loop indexes both lists. ASSERT leaves the test here, so the
    // rows after a wrong count are not run.
    ASSERT_EQ(got.size(), f.expected.size()) << f.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].phase, f.expected[i].phase) << f.what << " #" << i;
      EXPECT_EQ(got[i].position, f.expected[i].position) << f.what << " #" << i;
    }
  }
}

TEST(WindowEvents, KeysArriveByTheirLowerCaseNamesAndF11AsksForFullscreen) {
  Input input;
  WindowEventRouter router;
  const glm::vec2 size(540, 960);
  // Sends one key event and hands back the router's answer. What the game sees is read from the
  // shared input, which keeps its state from call to call.
  auto key = [&](Kind kind, const char* name, bool repeat = false) {
    WindowEvent e;
    e.kind = kind;
    e.key = name;
    e.repeat = repeat;
    return router.route(e, input, size, size);
  };
  EXPECT_FALSE(key(Kind::KeyDown, "Escape").toggleFullscreen);
  EXPECT_TRUE(input.getKeyDown("escape"));
  EXPECT_TRUE(key(Kind::KeyDown, "F11").toggleFullscreen);
  // The repeat flag is what separates a held key from a new press; without it, holding F11 would
  // flip the window back and forth.
  EXPECT_FALSE(key(Kind::KeyDown, "F11", true).toggleFullscreen) << "holding F11 toggles once";
  key(Kind::KeyDown, "A");
  key(Kind::KeyDown, "Space");
  EXPECT_TRUE(input.getKey("a"));
  EXPECT_TRUE(input.getKey("space"));
  key(Kind::KeyUp, "A");
  // No frame has ended since the press, so the key is no longer held while its release is visible
  // in this same frame.
  EXPECT_FALSE(input.getKey("a"));
  EXPECT_TRUE(input.getKeyUp("a"));

  WindowEvent quit;
  quit.kind = Kind::Quit;
  EXPECT_TRUE(router.route(quit, input, size, size).quit);
}

// Each Enter goes to one side: either the router takes it as the chord or the game receives it as
// a key. The rows cover both Alts, both Enters, no modifier and a wrong modifier.
TEST(WindowEvents, AltEnterTogglesFullscreenWithoutTheGameSeeingThatEnter) {
  const glm::vec2 size(540, 960);
  struct Case {
    const char* what;
    const char* modifier;  // held first, or null
    const char* enter;
    bool toggles;
  };
  const Case cases[] = {
      {"left Alt and Return", "Left Alt", "Return", true},
      {"right Alt and the keypad's Enter", "Right Alt", "Keypad Enter", true},
      {"Return alone is a key for the game", nullptr, "Return", false},
      {"Ctrl and Return is not the chord", "Left Ctrl", "Return", false},
  };
  for (const Case& c : cases) {
    // A modifier held in one row must not turn the next row's plain Return into a chord, so the
    // input and the router start afresh.
    Input input;
    WindowEventRouter router;
    auto key = [&](Kind kind, const char* name) {
      WindowEvent e;
      e.kind = kind;
      e.key = name;
      return router.route(e, input, size, size);
    };
    if (c.modifier) key(Kind::KeyDown, c.modifier);
    EXPECT_EQ(key(Kind::KeyDown, c.enter).toggleFullscreen, c.toggles) << c.what;
    // The opposite of the toggle, on purpose: a chord that also reached the game would press
    // something there. The names are asked for with their capitals, so the last two rows need a
    // lookup that disregards case.
    EXPECT_EQ(input.getKeyDown(c.enter), !c.toggles) << c.what;
  }
}

// The releases of whatever was held go to another window, so the router has to make them up itself
// when the focus goes. Otherwise Alt would stay down for good and the next Enter would toggle
// fullscreen.
TEST(WindowEvents, LosingTheFocusLetsGoOfHeldKeysAndThePointer) {
  Input input;
  WindowEventRouter router;
  const glm::vec2 size(540, 960);
  auto send = [&](Kind kind, const char* name = "") {
    WindowEvent e;
    e.kind = kind;
    e.key = name;
    router.route(e, input, size, size);
  };
  ASSERT_TRUE(input.focused());
  send(Kind::KeyDown, "Left Alt");  // Alt+Tab: the Tab and Alt's release go to the other window
  router.route(mouse(Kind::MouseDown, {10, 10}), input, size, size);
  send(Kind::FocusLost);
  EXPECT_FALSE(input.focused());
  EXPECT_FALSE(input.getKey("left alt"));
  // The made-up release looks like a real one to the game: code waiting for the key to come up
  // sees it in this frame.
  EXPECT_TRUE(input.getKeyUp("left alt"));
  EXPECT_FALSE(input.pointerHeld());
  input.dispatchPointer();
  // The press and the made-up Up. The count is asserted first because the next line reads the
  // second entry.
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[1].phase, PointerEvent::Phase::Up);
  // Closes the frame, so the presses and releases so far do not mix with what follows the return
  // of the focus.
  input.endFrame();

  send(Kind::FocusGained);
  EXPECT_TRUE(input.focused());
  send(Kind::KeyDown, "Return");
  EXPECT_TRUE(input.getKeyDown("return")) << "an Alt let go of while away does not make Enter a chord";
}

}  // namespace
}  // namespace mb
