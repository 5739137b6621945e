#pragma once
// What the prize shop and the customize page share about paying for an item: the offer
// (the purchase dialog, or the not-enough-coins dialog), the payment and the save.

namespace Nabtopia::Game {

class ClawMachine;
struct SaveMachineData;

struct ShopPurchase {
    static constexpr int kConfirmPopup = 6;
    static constexpr int kNotEnoughCoinsPopup = 37;

    // Opens the purchase dialog with the price when the player has the coins, else the
    // not-enough-coins dialog. Nothing is paid here.
    static void Offer(int price, int itemIndex);
    // Pays once, at the moment of payment: false (nothing taken) when the item is owned
    // already or the coins no longer suffice. The coins are spent with the shop's sound.
    static bool Pay(int price, bool owned);
    // Writes the save at once, so a purchase survives a crash before the popup closes.
    static void Save();
    // The current machine and its save entry; null when either is missing.
    static ClawMachine* Machine();
    static SaveMachineData* Data();
};

}  // namespace Nabtopia::Game
