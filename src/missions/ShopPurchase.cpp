/*
 * Splits a purchase into an offer, a payment and a save, all working on the GameManager's user.
 * Offer compares coins and price to choose the dialog and hands item and price over in the popup's
 * fields; Pay checks the coins again, because the balance may have changed since the offer.
 */
#include "missions/ShopPurchase.h"

#include "core/GameManager.h"
#include "core/SaveMachineData.h"
#include "machine/ClawMachine.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

void ShopPurchase::Offer(int price, int itemIndex) {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    // No dialog can open here, so input is given back at once.
    if (!gm || !popup) {
        if (ui) ui->inputEnabled = true;
        return;
    }
    if (gm->user.coin >= price) {
        popup->itemIndex = itemIndex;
        popup->amount = price;
        popup->Show(kConfirmPopup);
    } else {
        popup->Show(kNotEnoughCoinsPopup);
    }
}

bool ShopPurchase::Pay(int price, bool owned) {
    GameManager* gm = GameManager::Instance();
    // A price equal to the balance passes: 50 coins pay for an item of 50.
    if (!gm || owned || price < 0 || gm->user.coin < price) return false;
    gm->SpendCoin(price, true);
    return true;
}

void ShopPurchase::Save() {
    if (GameManager* gm = GameManager::Instance()) gm->SaveUser(gm->gameScreen == 2);
}

ClawMachine* ShopPurchase::Machine() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int m = gm->user.currMachineId;
    if (m < 0 || m >= static_cast<int>(gm->machines.size())) return nullptr;
    return gm->machines[static_cast<size_t>(m)].clawMachine.get();
}

SaveMachineData* ShopPurchase::Data() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int m = gm->user.currMachineId;
    if (m < 0 || m >= static_cast<int>(gm->user.myMachineData.size())) return nullptr;
    // This is the address of the entry itself, so changes made through it land in the user's data.
    return &gm->user.myMachineData[static_cast<size_t>(m)];
}

}  // namespace Nabtopia::Game
