/*
 * Passes a click on to the prize panel's CloseNameLabel, and does nothing while the interface or
 * that panel is missing.
 */
#include "controls/DialogueCloseButton.h"

#include "missions/Prizes.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

void DialogueCloseButton::OnPointerClick(Platform::PointerEventData&) {
    if (UiManager* ui = UiManager::Instance(); ui && ui->prizes) ui->prizes->CloseNameLabel();
}

}  // namespace Nabtopia::Game
