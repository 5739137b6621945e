#pragma once
// The numbered sub-popup dialog: shown by kind, open while its object is active.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace Nabtopia::Game {

class SubPopupMaker : public Platform::Component {
    NAB_COMPONENT(SubPopupMaker)
public:
    static SubPopupMaker* Instance() { return instance_; }
    static void Describe(Platform::Fields<SubPopupMaker>& f) {}

    void Awake() override;
    void OnDestroy() override;

    void Show(int kind);
    void Close();
    bool IsOpen() const { return gameObject().activeSelf(); }

    int kind = 0;
    int amount = 0;

private:
    static inline SubPopupMaker* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
