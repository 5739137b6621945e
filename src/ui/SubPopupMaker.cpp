#include "ui/SubPopupMaker.h"

#include "platform/GameObject.h"

namespace Nabtopia::Game {

void SubPopupMaker::Awake() { instance_ = this; }

void SubPopupMaker::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void SubPopupMaker::Show(int shownKind) {
    kind = shownKind;
    gameObject().SetActive(true);
}

void SubPopupMaker::Close() { gameObject().SetActive(false); }

}  // namespace Nabtopia::Game
