#pragma once
// A key counter ("2 / 3" and a row of key icons, held ones lit).
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class TR_GameplayKeyDisplayer : public mb::Component {
 public:
  mb::Ref<mb::Text> _currentKeyRecoltedText;
  std::vector<mb::Ref<mb::UiImage>> _keyIcons;
  std::string _enabledColor = "key";   // sprite of a held key
  std::string _disabledColor = "key";  // sprite of a missing one

  void UpdateKeyDisplay(int currentKeyNumber);
};
