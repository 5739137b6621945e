#include "machine/PrizeBasketTrigger.h"

#include "core/GameManager.h"
#include "missions/MissionHud.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

void PrizeBasketTrigger::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.CompareTag("PrizeCore")) {
        // The interface's HUD; before the interface has found it, the one HUD there is.
        UiManager* ui = UiManager::Instance();
        MissionHud* hud = ui && ui->missionHud ? ui->missionHud.get() : MissionHud::Instance();
        if (hud) hud->OnPrizeInBasket(o);
    } else if (o.CompareTag("GiftBox")) {
        if (GameManager* gm = GameManager::Instance()) gm->ReceiveGiftBox();
    }
}

}  // namespace Nabtopia::Game
