#pragma once
// The prize viewer, opened from a book cell or for a prize just won. This holds what the
// interface shell and the buttons reach: set-up, language, open and close; the 3D
// preview, the photo and the exchange come with the viewer.

#include "platform/Component.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class ShowPrize : public Platform::Component {
    NAB_COMPONENT(ShowPrize)
public:
    static void Describe(Platform::Fields<ShowPrize>& f) {}

    void Init();
    void SetLanguage(int language, const Platform::FontPtr& font);
    // Opens the viewer on a prize; won is true for a prize just won.
    void Show(int prize, bool won, int machine);
    void Close();
    void TakePhoto();
    void OnExchangeButton();
    bool IsOpen() const { return prize >= 0; }

    int prize = -1;
    int language = 1;
    bool initialized = false;
};

}  // namespace Nabtopia::Game
