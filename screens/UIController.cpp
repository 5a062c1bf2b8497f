// Placeholder bodies until this class lands.
#include "screens/UIController.h"

void UIController::ShowPanel(UIPanelName, bool) {}
void UIController::ShowPanelInstantly(UIPanelName, bool) {}
void UIController::HidePanel(UIPanelName) {}
void UIController::HidePanel(int) {}
void UIController::HidePanelInstantly(UIPanelName) {}
void UIController::HidePanelInstantly(int) {}
int UIController::GetPanelIndex(UIPanelName) const { return 0; }
void UIController::ShowPreviousPanel() {}
void UIController::ShowPreviousPanelInstantly() {}
void UIController::ShowCashOverlay() {}
void UIController::HideCashOverlay() {}
void UIController::Flash() {}
void UIController::SetScreenBottomOffset(float) {}
UIPanelName UIController::TopPanelName() const { return UIPanelName::UNDEFINED; }
void UIController::InitRoadMap(WorldScript*, int, const std::string&) {}
void UIController::DisplayTuToMenuStep(int) {}
void UIController::DisplayButtonMenu(bool) {}
void UIController::DisplayEndlessButton(bool) {}
void UIController::DisplayUpgradeHeroButton(bool) {}
void UIController::DisplayNotifUpgradeHero(int) {}
void UIController::DisplayEndLessScreen() {}
void UIController::DisplayNotificationEndLess(bool) {}
void UIController::CheckCanBuy(bool, bool, bool) {}
void UIController::UnlockUnitPopUP(const UnitTemplate&) {}
void UIController::ShakeButtonBuy() {}
void UIController::DisplayPopUPWorld(WorldScript&, bool) {}
void UIController::HideTutoGamePlay() {}
void UIController::DisplayTutoGamePlay(int, bool) {}
void UIController::InitNukeButton(int) {}
void UIController::InitNukeButtonEndLess(int) {}
void UIController::EditNukeButton() {}
void UIController::StartBackNukeCount() {}
void UIController::SetNukeAvailable() {}
void UIController::SetNukeButton(bool, bool) {}
void UIController::DisplayNukeButton(bool) {}
void UIController::DisplayInfoNuke() {}
void UIController::InitBonusInGame() {}
void UIController::InitEndLess() {}
void UIController::InitJauge(int) {}
void UIController::EditJauge(int) {}
void UIController::DisplayBestEndless() {}
void UIController::InitBossLife(float) {}
void UIController::EditBossLife(float) {}
void UIController::StartChronoBoss(float) {}
void UIController::SetSpeedButton(const GameManager_Game::TypeSpeed&) {}
void UIController::InitGameOver() {}
void UIController::InitSuccessScreen() {}
void UIController::Awake() {}
void UIController::Start() {}
void UIController::Update() {}
