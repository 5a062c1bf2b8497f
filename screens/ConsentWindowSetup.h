#pragma once
// The consent manager and its window, on a canvas of their own over everything else, kept
// across scene loads. Buttons: "consent-accept", "consent-decline", "consent-more".
#include <string>

#include "platform/scene.h"

class GDPRManager;

// `lookupUrl` empty: no look-up. `checkAtStart`: the manager's first start checks whether the
// player must be asked.
GDPRManager* CreateConsentManager(mb::SceneManager& scenes, const std::string& lookupUrl, bool checkAtStart);
