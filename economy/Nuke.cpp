#include "economy/Nuke.h"

void Nuke::Launch() {
  launched = true;
  gameObject().scenes().destroy(&gameObject(), 2.f);
}
