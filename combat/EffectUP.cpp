// Placeholder body until this class lands.
#include "combat/EffectUP.h"

void EffectUP::PlayEffect(const std::string&) {}
