#pragma once
// The calls to action of the game scene: the CTA manager and one full-screen offer per
// timed bonus, on a canvas of their own over the interface.
namespace mb {
class SceneManager;
}
class CTAManager;

CTAManager* CreateCallsToAction(mb::SceneManager& scenes);
