/*
 * Declares the claw component together with the records in which it caches its parts. The
 * references are filled once in Awake and may be null when a part is absent, so code that uses
 * them has to check. The machine code drives the claw through the public methods and reads
 * isHolding to learn whether a grab still has its prize.
 */
#pragma once
// A claw: a root body hung on the rope end, fingers on motor-driven hinges, the grab
// sensor, the stop trigger and the defenders; lit claws glow while they work.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {

enum class ClawType { Plain = 0, Lit = 1 };

// One part's two rotations: the one at start, applied while the claw is disabled, and the one it
// had when disabled, applied on enabling.
struct ClawAngle {
    Platform::Quaternion initialLocalRotation;
    Platform::Quaternion localRotationOnDisable;
};

struct ClawInfo {
    Platform::Ref<Platform::Transform> clawsT;
    // The child of the stop trigger that belongs to this finger; SyncFingerPoses moves it.
    Platform::Ref<Platform::Transform> censorT;
    // The finger's Point04, whose pose censorT takes over.
    Platform::Ref<Platform::Transform> censorPosT;
    Platform::Ref<Platform::HingeJoint> clawH;
    Platform::Ref<Platform::Rigidbody> clawR;
    ClawAngle angle;
};

struct ClawRootInfo {
    Platform::Ref<Platform::Transform> transform;
    Platform::Ref<Platform::Rigidbody> rigidBody;
    ClawAngle angle;
};

class Claw : public Platform::Component {
    NAB_COMPONENT(Claw)
public:
    static void Describe(Platform::Fields<Claw>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void CloseFingers();
    void OpenFingers();
    void FreezeBodies();
    void UnfreezeBodies();
    void SetGrabTrigger(int n);
    void SetStopTrigger(int n);
    void StartSpin();
    void StopSpin();
    void FreezeSpin();
    void UnlockRootRotation();
    void PulseEmission();
    void DimEmission();
    void SetEmission(float v);
    void SetLitLook(int n);
    void SyncFingerPoses();

    ClawType clawType = ClawType::Plain;
    Platform::Ref<Platform::Rigidbody> clawBody;
    Platform::Ref<Platform::HingeJoint> clawJoint;
    // While true, FixedUpdate adds torque to the root in each physics step.
    bool isSpinning = false;
    // Worn by the root in SetLitLook(0); Awake clears it for plain claws.
    Platform::MaterialPtr closeViewMaterial;
    bool skipPoseSync = false;
    float drag = 0;
    float mass = 0;
    std::vector<ClawInfo> claws;
    ClawRootInfo root;
    Platform::Ref<Platform::Renderer> rootRenderer;
    Platform::MaterialPtr lightMaterial;
    Platform::MaterialPtr rootMaterial;
    Platform::Ref<Platform::GameObject> lightGo;
    Platform::Ref<Platform::GameObject> glassGo;
    Platform::Ref<Platform::GameObject> grabTriggerGo;
    Platform::Ref<Platform::GameObject> stopTriggerGo;
    Platform::Ref<Platform::GameObject> defenderGo;
    // True between OnDisable and the next OnEnable, when a stored pose is waiting.
    bool posesStored = false;
    bool isHolding = false;
    // Parallel to claws: same length, same finger index, with null for a missing defender.
    std::vector<Platform::Ref<Platform::Transform>> defenders;
};

}  // namespace Nabtopia::Game
