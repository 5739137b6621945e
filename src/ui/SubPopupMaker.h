#pragma once
// The numbered sub-popup dialog on "Canvas_SubPopup/SubPopup": shown by kind, open while
// its object is active. This holds what the shell, the buttons and the back key reach:
// show, close, the Yes button, the widgets' set-up and the language; each kind's icon,
// texts, layout and answers come with the dialogs.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class SubPopupMaker : public Platform::Component {
    NAB_COMPONENT(SubPopupMaker)
public:
    // The dialog that woke last, else the shell's own (hidden since creation).
    static SubPopupMaker* Instance();
    static void Describe(Platform::Fields<SubPopupMaker>& f) {}

    void Awake() override;
    void OnDestroy() override;

    // Shows the dialog of a kind above the current overlay.
    void Show(int kind);
    // Closes it and returns to the overlay below; input comes back.
    void Close();
    // Yes, OK or Get.
    void OnButtonPressed();
    // Called once by the shell's set-up: the dialog starts hidden.
    void BindWidgets();
    void SetLanguage(int language, const Platform::FontPtr& font);
    bool IsOpen() const { return gameObject().activeSelf(); }

    int kind = 0;
    int amount = 0;
    int itemIndex = 0;
    bool ratingPending = false;
    int language = 1;

private:
    static inline SubPopupMaker* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
