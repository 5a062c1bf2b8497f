// Placeholder bodies until this class lands.
#include "screens/Menu_PANEL.h"

void Menu_PANEL::InitRoadMap(WorldScript*, int, const std::string&) {}
void Menu_PANEL::DisplayTuToMenuStep(int) {}
void Menu_PANEL::DisplayBuyBouton(bool) {}
void Menu_PANEL::DisplayEndLessButton(bool) {}
void Menu_PANEL::DisplayUpgradeHeroButton(bool) {}
void Menu_PANEL::DisplayNotifUpgradeHero(int) {}
void Menu_PANEL::DisplayEndless() {}
void Menu_PANEL::BackToNormalAfterEndless() {}
void Menu_PANEL::DisplayNotificationAskPanel(bool) {}
void Menu_PANEL::CheckCanBuy(bool, bool, bool) {}
void Menu_PANEL::DisplayPopUpNewUNIT(const UnitTemplate&) {}
void Menu_PANEL::ShakeButtonBuy() {}
void Menu_PANEL::DisplayPopUPWorld(WorldScript&, bool) {}
