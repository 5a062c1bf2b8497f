// Placeholder bodies until this class lands.
#include "screens/Success_PANEL.h"

void Success_PANEL::InitSuccessPanel() {}
void Success_PANEL::OpenMoreGame() {}
