/*
 * Makes a prize blink while it is enabled by switching its face texture between two offsets in an
 * endless coroutine.
 */
#include "missions/PrizeFacial.h"

#include <random>

#include "platform/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
float BlinkWait() {
    // Blinks only look random; they never touch the simulation, so one shared source.
    static std::minstd_rand source{std::random_device{}()};
    return std::uniform_real_distribution<float>(2.0f, 2.8f)(source);
}
}  // namespace

void PrizeFacial::Awake() {
    GameObject* face = gameObject().FindChild("Face");
    Renderer* renderer = face ? face->GetComponent<Renderer>() : nullptr;
    if (!renderer || renderer->materials.empty()) {
        // Keeps OnEnable from starting BlinkRoutine, which would use the unset faceMaterial.
        removed_ = true;
        Destroy(this);
        return;
    }
    faceMaterial = renderer->InstanceMaterials()[0];
}

void PrizeFacial::OnEnable() {
    if (removed_) return;
    routine = Routines::Start(BlinkRoutine(), Phase::Fixed, *this);
}

// The loop has no exit of its own, so it is ended here; the next enable starts again from the
// first offset.
void PrizeFacial::OnDisable() { routine.Kill(); }

Routine PrizeFacial::BlinkRoutine() {
    for (;;) {
        faceMaterial->SetMainTextureOffset(faceOffsets[0]);
        co_await WaitForSeconds(BlinkWait());
        // The second offset lasts 0.1 s, making a cycle 2.1 to 2.9 s.
        faceMaterial->SetMainTextureOffset(faceOffsets[1]);
        co_await WaitForSeconds(0.1f);
    }
}

}  // namespace Nabtopia::Game
