// Placeholder bodies until the field lands.
#include "field/FieldSetup.h"

FieldManager* CreateField(mb::SceneManager&) { return nullptr; }
mb::GameObject* CreateBin(mb::SceneManager&) { return nullptr; }
