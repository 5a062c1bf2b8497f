#include "screens/SettingToggle.h"

#include "settings/VibrationManager.h"

void SettingToggle::Toggle() {
  if (!read || !write) return;
  write(!read());
  VibrationManager::VibrateSelection();
  Refresh();
}

void SettingToggle::Refresh() {
  const bool on = read && read();
  if (mb::Text* text = stateText.get()) text->setText(on ? "开" : "关");
  if (mb::UiImage* image = face.get()) image->color = on ? kOnColor : kOffColor;
}
