#pragma once
// The mission panel of the play screen and the counting of won prizes.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class MissionHud : public Platform::Component {
    NAB_COMPONENT(MissionHud)
public:
    static MissionHud* Instance() { return instance_; }
    static void Describe(Platform::Fields<MissionHud>& f);

    void Awake() override;
    void OnDestroy() override;

    // The shell's set-up and language change.
    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);

    bool IsProcessing() const { return processing; }
    // A prize fell into the basket: it leaves the cabinet and is counted.
    void OnPrizeInBasket(Platform::GameObject& prize);
    void FinishUncounted();

    bool processing = false;
    int rankPoints = 0;
    // Prizes taken out of the cabinet by the basket (a statistic of the run).
    int prizesReceived = 0;
    int language = 1;

private:
    static inline MissionHud* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
