#pragma once
// The banners the result sequence flashes over the machine: the combo banner and the
// mission-complete banner (first, second or third of the set), both with a tier label
// that blinks between its base and lit pictures.

#include <vector>

#include "platform/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Nabtopia::Game {

enum class ComboTier { Tier0, Tier1, Tier2, Tier3, Tier4 };

class ResultFx : public Platform::Component {
    NAB_COMPONENT(ResultFx)
public:
    static void Describe(Platform::Fields<ResultFx>& f);

    void Start() override;
    void Bind();

    void ShowMissionComplete(int index, int tier);
    void ShowCombo(int tier);
    void SetBaseFrame();
    void ShowLitFrame();
    void ShowBaseFrame();
    void StartBlink();
    void Finish();

    ComboTier tier = ComboTier::Tier0;
    std::vector<Platform::SpritePtr> countSprites;
    std::vector<Platform::SpritePtr> labelSprites;
    Platform::Ref<Platform::Image> label;
    Platform::Ref<Platform::RectTransform> labelRect;
    Platform::Ref<Platform::RectTransform> complete;
    Platform::Ref<Platform::Image> completeImage;
    Platform::Ref<Platform::CanvasGroup> completeGroup;

private:
    void SetLabel(int sprite);
    void FadeLabel(float to, float duration, float delay, bool finishAfter);
    void PopLabel();
    void Squash(float yDelay, float xDelay);
    bool bound_ = false;
};

}  // namespace Nabtopia::Game
