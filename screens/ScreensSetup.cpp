// Placeholder body until the interface lands.
#include "screens/ScreensSetup.h"

UIController* CreateScreens(mb::SceneManager&) { return nullptr; }
