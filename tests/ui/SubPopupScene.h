#pragma once
// The game's scene with the shell set up and the dialog's widgets bound: what every
// sub-popup test starts from.

#include <string>
#include <type_traits>

#include "localization/LocalizeTextManager.h"
#include "ui/ShellScene.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game::Testing {

class SubPopupScene : public ShellScene {
protected:
    static constexpr int kCoinNormal = 19;
    static constexpr int kCoinHighlight = 20;

    void SetUp() override {
        Initialize();
        popup = ui->subPopupMaker.get();
        ASSERT_NE(popup, nullptr);
        words = LocalizeTextManager::Instance();
        ASSERT_NE(words, nullptr);
        gm->user.coin = 500;
    }

    // The top-bar coin in a look no state leaves it in, so each state can be told apart.
    void MarkTopCoin() {
        ui->topCoinGroup->SetAlpha(0.5f);
        ui->topCoinImage->SetColor({1, 1, 1, 1});
    }
    // The state the dialog left the top-bar coin in (-1 untouched).
    int TopCoinState() const {
        const float a = ui->topCoinGroup->alpha();
        const Platform::Color c = ui->topCoinImage->color();
        const bool normal = c == ui->PaletteColor(kCoinNormal);
        const bool high = c == ui->PaletteColor(kCoinHighlight);
        if (a < 0.01f) return 0;
        if (a > 0.99f) return normal ? 1 : high ? 2 : -9;
        if (normal) return 3;
        if (high) return 4;
        return -1;
    }
    static bool Shown(const Platform::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    template <class C>
    static bool Shown(const Platform::Ref<C>& ref) {
        if constexpr (std::is_same_v<C, Platform::GameObject>) return ref && ref->activeInHierarchy();
        else return ref && ref->gameObject().activeInHierarchy();
    }

    std::string Message(int key, int language = 1) const { return words->popupMessages(key, language); }
    std::string Label(int key, int language = 1) const { return words->buttonLabels(key, language); }

    SubPopupMaker* popup = nullptr;
    LocalizeTextManager* words = nullptr;
};

}  // namespace Nabtopia::Game::Testing
