#pragma once
// Makes a prize blink: the "Face" child's texture shows open or shut eyes.

#include <array>

#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/render/Material.h"

namespace Nabtopia::Game {

class PrizeFacial : public Platform::Component {
    NAB_COMPONENT(PrizeFacial)
public:
    static void Describe(Platform::Fields<PrizeFacial>& f) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Platform::Routine BlinkRoutine();

    Platform::RoutineHandle routine;
    Platform::MaterialPtr faceMaterial;
    std::array<Platform::Vector2, 2> faceOffsets{Platform::Vector2{0, 0}, Platform::Vector2{0, -0.5f}};

private:
    bool removed_ = false;
};

}  // namespace Nabtopia::Game
