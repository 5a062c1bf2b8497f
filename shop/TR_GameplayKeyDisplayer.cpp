/*
 * Shows a key count as text against the manager's maximum, and as a row of icons lit from the
 * first one on.
 */
#include "shop/TR_GameplayKeyDisplayer.h"

#include "shop/TR_KeyManager.h"

void TR_GameplayKeyDisplayer::UpdateKeyDisplay(int currentKeyNumber) {
  if (mb::Text* text = _currentKeyRecoltedText.get())
    text->setText(std::to_string(currentKeyNumber) + " / " +
                  std::to_string(TR_KeyManager::Instance()->MaxKeyNumber()));
  for (size_t i = 0; i < _keyIcons.size(); ++i) {
    mb::UiImage* icon = _keyIcons[i].get();
    if (!icon) continue;
    // With 2 keys, icons 0 and 1 are lit and icon 2 is grey. The tint tells them apart even when
    // both sprites are the same.
    const bool held = static_cast<int>(i) < currentKeyNumber;
    icon->setSprite(held ? _enabledColor : _disabledColor);
    icon->color = held ? glm::vec4(1.f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.f);
  }
}
