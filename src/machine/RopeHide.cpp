/*
 * Draws a rope segment while it hangs below hideY and switches its body between simulated and
 * kinematic; Awake caches the references that the other methods test before use.
 */
#include "machine/RopeHide.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"

namespace Nabtopia::Game {

using namespace Platform;

void RopeHide::Describe(Fields<RopeHide>& f) { f.Field("hasBody", &RopeHide::hasBody).Field("hideY", &RopeHide::hideY); }

void RopeHide::Awake() {
    segmentT = &transform();
    segmentRenderer = GetComponent<Renderer>();
    if (hasBody) {
        segmentBody = GetComponent<Rigidbody>();
        if (GameManager* gm = GameManager::Instance(); gm && segmentBody) gm->ApplyPhysicsQuality(*segmentBody);
    }
}

void RopeHide::OnEnable() {
    if (segmentRenderer && segmentT->position().y > hideY) segmentRenderer->SetEnabled(false);
}

void RopeHide::Update() {
    if (!segmentRenderer) return;
    const bool below = segmentT->position().y < hideY;
    // The renderer is touched only when its state must change; a segment exactly at hideY counts
    // as hidden.
    if (below != segmentRenderer->enabled()) segmentRenderer->SetEnabled(below);
}

void RopeHide::SetPhysics(int n) {
    if (!segmentBody) return;
    if (n == 1) {
        segmentBody->isKinematic = false;
    } else if (n == 0) {
        segmentBody->isKinematic = true;
        // Freezing keeps the height but drops sideways offset, so a swing is not frozen in.
        segmentT->SetLocalPosition({0, segmentT->localPosition().y, 0});
    }
}

}  // namespace Nabtopia::Game
