/*
 * Assembles the interface parts that the menu code composes, each as a new object under a given
 * parent. Node and Fill create the bare rectangle, one of fixed size at an anchor and the other
 * stretched over its parent. The remaining builders add a component to such a rectangle: Label,
 * Image and MakeButton start from Node, HorizontalFill adjusts what Image returns, and Shade
 * starts from Fill. Nothing is kept here between calls, so callers hold on to the returned pointer
 * if they want to change the part later.
 */
#include "screens/MenuWidgets.h"

#include "platform/sprite_atlas.h"

namespace menu_ui {

mb::GameObject* Node(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size) {
  mb::GameObject* go = mb::ui::create(scenes, std::move(name), parent);
  // The position is an offset from the anchor with y up: anchor {0, 1} with position {16, -155}
  // lands 16 right of and 155 below the parent's top left corner.
  go->getComponent<mb::RectTransform>()->anchorAt(anchor).setSize(size).setPosition(position);
  return go;
}

mb::GameObject* Fill(mb::SceneManager& scenes, std::string name, mb::GameObject* parent) {
  mb::GameObject* go = mb::ui::create(scenes, std::move(name), parent);
  go->getComponent<mb::RectTransform>()->stretch();
  return go;
}

mb::Text* Label(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, std::string text,
                float fontSize, glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                mb::TextAnchor alignment) {
  mb::Text* label = Node(scenes, std::move(name), parent, anchor, position, size)->addComponent<mb::Text>();
  label->setText(std::move(text));
  label->fontSize = fontSize;
  // Sets the floor for shrinking text at 60 percent of the asked size, so a label of 30 may go
  // down to 18.
  label->minFontSize = fontSize * 0.6f;
  label->color = color;
  label->alignment = alignment;
  // Only large text is outlined: a label of 40 or more gets a width of 3, one of 30 gets 0 and its
  // outline colour has no effect.
  label->outlineWidth = fontSize >= 40.f ? 3.f : 0.f;
  label->outlineColor = {0.f, 0.f, 0.f, 0.75f};
  return label;
}

mb::UiImage* Image(mb::SceneManager& scenes, std::string name, mb::GameObject* parent,
                   std::string_view sprite, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size) {
  mb::UiImage* image =
      Node(scenes, std::move(name), parent, anchor, position, size)->addComponent<mb::UiImage>();
  // An empty name leaves the image without a sprite, a case the aspect line below has to allow
  // for.
  if (!sprite.empty()) image->setSprite(sprite);
  image->color = color;
  // Sliced sprites are made to stretch, so they take the full size given; others keep their
  // proportions within it.
  image->preserveAspect = !image->sprite || !image->sprite->sliced();
  return image;
}

mb::Button* MakeButton(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec4 color,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  mb::GameObject* go = Node(scenes, std::move(name), parent, anchor, position, size);
  mb::UiImage* face = go->addComponent<mb::UiImage>();
  face->setSprite("panel");
  face->color = color;
  // The button sits on the same object as its face, so callers reach the face through the button's
  // gameObject() and hang icons and labels under it.
  return go->addComponent<mb::Button>();
}

mb::UiImage* HorizontalFill(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec4 color,
                            glm::vec2 size) {
  mb::UiImage* fill = Image(scenes, std::move(name), parent, "white", color, {0.5f, 0.5f}, {0.f, 0.f}, size);
  // Image turns aspect keeping on for a sprite that is not sliced, which would stop a long, thin
  // bar from taking its full size.
  fill->preserveAspect = false;
  fill->type = mb::UiImage::Type::Filled;
  fill->fillMethod = mb::UiImage::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0.f;
  fill->setRaycastTarget(false);
  return fill;
}

mb::UiImage* Shade(mb::SceneManager& scenes, mb::GameObject* parent) {
  // No sprite is set, only a colour, and the raycast target is left alone, unlike in
  // HorizontalFill, because the shade has to catch taps.
  mb::UiImage* shade = Fill(scenes, "Shade", parent)->addComponent<mb::UiImage>();
  shade->color = kShade;
  return shade;
}

}  // namespace menu_ui
