#pragma once
// A rope segment: not drawn above a height, frozen between grabs.

#include "platform/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {

class RopeHide : public Platform::Component {
    NAB_COMPONENT(RopeHide)
public:
    static void Describe(Platform::Fields<RopeHide>& f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void SetPhysics(int n);

    bool hasBody = true;
    Platform::Ref<Platform::Renderer> segmentRenderer;
    Platform::Ref<Platform::Rigidbody> segmentBody;
    Platform::Ref<Platform::Transform> segmentT;
    float hideY = 0;
};

}  // namespace Nabtopia::Game
