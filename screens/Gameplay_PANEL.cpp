// Placeholder bodies until this class lands.
#include "screens/Gameplay_PANEL.h"

void Gameplay_PANEL::TutoInit() {}
void Gameplay_PANEL::DisplayTuto(int, bool) {}
void Gameplay_PANEL::InitNukeButton(int) {}
void Gameplay_PANEL::InitNukeButtonEndLess(int) {}
void Gameplay_PANEL::EditNukeButton() {}
void Gameplay_PANEL::StartBackNukeCount() {}
void Gameplay_PANEL::SetNukeAvailable() {}
void Gameplay_PANEL::SetNuke(bool, bool) {}
void Gameplay_PANEL::DisplayNukeButton(bool) {}
void Gameplay_PANEL::DisplayNukeInfo() {}
void Gameplay_PANEL::InitBonusInGame() {}
void Gameplay_PANEL::InitEndless() {}
void Gameplay_PANEL::InitJauge(int) {}
void Gameplay_PANEL::EditJauge(int) {}
void Gameplay_PANEL::DisplayBestEndless() {}
void Gameplay_PANEL::InitBossLife(float) {}
void Gameplay_PANEL::EditBossLife(float) {}
void Gameplay_PANEL::StartChronoBoss(float) {}
void Gameplay_PANEL::SetSpeedButton(const std::string&) {}
