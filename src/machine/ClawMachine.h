#pragma once
// One claw-machine cabinet: the carriage, the rope and the hung claw, the catalogue of
// claws, claw boxes, colours and prizes, the prizes in the cabinet and the grab.

#include <array>
#include <random>
#include <vector>

#include "core/MissionInfo.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"

namespace Nabtopia::Game {

class Claw;
class RopeHide;
struct SaveMachineData;

struct MachineInfo {
    int machineId = 0;
    int currentClawid = 0;
    int currentClawBoxId = 0;
    int currentColorId = 0;
    static void Describe(Platform::Fields<MachineInfo>& f);
};

struct PropsInfo {
    int price = 0;
    Platform::TexturePtr icon;
    bool unlock = false;
    static void Describe(Platform::Fields<PropsInfo>& f);
};

struct Claws {
    Platform::Ref<Claw> claw;
    Platform::Ref<Platform::Transform> clawT;     // a template in the scene
    Platform::Ref<Platform::Transform> clawRootT;
    Platform::Ref<Platform::Transform> previewT;  // a template in the scene
    Platform::Ref<Platform::Transform> dummy;
    PropsInfo propInfo;
    static void Describe(Platform::Fields<Claws>& f);
};

struct ClawBox {
    Platform::Ref<Platform::GameObject> clawBoxGo;  // a template in the scene
    Platform::Ref<Platform::GameObject> previewGo;
    Platform::Ref<Platform::Transform> previewT;
    PropsInfo propInfo;
    static void Describe(Platform::Fields<ClawBox>& f);
};

struct Mcolor {
    Platform::TexturePtr color;
    PropsInfo propInfo;
    static void Describe(Platform::Fields<Mcolor>& f);
};

struct PrizesPool {
    Platform::Ref<Platform::GameObject> prize;
    Platform::Ref<Platform::Rigidbody> prizeR;
};

struct Prize {
    int price = 0;
    bool unlock = false;
    int rank = 0;
    Platform::Ref<Platform::GameObject> previewGo;
    Platform::Ref<Platform::Transform> dummy;
    Platform::Ref<Platform::Transform> previewT;
    Platform::Ref<Platform::GameObject> prizeGo;
    std::vector<Platform::TexturePtr> Icon;
    std::vector<PrizesPool> prizesPool;
    float weight = 0;
    bool hitPrize = false;
    int arrayNumber = 0;
    static void Describe(Platform::Fields<Prize>& f);
};

// A prize lying in the cabinet now.
struct CurrPrizeInfo {
    Platform::Ref<Platform::Transform> prizeT;
    Platform::Ref<Platform::Transform> dummyT;
    Platform::Ref<Platform::Rigidbody> prizeR;
    int index = 0;
    int missionIndex = 0;
};

class ClawMachine : public Platform::Component {
    NAB_COMPONENT(ClawMachine)
public:
    static void Describe(Platform::Fields<ClawMachine>& f);

    // Set-up and shared operations.
    Platform::Routine SetupRoutine();
    // Into play from the lobby and back (the game manager starts them).
    Platform::Routine EnterMachineRoutine();
    Platform::Routine LeaveMachineRoutine();
    // Back into play after new missions were applied: new pools, a fresh fill, the controls.
    Platform::Routine ResetMachineRoutine();
    void PrepareLeave();
    void ShowRope(int show);
    void EnableRopeHides(int on);
    bool IsGrabbing() const { return isGrabbing; }
    void ClearEndStops();
    void SuspendCloseView(int restore);
    Claw* CurrentClaw() const;

    // The grab.
    void StartGrab();
    Platform::Routine GrabRoutine();

    // Carriage.
    void MoveClaw(float x, float y, float z);
    void ClearLimitFlags(float x, float y, float z, int mode);
    void TranslateClawMover(float a, float b, float tiltA, float tiltB, float signX, float signZ);
    void ParkClaw();
    void FixedUpdate() override;

    // Prizes.
    void BuildPrizePools(bool disposeFirst);
    void Dispose();
    Platform::Routine SpawnPrizesRoutine();
    int RollPrizeIndex();
    // The prize index that a roll r in [0, 0.5 x incomplete missions) picks; sets
    // lastMissionSlot. A roll at or past the end picks the last incomplete mission.
    int PrizeIndexAt(float r);
    int PickSpawnPoint(int n);
    Platform::Routine RespawnPrizesRoutine();
    Platform::Routine ClearMissionPrizesRoutine(MissionInfo mission);
    void TakePrizeFromPool(int machine, int prize, const Platform::Vector3& position,
                           const Platform::Quaternion& rotation);
    void MakePrizeDummies();
    void RestorePrizesFromDummies();
    void HideGiftBox(bool withEffect);
    // One pooled copy of a prize, ready and hidden.
    PrizesPool MakePooledPrize(int prize);
    // A new pool of `prizeCount` copies for a prize kind, replacing the old one.
    void RebuildPool(int prize);

    // Claw hanging (shared with entering and equipping).
    void SwapClawAndDummy(int n);
    void AttachClaw(int n);
    // Takes the hung claw off and hangs claw n (nothing when n hangs already); inside
    // the machine the carriage goes back to the middle with its stops cleared.
    void ChangeClaw(int n);
    // Equip claw box / cabinet colour n (the machine and its save entry).
    void SetClawBox(int n);
    // Puts the current claw box back in the props pool, then equips box n.
    void ChangeClawBox(int n);
    void SetColor(int n);

    // The machine's save entry, or null before the player state has one.
    SaveMachineData* SaveData() const;

    MachineInfo machineInfo;
    int prizeCount = 0;
    Platform::Ref<Platform::GameObject> colorPreviewTemplate;
    Platform::Ref<Platform::Transform> colorPreviewT;
    Platform::Ref<Platform::Transform> rootT;
    Platform::Ref<Platform::Transform> clawCamRootT;
    Platform::Ref<Platform::Transform> clawCamT;
    Platform::Ref<Platform::Transform> ropeEndT;
    float clawSpeed = 0;
    float ropeMinY = 0;
    float playPitch = 0;
    float ropeHideY = 0;
    float ropeTopY = 0;
    std::array<float, 2> xLimits{};
    std::array<float, 2> zLimits{};
    std::array<float, 2> pitchLimits{};
    float cameraDistance = 0;
    bool stopXMin = false;
    bool stopXMax = false;
    bool stopZMin = false;
    bool stopZMax = false;
    float moveSpeed = 0;
    Platform::Ref<Platform::GameObject> giftBox;
    Platform::Ref<Platform::Transform> giftBoxT;
    Platform::Ref<Platform::Rigidbody> giftBoxR;
    bool clawStopped = false;
    float turnThreshold = 60;
    Platform::Ref<Platform::Rigidbody> ropeEndR;
    Platform::Ref<Platform::Transform> clawAnchorT;
    Platform::Ref<Platform::Transform> playCameraPoint;
    Platform::Ref<Platform::Transform> knobT;
    Platform::Ref<Platform::GameObject> grabButtonGo;
    Platform::Ref<Platform::Transform> clawMoverT;
    Platform::Ref<Platform::Transform> clawBoxT;
    std::vector<Platform::Ref<RopeHide>> ropeHides;
    Platform::Ref<Platform::Transform> ropeT;
    Platform::Ref<Platform::GameObject> ropeDummy;
    std::vector<Mcolor> colors;
    std::vector<Claws> claws;
    std::vector<ClawBox> clawBoxes;
    std::vector<Prize> prizes;
    std::vector<CurrPrizeInfo> livePrizes;
    std::vector<Platform::Vector3> spawnPoints;
    Platform::Ref<Platform::Transform> prizesPoolT;
    Platform::Ref<Platform::Transform> propsPoolT;
    Platform::Quaternion knobTilt;
    std::array<int, 3> pooledPrizeIndex{};
    Platform::Ref<Platform::GameObject> projector;
    Platform::Ref<Platform::GameObject> machineCollider;
    bool prizeDropped = false;
    bool isGrabbing = false;
    bool prizeCounted = false;
    bool prizeInBasket = false;
    bool clawOverBasket = false;
    int lastMissionSlot = 0;
    int lastSpawnPoint = 0;
    int attachedClawId = 100;
    bool closeViewSuspended = false;
    Platform::MaterialPtr bodyMaterial;
    // Set-up found a part of the cabinet missing: the machine stays switched off.
    bool partsMissing = false;

    // The machine's own random source, so that a seeded run repeats exactly.
    std::mt19937 random{std::random_device{}()};

private:
    bool FindParts();
    int RandomInt(int minInclusive, int maxExclusive);
    float RandomFloat(float minInclusive, float maxInclusive);
    void MakeDummyFor(CurrPrizeInfo& info);
    void DestroyPrizeObject(Platform::GameObject* prize);
    void DisposePools();
    Platform::Routine EndComboRoutine();
};

}  // namespace Nabtopia::Game
