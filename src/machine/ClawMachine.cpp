/*
 * Runs one cabinet: it finds the moving parts, makes its own copies of claws, boxes and previews,
 * moves the carriage by the stick and plays the whole grab as a routine. SetupRoutine comes first,
 * because the other operations use the references and the rope's top position that it records; if
 * a part is missing, partsMissing turns them into no-ops. Carriage, rope and claw are moved in
 * physics steps. During a grab, isGrabbing locks out the stick, and flags such as clawStopped,
 * prizeInBasket and prizeCounted, which change while the routine waits, steer its course.
 */
#include "machine/ClawMachine.h"

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/Claw.h"
#include "ui/UiManager.h"
#include "machine/RopeHide.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {

using namespace Platform;

void MachineInfo::Describe(Fields<MachineInfo>& f) {
    f.Field("machineId", &MachineInfo::machineId)
        .Field("currentClawid", &MachineInfo::currentClawid)
        .Field("currentClawBoxId", &MachineInfo::currentClawBoxId)
        .Field("currentColorId", &MachineInfo::currentColorId);
}

void PropsInfo::Describe(Fields<PropsInfo>& f) {
    f.Field("price", &PropsInfo::price).Field("icon", &PropsInfo::icon).Field("unlock", &PropsInfo::unlock);
}

void Claws::Describe(Fields<Claws>& f) {
    f.Field("clawT", &Claws::clawT).Field("previewT", &Claws::previewT).Field("propInfo", &Claws::propInfo);
}

void ClawBox::Describe(Fields<ClawBox>& f) {
    f.Field("clawBoxGo", &ClawBox::clawBoxGo).Field("previewGo", &ClawBox::previewGo).Field("propInfo", &ClawBox::propInfo);
}

void Mcolor::Describe(Fields<Mcolor>& f) { f.Field("color", &Mcolor::color).Field("propInfo", &Mcolor::propInfo); }

void Prize::Describe(Fields<Prize>& f) {
    f.Field("price", &Prize::price)
        .Field("unlock", &Prize::unlock)
        .Field("rank", &Prize::rank)
        .Field("previewGo", &Prize::previewGo)
        .Field("dummy", &Prize::dummy)
        .Field("prizeGo", &Prize::prizeGo)
        .Field("Icon", &Prize::Icon)
        .Field("weight", &Prize::weight)
        .Field("hitPrize", &Prize::hitPrize)
        .Field("arrayNumber", &Prize::arrayNumber);
}

// These are the members that data can set; the parts of the cabinet, such as clawMoverT, are
// looked up by path in FindParts instead.
void ClawMachine::Describe(Fields<ClawMachine>& f) {
    f.Field("machineInfo", &ClawMachine::machineInfo)
        .Field("prizeCount", &ClawMachine::prizeCount)
        .Field("colorPreviewTemplate", &ClawMachine::colorPreviewTemplate)
        .Field("clawSpeed", &ClawMachine::clawSpeed)
        .Field("ropeMinY", &ClawMachine::ropeMinY)
        .Field("playPitch", &ClawMachine::playPitch)
        .Field("ropeHideY", &ClawMachine::ropeHideY)
        .Field("xLimits", &ClawMachine::xLimits)
        .Field("zLimits", &ClawMachine::zLimits)
        .Field("pitchLimits", &ClawMachine::pitchLimits)
        .Field("cameraDistance", &ClawMachine::cameraDistance)
        .Field("giftBox", &ClawMachine::giftBox)
        .Field("turnThreshold", &ClawMachine::turnThreshold)
        .Field("playCameraPoint", &ClawMachine::playCameraPoint)
        .Field("colors", &ClawMachine::colors)
        .Field("claws", &ClawMachine::claws)
        .Field("clawBoxes", &ClawMachine::clawBoxes)
        .Field("prizes", &ClawMachine::prizes)
        .Field("spawnPoints", &ClawMachine::spawnPoints);
}

namespace {

void Sfx(int number) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(number);
}
// Does nothing while a loop is already playing, so the movement loops can call it in each step
// without restarting the sound. A different loop is heard only after StopLoop.
void LoopSfx(int number) {
    if (SoundManager* s = SoundManager::Instance(); s && !s->loopPlaying) s->PlayLoopSfx(number);
}
void StopLoop() {
    if (SoundManager* s = SoundManager::Instance()) s->StopLoopSfx();
}
void SetKinematic(Rigidbody* body, bool kinematic) {
    if (body) body->isKinematic = kinematic;
}
GameObject* Spawn(const GameObject& original, Transform* parent) {
    return Instantiate(original, Vector3::Zero(), Quaternion::Identity(), parent ? &parent->gameObject() : nullptr);
}

}  // namespace

// The upper bound is exclusive while the distribution includes its own, hence the minus 1: (0, 3)
// gives 0, 1 or 2. An empty range such as (4, 4) gives the lower bound.
int ClawMachine::RandomInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(random);
}

float ClawMachine::RandomFloat(float minInclusive, float maxInclusive) {
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(random);
}

// Null without a game manager or when the machine's id has no entry. Otherwise it points into the
// user's list itself, so writes through it change the user's data.
SaveMachineData* ClawMachine::SaveData() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    auto& list = gm->user.myMachineData;
    if (machineInfo.machineId < 0 || machineInfo.machineId >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(machineInfo.machineId)];
}

// Null when the id is out of range or the entry has no Claw component, so callers test the result.
Claw* ClawMachine::CurrentClaw() const {
    int id = machineInfo.currentClawid;
    if (id < 0 || id >= static_cast<int>(claws.size())) return nullptr;
    return claws[static_cast<size_t>(id)].claw.get();
}

// ---- set-up ----

namespace {
// A cabinet template without one of the parts the machine drives cannot be played; say
// which part is missing instead of failing somewhere later.
GameObject& Part(GameObject& machine, std::string_view path) {
    GameObject* part = machine.Find(path);
    if (!part) throw DataError(machine.name() + ": the cabinet has no \"" + std::string(path) + "\"");
    return *part;
}
// For parts that are reached by position, not by name: the claw's anchor, the joystick's knob and
// the grab button are each the first child of a named parent.
GameObject& FirstChild(GameObject& machine, std::string_view path) {
    GameObject& part = Part(machine, path);
    if (part.childCount() == 0)
        throw DataError(machine.name() + ": \"" + std::string(path) + "\" has no child");
    return *part.GetChild(0);
}
}  // namespace

// The first missing part ends the search through the exception, leaving the later references
// unset. That is why a false result must disable the whole machine and not just one feature.
bool ClawMachine::FindParts() {
    GameObject& self = gameObject();
    try {
        if (self.childCount() == 0) throw DataError(self.name() + ": the cabinet has no root");
        rootT = &self.GetChild(0)->transform();
        GameObject& ropeEnd = Part(self, "Root/ClawMover_Z/ClawBox/Rope/Rope_End");
        ropeEndR = ropeEnd.GetComponent<Rigidbody>();
        ropeEndT = &ropeEnd.transform();
        clawAnchorT = &FirstChild(self, "Root/ClawMover_Z/ClawBox/Rope/Rope_End").transform();
        machineCollider = &Part(self, "Root/Collider");
        ropeT = &Part(self, "Root/ClawMover_Z/ClawBox/Rope").transform();
        ropeDummy = &Part(self, "Root/ClawMover_Z/ClawBox/Rope_Dummy");
        clawMoverT = &Part(self, "Root/ClawMover_Z").transform();
        clawBoxT = &Part(self, "Root/ClawMover_Z/ClawBox").transform();
        clawCamRootT = &Part(self, "Root/ClawMover_Z/ClawBox/Rope/ClawCamRoot").transform();
        clawCamT = &Part(self, "Root/ClawMover_Z/ClawBox/Rope/ClawCamRoot/ClawCam").transform();
        knobT = &FirstChild(self, "Root/Joystick").transform();
        grabButtonGo = &FirstChild(self, "Root/Button");
        projector = &Part(self, "Root/ClawMover_Z/ClawBox/Projector");
    } catch (const DataError& e) {
        Log::Error(e.what(), "; the machine is disabled");
        return false;
    }
    // Clearing first keeps a second run from listing the same hides twice.
    ropeHides.clear();
    for (RopeHide* hide : clawBoxT->gameObject().GetComponentsInChildren<RopeHide>(true)) {
        hide->hideY = ropeHideY;
        ropeHides.emplace_back(hide);
    }
    // Both pools hang below the cabinet's root at its origin, so whatever is spawned into them
    // moves along with the cabinet.
    GameObject* propsPool = GameObject::Create("PropsPool", &rootT->gameObject());
    propsPool->transform().SetLocalPosition(Vector3::Zero());
    propsPoolT = &propsPool->transform();
    GameObject* prizesPool = GameObject::Create("PrizesPool", &rootT->gameObject());
    prizesPool->transform().SetLocalPosition(Vector3::Zero());
    prizesPoolT = &prizesPool->transform();
    return true;
}

Routine ClawMachine::SetupRoutine() {
    // A cabinet without one of its parts cannot be played: it stays switched off, and
    // every operation on it does nothing.
    partsMissing = !FindParts();
    if (partsMissing) {
        SetEnabled(false);
        co_return;
    }
    GameObject& self = gameObject();

    GameManager* gm = GameManager::Instance();
    GameObject* previews = gm ? gm->previewContainer.get() : nullptr;
    if (colorPreviewTemplate) {
        GameObject* preview = Instantiate(*colorPreviewTemplate, Vector3::Zero(), Quaternion::Identity(), previews);
        colorPreviewT = &preview->transform();
        colorPreviewTemplate = nullptr;
        preview->SetActive(false);
    }

    if (GameObject* body = self.Find("Root/Body")) {
        if (Renderer* r = body->GetComponent<Renderer>(); r && !r->materials.empty()) {
            bodyMaterial = r->materials[0];
            // An id without a colour leaves the texture that the material came with.
            int c = machineInfo.currentColorId;
            if (c >= 0 && c < static_cast<int>(colors.size()))
                bodyMaterial->SetMainTexture(colors[static_cast<size_t>(c)].color);
        }
    }

    // The entries start out pointing at templates. Each clawT and previewT is replaced by this
    // machine's own inactive copy, so code that runs after set-up works on the copies and leaves
    // the templates alone.
    for (Claws& entry : claws) {
        if (entry.clawT) {
            GameObject* claw = Spawn(entry.clawT->gameObject(), propsPoolT.get());
            claw->SetActive(false);
            entry.clawT = &claw->transform();
            entry.clawRootT = claw->childCount() > 0 ? &claw->GetChild(0)->transform() : nullptr;
            entry.claw = claw->GetComponent<Claw>();
        }
        if (entry.previewT) {
            GameObject* preview = Instantiate(entry.previewT->gameObject(), previews);
            preview->SetActive(false);
            entry.previewT = &preview->transform();
            if (preview->childCount() > 0) {
                // The dummy is a second copy of the preview's model, kept in the machine itself
                // with layer 0 and scale 1. SwapClawAndDummy shows it in place of the physical
                // claw.
                GameObject* dummy = Instantiate(*preview->GetChild(0), &propsPoolT->gameObject());
                dummy->SetLayer(0);
                dummy->transform().SetLocalScale(Vector3::One());
                entry.dummy = &dummy->transform();
                dummy->SetActive(false);
            }
        }
    }
    for (ClawBox& entry : clawBoxes) {
        if (entry.clawBoxGo) {
            GameObject* box = Instantiate(*entry.clawBoxGo, &propsPoolT->gameObject());
            box->SetActive(false);
            entry.clawBoxGo = box;
        }
        if (entry.previewGo) {
            GameObject* preview = Instantiate(*entry.previewGo, previews);
            // The template reference is dropped here; from now on previewT stands for the preview.
            entry.previewGo = nullptr;
            entry.previewT = &preview->transform();
            preview->SetActive(false);
        }
    }
    for (Prize& prize : prizes) {
        // Prizes get just their previews here; prizeGo is left untouched.
        if (!prize.previewGo) continue;
        GameObject* preview = Instantiate(*prize.previewGo, previews);
        preview->SetActive(false);
        prize.previewGo = nullptr;
        prize.previewT = &preview->transform();
    }
    if (giftBox) {
        GameObject* box = Instantiate(*giftBox, &prizesPoolT->gameObject());
        box->SetActive(false);
        giftBox = box;
        giftBoxR = box->GetComponent<Rigidbody>();
        // Kinematic, so physics does not move the box until something releases it.
        SetKinematic(giftBoxR.get(), true);
        giftBoxT = &box->transform();
    }

    // Index 0 of both limits is the corner to which the grab routine also carries prizes, so the
    // claw starts out there.
    Vector3 mover = clawMoverT->localPosition();
    clawMoverT->SetLocalPosition({mover.x, mover.y, zLimits[0]});
    Vector3 box = clawBoxT->localPosition();
    clawBoxT->SetLocalPosition({xLimits[0], box.y, box.z});
    // Must be read before the rope first moves: GrabRoutine winds the rope up until it reaches
    // this height again.
    ropeTopY = ropeT->localPosition().y;
    // The hides run for 0.1 s and are then switched off; GrabRoutine turns them on again while the
    // rope is travelling.
    EnableRopeHides(1);
    co_await WaitForSeconds(0.1f);

    EnableRopeHides(0);
    if (machineCollider) machineCollider->SetActive(false);
    co_await NextStep();
}

// 0 shows the dummy rope, 1 the real rope with the projector. Another value, such as 2, hides all
// three.
void ClawMachine::ShowRope(int show) {
    if (ropeDummy) ropeDummy->SetActive(show == 0);
    if (ropeT) ropeT->gameObject().SetActive(show == 1);
    if (projector) projector->SetActive(show == 1);
}

void ClawMachine::EnableRopeHides(int on) {
    if (on != 0 && on != 1) return;
    for (auto& hide : ropeHides) {
        if (!hide) continue;
        hide->SetEnabled(on == 1);
        hide->SetPhysics(on);
    }
}

void ClawMachine::ClearEndStops() { stopXMin = stopXMax = stopZMin = stopZMax = false; }

// 0 leaves the close view and remembers that it was on; 1 goes back, but only if this method left
// it before. ToggleCloseView serves both directions, so the flag is what prevents a stray 1 from
// switching the view the wrong way.
void ClawMachine::SuspendCloseView(int restore) {
    GameManager* gm = GameManager::Instance();
    ControlManager* cm = ControlManager::Instance();
    if (restore == 0) {
        if (gm && gm->viewMode == 1) {
            if (cm) cm->ToggleCloseView(0);
            closeViewSuspended = true;
        }
    } else if (restore == 1 && closeViewSuspended) {
        if (cm) cm->ToggleCloseView(0);
        closeViewSuspended = false;
    }
}

// ---- the grab ----

void ClawMachine::StartGrab() {
    // The grab runs in the fixed phase, so each NextStep in it is one physics step and matches the
    // fixedDeltaTime used for its movement.
    if (!partsMissing) Routines::Start(GrabRoutine(), Phase::Fixed, *this);
}

// Plays one grab from the lowering of the rope to the opening of the fingers, then decides from
// the basket flags whether the combo ends and the controls return. Flags left over from the
// previous grab are reset before the first wait.
Routine ClawMachine::GrabRoutine() {
    ControlManager* cm = ControlManager::Instance();
    if (cm) cm->grabInProgress = true;
    prizeDropped = false;
    isGrabbing = true;
    prizeInBasket = false;
    clawStopped = false;
    if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(0);
    // The carry below moves the carriage without TranslateClawMover, so stop flags from earlier
    // steering would no longer match its position.
    ClearEndStops();
    Ref<Claw> claw = CurrentClaw();
    const bool lit = claw && claw->clawType == ClawType::Lit;
    if (lit) claw->PulseEmission();
    EnableRopeHides(1);
    SuspendCloseView(0);
    co_await WaitForSeconds(0.02f);

    if (UiManager* ui = UiManager::Instance()) ui->SetFastButtonVisible(1);
    if (claw) claw->SetStopTrigger(1);
    const float speed = clawSpeed;

    // Ends at the lowest rope height or as soon as clawStopped is set during a wait. With
    // clawSpeed 0.5 and a step of 0.02 s, the rope sinks 1.24 * 0.5 * 0.02 = 0.0124 per step.
    while (ropeT->localPosition().y > ropeMinY && !clawStopped) {
        LoopSfx(29);
        ropeT->Translate({0, -1.24f * clawSpeed * Time::fixedDeltaTime(), 0});
        co_await NextStep();
    }

    // Goes back to the speed read before the descent, so a change made while the claw went down
    // does not last into the lift.
    clawSpeed = speed;
    StopLoop();
    if (claw) claw->SetStopTrigger(0);
    // Prizes are held still while the fingers close, except in machine 2, where they stay free to
    // move.
    const bool freezePrizes = machineInfo.machineId != 2;
    auto freeze = [&](bool kinematic) {
        for (CurrPrizeInfo& p : livePrizes) SetKinematic(p.prizeR.get(), kinematic);
        // An inactive gift box is left alone and keeps the state that set-up gave it.
        if (giftBox && giftBox->activeSelf()) SetKinematic(giftBoxR.get(), kinematic);
    };
    if (freezePrizes) freeze(true);
    if (claw) {
        // Claw body and root are fixed first, so that the closing fingers cannot push the claw
        // away. The fingers' own bodies stay dynamic, as their motors have to move them.
        claw->FreezeBodies();
        claw->CloseFingers();
    }
    co_await WaitForSeconds(0.2f);
    Sfx(19);
    co_await WaitForSeconds(0.8f);

    // Kinematic bodies ignore the pull of joints, so the claw must be released before the rope
    // rises, and the prizes too if one is to come up with it.
    if (claw) claw->UnfreezeBodies();
    if (freezePrizes) freeze(false);
    while (ropeT->localPosition().y < ropeTopY) {
        LoopSfx(29);
        ropeT->Translate({0, 1.24f * clawSpeed * Time::fixedDeltaTime(), 0});
        co_await NextStep();
    }
    StopLoop();
    if (ropeEndR) ropeEndR->AddForce({0, 200, 0});
    // The grab sensor wakes only once the rope is up; the 0.25 s below leave it time to report
    // before isHolding is read.
    if (claw) claw->SetGrabTrigger(1);
    EnableRopeHides(0);
    co_await WaitForSeconds(0.25f);

    if (claw && claw->isHolding) {
        // The carry to the basket corner: along x with the claw box, then along z with the
        // claw mover. A claw that lets go stops the carriage where it is.
        struct Leg {
            Transform* part;
            int axis;  // 0: x, 2: z
            float limit;
        };
        // Both legs head for the lower limits, x first and then z, which is the corner where
        // ParkClaw puts the claw.
        for (const Leg& leg : {Leg{clawBoxT.get(), 0, xLimits[0]}, Leg{clawMoverT.get(), 2, zLimits[0]}}) {
            while (leg.part->position()[leg.axis] >= leg.limit) {
                LoopSfx(18);
                Vector3 move = Vector3::Zero();
                move[leg.axis] = -1.2f * clawSpeed * Time::fixedDeltaTime();
                leg.part->Translate(move);
                if (!claw->isHolding) {
                    prizeDropped = true;
                    // This leaves just the inner loop: the sound still stops and the pause still
                    // runs, then the check at the end skips the second leg.
                    break;
                }
                co_await NextStep();
            }
            StopLoop();
            co_await WaitForSeconds(0.25f);
            if (prizeDropped) break;
        }
    } else {
        co_await WaitForSeconds(0.2f);
    }

    // This also clears isHolding, so it has to wait until the carry has finished reading it.
    if (claw) claw->SetGrabTrigger(0);
    if (UiManager* ui = UiManager::Instance()) ui->SetFastButtonVisible(0);
    Sfx(20);
    if (claw) claw->OpenFingers();
    if (lit && claw) claw->DimEmission();
    co_await WaitForSeconds(0.2f);
    if (claw) claw->OpenFingers();

    // What the basket saw decides how the grab ends.
    enum class Outcome { A, B, C };
    Outcome outcome = Outcome::A;
    // Copies, because prizeInBasket is cleared below and the flags can change during the waits.
    // Without a drop, o and b both true give C and anything else gives A; after a drop, either one
    // gives A and neither gives B.
    const bool d = prizeDropped, o = clawOverBasket, b = prizeInBasket;
    if (!d) {
        if (o && b) prizeInBasket = false;
        // prizeCounted is read only after this pause, so a prize that is still falling has 0.4 s
        // to be counted.
        co_await WaitForSeconds(0.4f);
        outcome = o && b ? Outcome::C : Outcome::A;
    } else if (o || b) {
        prizeInBasket = false;
        co_await WaitForSeconds(0.4f);
        outcome = Outcome::A;
    } else {
        outcome = Outcome::B;
    }

    bool endCombo = false, finish = false;
    // A keeps the combo if a prize was counted and ends it otherwise. B ends it without looking at
    // prizeCounted. C leaves the combo alone and, without a counted prize, just gives the controls
    // back. When a prize was counted in A or C, finish stays false and the controller is not shown
    // from here.
    switch (outcome) {
    case Outcome::A:
        if (prizeCounted) {
            prizeCounted = false;
            if (closeViewSuspended) {
                // The view changes back only after this delay, so the counted prize is first seen
                // from the normal camera.
                co_await WaitForSeconds(0.8f);
                SuspendCloseView(1);
            }
        } else {
            endCombo = finish = true;
        }
        break;
    case Outcome::B:
        endCombo = finish = true;
        break;
    case Outcome::C:
        if (prizeCounted) prizeCounted = false;
        else finish = true;
        break;
    }
    // Waiting here keeps the controller hidden and isGrabbing set until the combo's score has been
    // counted up.
    if (endCombo) co_await WaitUntilDone(Routines::Start(EndComboRoutine(), Phase::Fixed, *this));
    if (finish) {
        SuspendCloseView(1);
        if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(1);
    }
    isGrabbing = false;
    if (ControlManager* c = ControlManager::Instance()) c->grabInProgress = false;
}

Routine ClawMachine::EndComboRoutine() {
    Ref<UiManager> ui = UiManager::Instance();
    Ref<GameManager> gm = GameManager::Instance();
    // Without a pending combo bonus the routine ends at once, leaving gm->combo as it is.
    if (!ui || !gm || !ui->CheckComboBonusPending()) co_return;
    ui->PlayComboResult();
    co_await WaitForSeconds(0.4f);
    // The count-up takes the combo's value and the record check below reads it again, so the reset
    // to 0 has to come after both.
    co_await WaitUntilDone(Routines::Start(ui->CountUpScoreRoutine(gm->combo), Phase::Fixed, *ui));
    // Only a better combo is stored and reported: 7 replaces a record of 5, while another 5
    // changes nothing.
    if (gm->user.maxCombo < gm->combo) {
        gm->user.maxCombo = gm->combo;
        gm->ReportScore(1, gm->user.maxCombo);
    }
    gm->combo = 0;
    co_await WaitForSeconds(1.0f);
    // Tested again because the interface may have gone during the waits.
    if (ui) ui->FadeOutCombo();
}

// ---- carriage ----

void ClawMachine::MoveClaw(float x, float y, float z) {
    if (isGrabbing || partsMissing) return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->viewMode == 1) {
        ClearLimitFlags(x, y, z, 0);
        // In the close view the speed builds up by 0.02 per call until it has passed clawSpeed;
        // the normal view below uses clawSpeed directly.
        if (moveSpeed <= clawSpeed) moveSpeed += 0.02f;
        TranslateClawMover(z, x, 25, -25, 1, 1);
        return;
    }
    moveSpeed = clawSpeed;
    ControlManager* cm = ControlManager::Instance();
    float yaw = cm ? cm->GetPivotYaw() : 0.0f;
    // With a turnThreshold of 45, a yaw of 60 takes this branch, -60 the next and 10 the last.
    // Each branch passes ClearLimitFlags the mode that fits the axes and signs of its
    // TranslateClawMover call; the two must be changed together.
    if (yaw > turnThreshold) {
        ClearLimitFlags(x, y, z, 1);
        TranslateClawMover(x, z, -25, -25, 1, -1);
    } else if (yaw < -turnThreshold) {
        ClearLimitFlags(x, y, z, 2);
        TranslateClawMover(x, z, 25, 25, -1, 1);
    } else if (yaw > -turnThreshold && yaw < turnThreshold) {
        ClearLimitFlags(x, y, z, 0);
        TranslateClawMover(z, x, 25, -25, 1, 1);
    }
}

// Releases an end stop once the stick points away from it, and must run before TranslateClawMover,
// which does not move a stopped axis. In mode 1 the stick's x drives the mover along negative z,
// so at the lower z limit x = -0.5 gives zMinAway = 0.5 and frees it.
void ClawMachine::ClearLimitFlags(float x, float y, float z, int mode) {
    float xMinAway, xMaxAway, zMinAway, zMaxAway;  // > 0 when the stick points away
    switch (mode) {
    case 0: xMinAway = x; xMaxAway = -x; zMinAway = z; zMaxAway = -z; break;
    case 1: xMinAway = z; xMaxAway = -z; zMinAway = -x; zMaxAway = x; break;
    case 2: xMinAway = -z; xMaxAway = z; zMinAway = x; zMaxAway = -x; break;
    default: return;
    }
    // The comparison is strict, so a stick at rest leaves the stop in place.
    if (stopXMin && xMinAway > 0) stopXMin = false;
    if (stopXMax && xMaxAway > 0) stopXMax = false;
    if (stopZMin && zMinAway > 0) stopZMin = false;
    if (stopZMax && zMaxAway > 0) stopZMax = false;
}

void ClawMachine::TranslateClawMover(float a, float b, float tiltA, float tiltB, float signX, float signZ) {
    // Sets just the target tilt, 25 degrees at full deflection; FixedUpdate turns the visible knob
    // towards it.
    knobTilt = Quaternion::Euler(a * tiltA, 0, b * tiltB);
    const float step = Time::fixedDeltaTime() * moveSpeed;
    // Either x stop blocks x in both directions, but z is tested separately, so the claw can still
    // slide along a wall.
    if (!stopXMin && !stopXMax) clawBoxT->Translate({step * signX * b, 0, 0});
    if (!stopZMin && !stopZMax) clawMoverT->Translate({0, 0, step * signZ * a});
    float x = clawBoxT->position().x;
    // Checked after the move, so the part may end up to one step past its limit; it is stopped
    // there, not set back.
    if (x <= xLimits[0]) stopXMin = true;
    else if (x >= xLimits[1]) stopXMax = true;
    float z = clawMoverT->position().z;
    if (z <= zLimits[0]) stopZMin = true;
    else if (z >= zLimits[1]) stopZMax = true;
}

void ClawMachine::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->viewMode == 1 && clawCamRootT && ropeEndT)
        clawCamRootT->SetPosition(Vector3::Lerp(clawCamRootT->position(), ropeEndT->position(), dt * 5));
    if (!knobT) return;
    ControlManager* cm = ControlManager::Instance();
    if (cm && cm->joystickActive) {
        // At 0.02 s per step the knob turns 24 percent of the remaining angle towards the stick's
        // tilt, and back upright in the same way once the joystick is released.
        knobT->SetRotation(Quaternion::Slerp(knobT->rotation(), knobTilt, dt * 12));
    } else if (knobT->rotation() != Quaternion::Identity()) {
        knobT->SetRotation(Quaternion::Slerp(knobT->rotation(), Quaternion::Identity(), dt * 12));
    }
}

// Puts the claw back over the basket in one jump. The physical claw is swapped for its dummy and
// the rope is switched off first, so the jump does not drag jointed bodies along. The dummy is
// placed after the carriage has moved, because the anchor's position is read then, and the final
// swap hands that position to the claw.
void ClawMachine::ParkClaw() {
    if (clawOverBasket || partsMissing) return;
    SwapClawAndDummy(0);
    ropeT->gameObject().SetActive(false);
    Vector3 mover = clawMoverT->localPosition();
    clawMoverT->SetLocalPosition({mover.x, mover.y, zLimits[0]});
    Vector3 box = clawBoxT->localPosition();
    clawBoxT->SetLocalPosition({xLimits[0], box.y, box.z});
    int id = machineInfo.currentClawid;
    if (id >= 0 && id < static_cast<int>(claws.size()) && claws[static_cast<size_t>(id)].dummy)
        claws[static_cast<size_t>(id)].dummy->SetPosition(clawAnchorT->position());
    ropeT->gameObject().SetActive(true);
    SwapClawAndDummy(1);
}

// ---- claw hanging ----

void ClawMachine::SwapClawAndDummy(int n) {
    // 0 shows the dummy and 1 the physical claw. The one that appears takes over the position and
    // root rotation of the one that leaves, so the change is not visible as a jump. An entry
    // without a dummy just has its claw switched.
    if (partsMissing) return;
    int id = machineInfo.currentClawid;
    if (id < 0 || id >= static_cast<int>(claws.size())) return;
    Claws& entry = claws[static_cast<size_t>(id)];
    if (!entry.clawT) return;
    if (entry.dummy) {
        entry.dummy->gameObject().SetActive(n == 0);
        if (n == 1) {
            if (entry.clawRootT) entry.clawRootT->SetRotation(entry.dummy->rotation());
            entry.clawT->SetPosition(entry.dummy->position());
        } else if (n == 0) {
            if (entry.clawRootT) entry.dummy->SetRotation(entry.clawRootT->rotation());
            entry.dummy->SetPosition(entry.clawT->position());
        }
    }
    // Comes last, so that the claw already has the dummy's pose when it becomes active.
    entry.clawT->gameObject().SetActive(n == 1);
}

// Hangs claw n on the rope end and makes it the current one. An invalid number, or an entry
// without a Claw component, leaves the current claw as it was.
void ClawMachine::AttachClaw(int n) {
    if (partsMissing || n < 0 || n >= static_cast<int>(claws.size())) return;
    Claws& entry = claws[static_cast<size_t>(n)];
    if (!entry.claw) return;
    attachedClawId = n;
    machineInfo.currentClawid = n;
    Claw& claw = *entry.claw;
    claw.gameObject().SetActive(true);
    // Claw::OnDisable turns this setting off, so it is switched on again before the joint is
    // connected. The claw is moved to the anchor first, as the automatic connection point depends
    // on where the bodies are.
    if (claw.clawJoint) claw.clawJoint->autoConfigureConnectedAnchor = true;
    entry.clawT->SetPosition(clawAnchorT->position());
    if (claw.clawJoint) claw.clawJoint->connectedBody = ropeEndR;
    SetKinematic(claw.clawBody.get(), false);
    GameManager* gm = GameManager::Instance();
    // A claw attached while the close view is on must take the close-view look at once.
    if (gm && gm->viewMode == 1) claw.SetLitLook(0);
    // On any screen but 0 the physical claw stays active. On screen 0 it is switched off again and
    // the dummy shows in its place, in the pose just set.
    if (gm && gm->gameScreen != 0) return;
    claw.gameObject().SetActive(false);
    if (entry.dummy) {
        entry.dummy->SetPosition(entry.clawT->position());
        entry.dummy->SetRotation(entry.clawT->rotation());
        entry.dummy->gameObject().SetActive(true);
    }
}

}  // namespace Nabtopia::Game
