/*
 * Feeds pointer and key events into Input and checks who receives them and how long their state
 * lasts. A press is offered to the interface handler first, and its answer decides where the whole
 * gesture goes; gestures it declines reach the game view handlers with a world position found from
 * a ray. The pointer tests run engine frames, while the key test ends frames by hand.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace mb {
namespace {

using test::EngineTest;

// Records what reaches the game view. Entry i of world belongs to entry i of seen.
struct FieldStandIn : Component, GameViewPointerHandler {
  std::vector<std::string> seen;
  std::vector<glm::vec3> world;
  // Passes itself twice, once as the handler and once as the component.
  void Awake() override { engine().input().addGameViewHandler(*this, *this); }
  void OnPointerDown(const PointerData& d) override { note("down", d); }
  void OnDrag(const PointerData& d) override { note("drag", d); }
  void OnPointerUp(const PointerData& d) override { note("up", d); }
  void note(const char* what, const PointerData& d) {
    seen.push_back(what);
    world.push_back(d.worldPosition);
  }
};

TEST_F(EngineTest, TheInterfaceTakesWholeGesturesAndTheRestReachesTheGameView) {
  Input& in = engine.input();
  std::vector<std::string> ui;
  // A button occupies the top 100 pixels.
  in.setInterfaceHandler([&](const PointerEvent& e) {
    ui.push_back(std::to_string(static_cast<int>(e.phase)));
    // Only the answer to a press depends on the position, so a press at y = 50 is taken and one at
    // y = 400 is declined.
    return e.phase != PointerEvent::Phase::Down || e.position.y < 100;
  });
  // A camera looking straight down from y = 10.
  in.setRayProvider([](glm::vec2 p) { return Ray{{p.x / 10, 10, p.y / 10}, {0, -1, 0}}; });
  FieldStandIn* field = engine.scenes().create("field")->addComponent<FieldStandIn>();

  in.pointerDown({50, 50});   // on the button
  in.pointerMoved({50, 500}); // dragged off it: still the button's
  in.pointerUp({50, 500});
  frames(1);
  EXPECT_EQ(ui, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_TRUE(field->seen.empty());

  ui.clear();
  in.pointerDown({200, 400});
  frames(1);
  EXPECT_TRUE(in.getMouseButtonDown(0) == false) << "per-frame flags are cleared after the frame";
  EXPECT_TRUE(in.getMouseButton(0));
  in.pointerMoved({220, 400});
  in.pointerUp({220, 400});
  frames(1);
  EXPECT_EQ(ui, (std::vector<std::string>{"0"})) << "the interface was asked about the press only";
  EXPECT_EQ(field->seen, (std::vector<std::string>{"down", "drag", "up"}));
  // The ray starts at pixel / 10 and goes straight down to y = 0, so the press at (200, 400) lands
  // on x = 20, z = 40.
  EXPECT_NEAR(field->world[0].x, 20.f, 1e-4f);
  EXPECT_NEAR(field->world[0].z, 40.f, 1e-4f);
  EXPECT_NEAR(field->world[0].y, 0.f, 1e-4f);
  EXPECT_FALSE(in.getMouseButton(0));

  // A destroyed handler is forgotten.
  engine.scenes().destroy(&field->gameObject());
  frames(1);
  // There is nothing to assert: the test passes if these events do not reach the destroyed
  // component.
  in.pointerDown({300, 300});
  in.pointerUp({300, 300});
  frames(1);
}

TEST_F(EngineTest, StrayMovesAndReleasesWithoutAPressAreIgnored) {
  Input& in = engine.input();
  // With no interface handler set, presses go straight to the game view.
  FieldStandIn* field = engine.scenes().create("field")->addComponent<FieldStandIn>();
  in.pointerMoved({10, 10});
  in.pointerUp({10, 10});
  frames(1);
  EXPECT_TRUE(field->seen.empty());
  in.pointerDown({10, 10});
  in.pointerDown({20, 20});  // a second press first releases the first
  frames(1);
  // Without the "up" in the middle, the handler would see two presses and no end to the first.
  EXPECT_EQ(field->seen, (std::vector<std::string>{"down", "up", "down"}));
}

TEST(Input, KeysAreCaseInsensitiveAndATapLastsOneFrame) {
  Input in;
  // A tap counts as pressed and held at once, and needs no release: ending the frame clears both.
  in.keyTapped("Escape");
  EXPECT_TRUE(in.getKeyDown("escape"));
  EXPECT_TRUE(in.getKey("ESCAPE"));
  in.endFrame();
  EXPECT_FALSE(in.getKey("escape"));
  EXPECT_FALSE(in.getKeyDown("escape"));
  in.keyPressed("a");
  // A repeated press without a release, as a held key may send, must not count as a new one.
  in.keyPressed("a");
  in.endFrame();
  EXPECT_TRUE(in.getKey("a"));
  EXPECT_FALSE(in.getKeyDown("a")) << "holding is not pressing again";
  in.keyReleased("A");
  EXPECT_TRUE(in.getKeyUp("a"));
}

}  // namespace
}  // namespace mb
