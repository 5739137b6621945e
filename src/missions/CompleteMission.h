#pragma once
// The completion screen after a whole mission set: the machine's pictures, the three
// missions turning into their bonus, the total counted up, an offer to triple it for a
// rewarded video, and "Continue", which pays the bonus and opens the mission maker.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

struct MissionInfo;
struct Prize;

class CompleteMission : public Platform::Component {
    NAB_COMPONENT(CompleteMission)
public:
    struct CompleteMissionSlot {
        std::array<Platform::Ref<Platform::RectTransform>, 2> slotRectT{};
        Platform::Ref<Platform::Image> iconPrize;
        Platform::Ref<Platform::Image> iconRank;
        Platform::Ref<Platform::Text> count;
        Platform::Ref<Platform::Text> resultBonus;
    };

    static void Describe(Platform::Fields<CompleteMission>& f);
    // Rank times target, summed over the set's missions (missing prizes count nothing).
    static int BonusOf(const std::vector<Prize>& prizes, const std::vector<MissionInfo>& missions);

    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);
    void OnEnable() override;
    void OnDisable() override;

    void SetupResult();
    Platform::Routine BonusRoutine();
    Platform::Routine TripleBonusRoutine();
    Platform::Routine CollectRoutine();
    // "CoinsX3": the rewarded video; one finished video triples the bonus once.
    void OnTriplePressed();
    void OnVideoResult(bool finished);
    void OpenMissionMaker();
    void ScrollBackground(float t);

    std::vector<CompleteMissionSlot> slots;
    Platform::Ref<Platform::Text> totalText;
    std::array<Platform::Ref<Platform::Image>, 3> icons{};
    std::vector<Platform::Ref<Platform::GameObject>> revealObjects;
    std::array<Platform::Ref<Platform::Text>, 5> labels{};
    std::array<Platform::Ref<Platform::CanvasGroup>, 4> groups{};
    Platform::Ref<Platform::RectTransform> tripleBadge;
    std::array<Platform::Ref<Platform::RectTransform>, 2> buttons{};
    int bonus = 0;
    // The first enable and disable come from the set-up's own show and hide.
    bool initialized = false;
    int scrollTweenId = 0;
    Platform::Ref<Platform::RawImage> background;
    bool tripled = false;
    bool videoShowing = false;
    bool collecting = false;
    int language = 1;

private:
    void SetGroupAlpha(int group, float alpha);
    void FadeGroup(int group, float duration, bool inputAfter);
    void LockButtons(bool locked);
    void ResetFaces();
};

}  // namespace Nabtopia::Game
