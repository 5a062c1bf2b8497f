/*
 * Flips one setting through its read and write callbacks, then redraws the switch from the value
 * read back.
 */
#include "screens/SettingToggle.h"

#include "platform/log.h"

void SettingToggle::Toggle() {
  if (!read || !write) return;
  write(!read());
  if (!ButtonImage || !ON || !OFF) {
    mb::log::error(toggleName + " : One or more public references aren't set. ");
    return;
  }
  Refresh();
}

void SettingToggle::Refresh() {
  // With no reader bound, the switch shows as off.
  const bool on = read && read();
  if (mb::UiImage* image = ButtonImage.get(); image && ON && OFF) image->setSprite(on ? ON : OFF);
  if (mb::UiImage* image = face.get()) image->color = on ? kOnColor : kOffColor;
}
