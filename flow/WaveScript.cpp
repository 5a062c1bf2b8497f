// Placeholder bodies until this class lands.
#include "flow/WaveScript.h"

void WaveScript::InitEnemies(bool) {}
void WaveScript::GetEnemiesInChildren() {}
