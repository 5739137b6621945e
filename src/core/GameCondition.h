#pragma once
// The busy banner of the top bar ("Saving", "Equipping"): fades in with its word pulsing
// and its icon turning around work the player waits for, and fades out when it is done.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

enum class ConditionKind { Loading = 0, Saving = 1, Initialize = 2, Equipping = 3 };

class GameCondition : public Platform::Component {
    NAB_COMPONENT(GameCondition)
public:
    static void Describe(Platform::Fields<GameCondition>& f);

    void Awake() override;
    void FixedUpdate() override;
    // Shows the banner with the word of the kind in the player's language (another kind
    // keeps the word it had).
    void Show(int kind);
    // Fades out, then stops.
    void Hide();
    // At once: no turning, no tweens, inactive.
    void Stop();
    void SetFont(const Platform::FontPtr& font);
    bool IsShown() const { return shown; }

    Platform::Ref<Platform::CanvasGroup> canvas;
    Platform::Ref<Platform::Text> label;  // "Image_Background/Text_Condition"
    Platform::Ref<Platform::Transform> icon;  // "Image_Background/Image_Icon_Condition"
    int kind = 0;
    bool shown = false;
    bool spinning = false;
    static constexpr Platform::Vector3 spinRate{0, 0, -180};

private:
    void Bind();
    int fadeTween_ = 0;
    int pulseTween_ = 0;
};

}  // namespace Nabtopia::Game
