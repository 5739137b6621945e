/*
 * Passes a click on a service button up the object tree to the first ServicePanel it meets,
 * together with the button's action and row.
 */
#include "ui/ServiceButton.h"

#include "controls/NabTopiaButton.h"
#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "ui/ServicePanel.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

void ServiceButton::Describe(Fields<ServiceButton>& f) {
    f.Field("action", &ServiceButton::action).Field("index", &ServiceButton::index);
}

void ServiceButton::OnPointerClick(PointerEventData&) { Click(); }

bool ServiceButton::Click() {
    // Without a UiManager there is no lock to respect and the click goes through.
    if (UiManager* ui = UiManager::Instance(); ui && !ui->inputEnabled) return false;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (ServicePanel* panel = o->GetComponent<ServicePanel>()) {
            if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(NabTopiaButton::ClickSound(ButtonGroup::Popup, 0));
            panel->OnButton(action, index);
            return true;
        }
    }
    // False tells the caller that no panel took the click.
    return false;
}

}  // namespace Nabtopia::Game
