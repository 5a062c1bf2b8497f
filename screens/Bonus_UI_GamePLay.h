#pragma once
// One holder in the fight display's list of active bonuses; it carries the bonus's icon.
#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

class Bonus_UI_GamePLay : public mb::Component {
 public:
  // What the holder template is built from (canvas units).
  struct Record {
    glm::vec2 size{120.f, 120.f};
  };

  mb::Ref<mb::Transform> iconeParent;

  // An instance of the icon template at iconeParent's position and rotation, as its child.
  template <class IconRecord>
  mb::GameObject* SpawnIcone(const mb::Prefab<IconRecord>& icon) {
    mb::Transform* parent = iconeParent ? iconeParent.get() : &transform();
    return icon.instantiate(gameObject().scenes(), parent->position(), parent->rotation(), parent);
  }

  // The holder template the fight display uses: a round plate with an icon slot.
  static mb::Prefab<Record> DefaultTemplate();
};
