#pragma once
// One case of the field, named by its index in the saved keys.
#include "platform/object.h"
#include "platform/scene.h"

class Unit;

class FieldCase : public mb::Component {
 public:
  int Index = 0;
  mb::Ref<Unit> unitOnIt;
  int rangeToAdd = 0;
  bool isLock = true;
  int lvlUnlock = 3;
};
