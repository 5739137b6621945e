#pragma once
// A tutorial overlay of a few pages that explains one feature the first time the player
// meets it; its help button brings it back later. It turns its pages, puts its texts in
// the player's language, fades in and out, marks its tutorial as seen in the player
// state when it is closed and then removes itself (the shell makes a new copy from the
// template when it is asked for again). While it shows it keeps the back key.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class Guide : public Platform::Component {
    NAB_COMPONENT(Guide)
public:
    // Which guide (GuideKind): 0 mission slot, 1 exchange coin, 2 control 1, 3 control 2.
    int kind = 0;
    std::vector<Platform::Ref<Platform::GameObject>> pages;
    // [0] previous, [1] next, [2] done, [3] close.
    std::vector<Platform::Ref<Platform::RectTransform>> buttons;
    // In the order of the kind's text grid rows.
    std::vector<Platform::Ref<Platform::Text>> texts;
    // The panel that slides (kinds 0 and 1); the fade is the guide's own group.
    Platform::Ref<Platform::RectTransform> panel;
    Platform::Ref<Platform::CanvasGroup> group;

    int page = 0;
    bool onFirstPage = true;
    bool onLastPage = false;

    // x of the next button once the first page is left, and on the first page of a guide
    // never seen (entries 0 and 1 for kinds 0, 1 and 3; 2 and 3 for kind 2).
    static constexpr float buttonSlots[4][2] = {{153, -340}, {0, -340}, {153, -59.5f}, {0, -59.5f}};

    static void Describe(Platform::Fields<Guide>& f);

    void OnEnable() override;
    void Show();
    void NextPage();
    void PreviousPage();
    void Close();
    void SetLocalizedTexts();
    void SetDoneLook(bool seen);
    // The page turn is over: input comes back (the shell's back-key release is its own).
    void EnableBackKey();
    // Whether the player has seen this kind's guide.
    bool Seen() const;
    int pageCount() const { return static_cast<int>(pages.size()); }

private:
    void ShowButton(int i, bool on);
    void SetButtonX(int i, float x);
    void ShowPage(int i, bool on);
    void OnFaded();
    bool closing_ = false;
};

}  // namespace Nabtopia::Game
