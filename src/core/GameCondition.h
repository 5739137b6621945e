#pragma once
// The busy banner of the top bar ("Saving", "Equipping"): shown around work the player
// waits for. This holds what the interface shell needs of it: show, hide and the font.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

enum class ConditionKind { Loading = 0, Saving = 1, Initialize = 2, Equipping = 3 };

class GameCondition : public Platform::Component {
    NAB_COMPONENT(GameCondition)
public:
    static void Describe(Platform::Fields<GameCondition>& f);

    void Awake() override;
    // Shows the banner with the word of the kind in the player's language.
    void Show(int kind);
    void Hide();
    void SetFont(const Platform::FontPtr& font);
    bool IsShown() const { return shown; }

    Platform::Ref<Platform::Text> label;  // "Image_Background/Text_Condition"
    int kind = 0;
    bool shown = false;
};

}  // namespace Nabtopia::Game
