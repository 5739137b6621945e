#include "machine/PrizeCollisionSound.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Nabtopia::Game {

using namespace Platform;

void PrizeCollisionSound::Describe(Fields<PrizeCollisionSound>& f) { f.Method("Unmute", &PrizeCollisionSound::Unmute); }

void PrizeCollisionSound::OnCollisionEnter(const Collision& collision) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->user.sounds || SoundManager::collisionMuted) return;
    if (collision.relativeVelocity.SqrMagnitude() <= 1.0f) return;
    // A body's parts carry their own tags ("PrizeBody"); the kind of thing that was hit
    // is the tag of the collider's object, or else of the body it belongs to.
    const GameObject& part = collision.gameObject();
    const GameObject* body = collision.rigidbody ? &collision.rigidbody->gameObject() : nullptr;
    auto tagged = [&](std::string_view a, std::string_view b) {
        return part.CompareTag(a) || part.CompareTag(b) || (body && (body->CompareTag(a) || body->CompareTag(b)));
    };
    SoundManager* s = SoundManager::Instance();
    if (tagged("PrizeCore", "GiftBox")) {
        if (s) s->PlayClip(26);
    } else if (tagged("ClawMachine", "BasketWall")) {
        if (s) s->PlayClip(25);
    }
    SoundManager::collisionMuted = true;
    Invoke("Unmute", 0.1f);
}

void PrizeCollisionSound::OnDestroy() {
    if (IsInvoking("Unmute")) Unmute();
}

void PrizeCollisionSound::Unmute() { SoundManager::collisionMuted = false; }

}  // namespace Nabtopia::Game
