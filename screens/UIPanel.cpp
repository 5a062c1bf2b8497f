// Placeholder bodies until this class lands.
#include "screens/UIPanel.h"

mb::CanvasGroup* UIPanel::PanelCanvasGroup() { return nullptr; }
void UIPanel::ShowInstantly() {}
void UIPanel::Show(float) {}
void UIPanel::HideInstantly() {}
void UIPanel::Hide(float) {}
void UIPanel::Awake() {}
