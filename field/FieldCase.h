#pragma once
// One case of the field, named by its index in the saved keys ("Unit_Case" + Index ...).
#include <string>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"

class Unit;

class FieldCase : public mb::Component {
 public:
  int Index = 0;
  mb::Ref<Unit> unitOnIt;
  mb::Ref<mb::MeshRenderer> visuelCase;
  int rangeToAdd = 0;
  bool isLock = true;
  int lvlUnlock = 3;
  mb::Ref<mb::GameObject> lockObj;
  mb::Ref<mb::TextMesh> textLvl;
  mb::Ref<mb::GameObject> OverIT_Preview;

  static std::string KeyCase(int index) { return "Unit_Case" + std::to_string(index); }
  static std::string KeyLevel(int index) { return "Unit_Level" + std::to_string(index); }
  static std::string KeyStars(int index) { return "Unit_StarsLevel" + std::to_string(index); }

  // Restores the saved unit of this case, then locks or unlocks it for the scene.
  void InitUnitOnCase();
  void Register(Unit& unit);
  void UnRegister();
  void UpdateData();
  void lockField();
  void UnlockField();
  void DisplayCase(bool display);
  void DisplayOverIT(bool display);

 private:
  // Places the saved unit of kind `id` with its saved level and stars, or empties the case.
  void RestoreUnit(int id);
};
