#pragma once
// A tutorial overlay of several pages. This holds what the interface shell and the
// buttons reach: the page turns and the close; the pages' texts, motion and the
// player's tutorial flag come with the guides.

#include "platform/Component.h"

namespace Nabtopia::Game {

class Guide : public Platform::Component {
    NAB_COMPONENT(Guide)
public:
    static void Describe(Platform::Fields<Guide>& f);

    void OnEnable() override;
    void PreviousPage();
    void NextPage();
    // Hides the guide and gives input back.
    void Close();

    int pageCount = 1;
    int page = 0;
};

}  // namespace Nabtopia::Game
