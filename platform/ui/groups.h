#pragma once
// What the panel groups above an object allow.
#include "platform/ui.h"

namespace mb::ui_detail {

// Every enabled CanvasGroup on the object and its parents is interactable.
inline bool groupsAllowInteraction(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable()) return false;
  return true;
}

}  // namespace mb::ui_detail
