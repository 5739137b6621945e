/*
 * Finds the parts of one claw below its game object and offers the small operations from which a
 * grab is built: closing and opening fingers, freezing bodies, switching triggers, spinning and
 * glowing. Awake caches the parts, and the other methods test each reference, so a claw without
 * some part skips that step. Disabling and enabling form a pair that stores and restores the joint
 * poses. The glow is one tween per claw object, which PulseEmission starts and DimEmission
 * replaces.
 */
#include "machine/Claw.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Game {

using namespace Platform;

void Claw::Describe(Fields<Claw>& f) {
    // FreezeSpin invokes UnlockRootRotation by this string, so the two spellings must match.
    f.Field("clawType", &Claw::clawType)
        .Field("closeViewMaterial", &Claw::closeViewMaterial)
        .Field("skipPoseSync", &Claw::skipPoseSync)
        .Field("drag", &Claw::drag)
        .Field("mass", &Claw::mass)
        .Method("UnlockRootRotation", &Claw::UnlockRootRotation);
}

namespace {
// Gives null for a missing parent or too few children; SyncFingerPoses then skips that finger's
// defender or sensor.
Transform* ChildAt(GameObject* parent, int i) {
    return parent && i < parent->childCount() ? &parent->GetChild(i)->transform() : nullptr;
}
}  // namespace

void Claw::Awake() {
    GameObject& self = gameObject();
    clawJoint = GetComponent<HingeJoint>();
    clawBody = GetComponent<Rigidbody>();
    defenderGo = self.Find("Claw_Root/ClawDefender");
    grabTriggerGo = self.Find("GrabPrizeTrigger");
    stopTriggerGo = self.Find("Claw_Root/ClawStopTrigger");
    GameObject* fingers = self.Find("Claw_Root/Claws");
    if (clawType == ClawType::Plain) {
        closeViewMaterial = nullptr;
    } else {
        if (GameObject* light = self.Find("Claw_Root/Claw_Light"))
            if (Renderer* r = light->GetComponent<Renderer>(); r && !r->materials.empty()) lightMaterial = r->materials[0];
        if (GameObject* rootGo = self.Find("Claw_Root")) {
            rootRenderer = rootGo->GetComponent<Renderer>();
            if (rootRenderer && !rootRenderer->materials.empty()) rootMaterial = rootRenderer->materials[0];
        }
        // Needs lightMaterial from the lookup above. 0.6 is also the level to which DimEmission
        // returns.
        SetEmission(0.6f);
        lightGo = self.Find("Claw_Root/Claw_Light");
        glassGo = self.Find("Claw_Root/Claw_Glass");
    }
    // Both lists get one entry per finger, so index i means the same finger in claws and
    // defenders. Without a finger group n is 0 and both stay empty.
    const int n = fingers ? fingers->childCount() : 0;
    claws.assign(static_cast<size_t>(n), ClawInfo{});
    defenders.assign(static_cast<size_t>(n), nullptr);
    if (self.childCount() > 0) {
        GameObject* rootGo = self.GetChild(0);
        root.transform = &rootGo->transform();
        root.rigidBody = rootGo->GetComponent<Rigidbody>();
        // The pose at start is the one that OnDisable puts back, so it is read before anything
        // turns the part.
        root.angle.initialLocalRotation = rootGo->transform().localRotation();
    }
    GameManager* gm = GameManager::Instance();
    for (int i = 0; i < n; ++i) {
        GameObject* finger = fingers->GetChild(i);
        ClawInfo& info = claws[static_cast<size_t>(i)];
        info.clawH = finger->GetComponent<HingeJoint>();
        info.clawR = finger->GetComponent<Rigidbody>();
        if (gm && info.clawR) gm->ApplyPhysicsQuality(*info.clawR);
        info.clawsT = &finger->transform();
        if (GameObject* point = finger->FindChild("Point04")) info.censorPosT = &point->transform();
        info.censorT = ChildAt(stopTriggerGo.get(), i);
        defenders[static_cast<size_t>(i)] = ChildAt(defenderGo.get(), i);
        info.angle.initialLocalRotation = finger->transform().localRotation();
    }
}

// Remembers how the root and fingers are turned, then puts them back to their starting rotations,
// so a disabled claw rests in its original pose. OnEnable brings the remembered pose back.
void Claw::OnDisable() {
    if (clawJoint) clawJoint->autoConfigureConnectedAnchor = false;
    auto store = [](Transform* t, ClawAngle& angle) {
        if (!t) return;
        angle.localRotationOnDisable = t->localRotation();
        t->SetLocalRotation(angle.initialLocalRotation);
    };
    store(root.transform.get(), root.angle);
    for (ClawInfo& info : claws) store(info.clawsT.get(), info.angle);
    posesStored = true;
}

void Claw::OnEnable() {
    // On the first enable nothing has been stored yet, and restoring would apply rotations that
    // were never recorded.
    if (!posesStored) return;
    posesStored = false;
    if (root.transform) root.transform->SetLocalRotation(root.angle.localRotationOnDisable);
    for (ClawInfo& info : claws)
        if (info.clawsT) info.clawsT->SetLocalRotation(info.angle.localRotationOnDisable);
}

void Claw::FixedUpdate() {
    if (isSpinning && root.rigidBody) root.rigidBody->AddTorque({0, 0.25f, 0}, ForceMode::Force);
}

// The hinge motors do the gripping; this merely switches them on, and the fingers need later
// physics steps to close.
void Claw::CloseFingers() {
    for (ClawInfo& info : claws)
        if (info.clawH) info.clawH->useMotor = true;
}

void Claw::OpenFingers() {
    for (ClawInfo& info : claws)
        if (info.clawH) info.clawH->useMotor = false;
}

void Claw::FreezeBodies() {
    if (clawBody) clawBody->isKinematic = true;
    if (root.rigidBody) root.rigidBody->isKinematic = true;
}

void Claw::UnfreezeBodies() {
    if (root.rigidBody) root.rigidBody->isKinematic = false;
    if (clawBody) clawBody->isKinematic = false;
}

void Claw::SetGrabTrigger(int n) {
    if (n == 1) {
        if (grabTriggerGo) grabTriggerGo->SetActive(true);
    } else if (n == 0) {
        if (grabTriggerGo) grabTriggerGo->SetActive(false);
        // Switching the sensor off also forgets the hold, so a caller that needs isHolding must
        // read it first.
        isHolding = false;
    }
}

void Claw::SetStopTrigger(int n) {
    if (!stopTriggerGo) return;
    if (n == 1) stopTriggerGo->SetActive(true);
    else if (n == 0) stopTriggerGo->SetActive(false);
}

void Claw::StartSpin() {
    // A repeated call must not restart the glow while the claw already spins.
    if (isSpinning) return;
    isSpinning = true;
    if (clawType == ClawType::Lit) PulseEmission();
    if (root.rigidBody) root.rigidBody->constraints = RigidbodyConstraintsNone;
}

void Claw::StopSpin() {
    if (clawType == ClawType::Lit) DimEmission();
    isSpinning = false;
    FreezeSpin();
}

// Locking the turn about y stops the spin at once; the lock is lifted 0.2 s later so that the root
// can turn freely again.
void Claw::FreezeSpin() {
    if (root.rigidBody) root.rigidBody->constraints = FreezeRotationY;
    Invoke("UnlockRootRotation", 0.2f);
}

void Claw::UnlockRootRotation() {
    if (root.rigidBody) root.rigidBody->constraints = RigidbodyConstraintsNone;
}

void Claw::PulseEmission() {
    // Two tweens on the object would both write the emission, so the old one is cancelled before
    // the new one starts.
    if (Tweens::IsTweening(gameObject())) Tweens::Cancel(gameObject());
    Tweens::Value(gameObject(), 0.3f, 2.0f, 0.2f)
        .SetEase(Ease::InOutSine)
        .SetLoopPingPong()
        .OnUpdate([this](float v) { SetEmission(v); });
}

void Claw::DimEmission() {
    Tweens::Cancel(gameObject());
    // Starting from the current value avoids a jump: a pulse cut off at 1.4 fades from 1.4 to 0.6.
    const float from = lightMaterial ? lightMaterial->GetFloat("_EmissionLM") : 0.6f;
    Tweens::Value(gameObject(), from, 0.6f, 0.25f).SetEase(Ease::InOutSine).OnUpdate([this](float v) { SetEmission(v); });
}

void Claw::SetEmission(float v) {
    if (lightMaterial) lightMaterial->SetFloat("_EmissionLM", v);
}

// 0 gives the root the close-view material and hides light and glass; 1 undoes this with the
// material saved in Awake. Other values change nothing.
void Claw::SetLitLook(int n) {
    if (clawType != ClawType::Lit) return;
    if (n == 1) {
        if (rootRenderer) rootRenderer->SetSharedMaterial(rootMaterial);
        if (lightGo) lightGo->SetActive(true);
        if (glassGo) glassGo->SetActive(true);
    } else if (n == 0) {
        if (rootRenderer) rootRenderer->SetSharedMaterial(closeViewMaterial);
        if (lightGo) lightGo->SetActive(false);
        if (glassGo) glassGo->SetActive(false);
    }
}

// Defenders copy just the finger's rotation, while each sensor takes both position and rotation
// from its finger's Point04. Neither follows by itself, so this has to run again after the fingers
// move.
void Claw::SyncFingerPoses() {
    for (size_t i = 0; i < claws.size(); ++i) {
        ClawInfo& info = claws[i];
        if (!info.clawsT) continue;
        if (i < defenders.size() && defenders[i]) defenders[i]->SetRotation(info.clawsT->rotation());
        if (info.censorT && info.censorPosT)
            info.censorT->SetPositionAndRotation(info.censorPosT->position(), info.censorPosT->rotation());
    }
}

}  // namespace Nabtopia::Game
