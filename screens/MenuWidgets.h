#pragma once
// Small builders for the menu's and result screens' interface parts: a node anchored at one
// point of its parent, a label, an image, a button with its face. Sizes and positions are
// canvas units (1080 × 1920 portrait, y up).
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene.h"
#include "platform/ui.h"

namespace menu_ui {

inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kGold{1.f, 0.84f, 0.25f, 1.f};
inline constexpr glm::vec4 kRed{0.95f, 0.27f, 0.22f, 1.f};
inline constexpr glm::vec4 kGreen{0.3f, 0.72f, 0.3f, 1.f};
inline constexpr glm::vec4 kOrange{0.96f, 0.55f, 0.16f, 1.f};
inline constexpr glm::vec4 kBlue{0.25f, 0.55f, 0.9f, 1.f};
inline constexpr glm::vec4 kGrey{0.45f, 0.47f, 0.5f, 1.f};
inline constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.22f, 0.94f};
// The window of a pop-up or a panel over the menu: opaque, so nothing behind shows through.
inline constexpr glm::vec4 kWindow{0.13f, 0.16f, 0.22f, 1.f};
// A plate on such a window (a settings row).
inline constexpr glm::vec4 kWindowPlate{0.19f, 0.23f, 0.31f, 1.f};
// The backdrop behind a modal window: everything else reads as out of play.
inline constexpr glm::vec4 kShade{0.f, 0.f, 0.f, 0.72f};

// A node whose anchors and pivot sit at `anchor` of the parent, `position` away from it.
mb::GameObject* Node(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size);
// A node filling its parent.
mb::GameObject* Fill(mb::SceneManager& scenes, std::string name, mb::GameObject* parent);
mb::Text* Label(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, std::string text,
                float fontSize, glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                mb::TextAnchor alignment = mb::TextAnchor::MiddleCenter);
mb::UiImage* Image(mb::SceneManager& scenes, std::string name, mb::GameObject* parent,
                   std::string_view sprite, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size);
// A button face (a tinted panel) that scripts click by `name`.
mb::Button* MakeButton(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec4 color,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A horizontal fill of `size` centred in `parent`, growing from the left as its amount goes
// from 0 to 1; it takes no taps.
mb::UiImage* HorizontalFill(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec4 color,
                            glm::vec2 size);
// A full-screen shade that swallows taps, for modal pop-ups and panels.
mb::UiImage* Shade(mb::SceneManager& scenes, mb::GameObject* parent);

inline void SetShown(mb::GameObject* go, bool shown) {
  if (go) go->setActive(shown);
}

}  // namespace menu_ui
