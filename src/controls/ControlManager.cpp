/*
 * Switches player control between lobby, machine play and two preview views, and drives the
 * cameras for each. SetControlMode enables at most one of the controls that Awake creates. The
 * camera methods keep the stored target and angles in step with what they do to the transforms, so
 * that a turn does not resume from old values. The preview path is separate: ShowPreviewOn binds
 * the preview camera to an interface image, LateUpdate keeps the render target at the image's
 * size, and ReleasePreviewScreen gives the camera its own settings back. Awake must run first,
 * since it fills the references used by the rest.
 */
#include "controls/ControlManager.h"

#include <cmath>

#include "controls/LobbyControl.h"
#include "controls/MachineControl.h"
#include "controls/PreviewControl.h"
#include "controls/VirtualJoystick.h"
#include "core/GameManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/render/MeshRenderer.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

Claw* CurrentClaw() {
    ClawMachine* m = GameManager::CurrentMachine();
    return m ? m->CurrentClaw() : nullptr;
}

// Skips an empty reference: the two preview controls exist only when their areas were set, and
// SetControlMode passes them in without checking.
template <class T>
void Enable(const Ref<T>& c, bool on) {
    if (c) c->SetEnabled(on);
}

// Depth first: a child's whole subtree is searched before its next sibling. The starting object
// itself is not tested, and inactive children are not skipped.
Transform* FindTagged(const GameObject& g, std::string_view tag) {
    for (const auto& child : g.children()) {
        if (child->CompareTag(tag)) return &child->transform();
        if (Transform* t = FindTagged(*child, tag)) return t;
    }
    return nullptr;
}

}  // namespace

// These four are described by name; previewRig comes in as a template, which Awake replaces with a
// live copy.
void ControlManager::Describe(Fields<ControlManager>& f) {
    f.Field("joystick", &ControlManager::joystick)
        .Field("previewRig", &ControlManager::previewRig)
        .Field("prizePreviewArea", &ControlManager::prizePreviewArea)
        .Field("customizePreviewArea", &ControlManager::customizePreviewArea);
}

// With no UiManager there is nothing to lock, so input counts as allowed.
bool ControlManager::InterfaceInputAllowed() {
    UiManager* ui = UiManager::Instance();
    return !ui || ui->inputEnabled;
}

// A plain flag, not a counter: the last call wins, so one unlock ends the locks of several
// callers.
void ControlManager::AllowInterfaceInput(bool allowed) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = allowed;
}

Transform* ControlManager::FindMainCamera() const {
    // The camera below the pivot is not enabled yet while the rig wakes up, so look for
    // it by its tag before asking the renderer.
    if (Transform* t = FindTagged(gameObject(), "MainCamera")) return t;
    Camera* main = Camera::main();
    return main ? &main->transform() : nullptr;
}

void ControlManager::Awake() {
    instance_ = this;
    rig = &transform();
    cameraPivot = transform().GetChild(0);
    mainCamera = FindMainCamera();
    pitchLimits = {0.0f, 0.0f};
    if (previewRig) {
        GameObject* instance = Instantiate(*previewRig);
        // From here on the field means the live copy, which FramePreview uses as the place to
        // stand a model.
        previewRig = instance;
        GameObject* cameraObject = instance->GetChild(0);
        previewCamera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
        // Hidden only after its camera was fetched. While the rig is inactive, FitPreviewTarget
        // keeps the preview image disabled too.
        instance->SetActive(false);
    }
    GameObject& own = gameObject();
    machineControl = own.AddComponent<MachineControl>();
    lobbyControl = own.AddComponent<LobbyControl>();
    if (prizePreviewArea) prizePreviewControl = prizePreviewArea->AddComponent<PreviewControl>();
    if (customizePreviewArea) customizePreviewControl = customizePreviewArea->AddComponent<PreviewControl>();
    // All four controls start disabled and stay so until SetControlMode picks one.
    Enable(machineControl, false);
    Enable(lobbyControl, false);
    Enable(prizePreviewControl, false);
    Enable(customizePreviewControl, false);
}

void ControlManager::OnDestroy() {
    // Awake overwrites the instance, so an older manager destroyed after a newer one woke must not
    // clear the newer one's entry.
    if (instance_ == this) instance_ = nullptr;
}

void ControlManager::SetControlMode(ControlMode mode) {
    bool machine = false, lobby = false, prize = false, customize = false;
    switch (mode) {
        case ControlMode::Lobby: lobby = true; break;
        case ControlMode::MachinePlay: machine = true; break;
        case ControlMode::PrizeView: prize = true; break;
        case ControlMode::CustomizeView: customize = true; break;
        case ControlMode::Off: break;
        // An unknown value changes nothing: the current mode and its control stay as they were.
        default: return;
    }
    controlMode = mode;
    // Off first, so that the control taking over starts from a clean state.
    if (!machine) Enable(machineControl, false);
    if (!lobby) Enable(lobbyControl, false);
    if (!prize) Enable(prizePreviewControl, false);
    if (!customize) Enable(customizePreviewControl, false);
    if (machine) Enable(machineControl, true);
    if (lobby) Enable(lobbyControl, true);
    if (prize) Enable(prizePreviewControl, true);
    if (customize) Enable(customizePreviewControl, true);
}

// Interface input and the joystick exclude each other here: turning the joystick on locks the
// interface, turning it off unlocks it.
void ControlManager::SetJoystickActive(bool active) {
    AllowInterfaceInput(!active);
    if (UiManager* ui = UiManager::Instance()) ui->SetMainMenuButtonsState(active ? 0 : 1);
    joystickActive = active;
}

Vector3 ControlManager::GetMoveInput() const {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameScreen == 2 && joystickActive) return ReadJoystick();
    return Vector3::Zero();
}

Vector3 ControlManager::ReadJoystick() const {
    if (!joystick) return Vector3::Zero();
    Vector3 v(joystick->GetHorizontal(), 0.0f, joystick->GetVertical());
    // Only inputs longer than 1 are shortened, so diagonals are no faster and a light push stays
    // light: (1, 1) becomes about (0.71, 0.71), while (0.3, 0.4) keeps its length of 0.5.
    if (v.SqrMagnitude() > 1.0f) v = v.Normalized();
    return v;
}

// The button's dip plays before the play state and coins are checked, so a refused press still
// moves it. A grab needs play state 1 and at least grabCoin coins, an exact match being enough;
// with fewer, dialog 1 opens and nothing is spent.
void ControlManager::PressGrab() {
    if (joystickActive) return;
    pivotTurning = false;
    ClawMachine* machine = GameManager::CurrentMachine();
    if (machine && machine->grabButtonGo)
        Tweens::MoveLocalY(machine->grabButtonGo->transform(), -0.019f, 0.15f)
            .SetEase(Ease::InOutSine)
            .SetLoopPingPong(1);
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->playState != 1) return;
    if (gm->user.coin < gm->gameStatus.grabCoin) {
        if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->Show(1);
        return;
    }
    gm->SpendCoin(gm->gameStatus.grabCoin, false);
    if (machine) machine->StartGrab();
}

void ControlManager::ClawButtonDown() {
    if (Claw* claw = CurrentClaw()) claw->StartSpin();
}

void ControlManager::ClawButtonUp() {
    if (Claw* claw = CurrentClaw()) claw->StopSpin();
}

// The close-up object's own active flag decides the direction. allowInput is the input state to
// leave behind, non-zero meaning allowed.
void ControlManager::ToggleCloseView(int allowInput) {
    GameManager* gm = GameManager::Instance();
    ClawMachine* machine = GameManager::CurrentMachine();
    if (!gm || !machine || !machine->clawCamRootT) {
        // Nothing to toggle, but the caller locked input for it: give it back.
        AllowInterfaceInput(allowInput != 0);
        return;
    }
    GameObject& closeUp = machine->clawCamRootT->gameObject();
    Claw* claw = machine->CurrentClaw();
    if (closeUp.activeSelf()) {
        gm->viewMode = 0;
        if (claw) claw->SetLitLook(1);
        closeUp.SetActive(false);
        if (mainCamera) mainCamera->gameObject().SetActive(true);
    } else {
        // Placed at the rope's end before it is switched on, so its first view is already from
        // there.
        if (machine->ropeEndT) machine->clawCamRootT->SetPosition(machine->ropeEndT->position());
        if (claw) claw->SetLitLook(0);
        gm->viewMode = 1;
        if (mainCamera) mainCamera->gameObject().SetActive(false);
        closeUp.SetActive(true);
    }
    AllowInterfaceInput(allowInput != 0);
    if (!gm->user.control02Tutorial)
        if (UiManager* ui = UiManager::Instance()) ui->ShowControl02Guide();
}

// Returns the longer of the two times, 0.6 s, for callers that wait; the camera's depth settles
// halfway through, at 0.3 s.
float ControlManager::MoveRig(const Vector3& position, float cameraZ) {
    if (rig) Tweens::Move(*rig, position, 0.6f).SetEase(Ease::InOutCubic);
    if (mainCamera) Tweens::MoveLocalZ(*mainCamera, cameraZ, 0.3f).SetEase(Ease::InOutSine);
    return 0.6f;
}

void ControlManager::SetPitch(float pitch, bool tweened) {
    pivotTurning = false;
    // Target and stored angles take the final pitch at once, even while the pivot still needs 0.5
    // s to reach it.
    pivotTarget = Quaternion::Euler(pitch, 0.0f, 0.0f);
    cameraAngles = {pitch, 0.0f};
    if (!cameraPivot) return;
    if (tweened)
        Tweens::RotateLocal(*cameraPivot, Vector3(pitch, 0.0f, 0.0f), 0.5f).SetEase(Ease::InOutSine);
    else
        cameraPivot->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

void ControlManager::EnterMachine(const std::array<float, 2>& limits) {
    if (UiManager* ui = UiManager::Instance()) {
        if (ui->controller) ui->controller->gameObject().SetActive(true);
        ui->SetControllerVisible(2);
    }
    machineControlEnabled = true;
    SetControlMode(ControlMode::MachinePlay);
    pitchLimits = limits;
}

float ControlManager::TweenCameraHome() {
    pivotTurning = false;
    pivotTarget = Quaternion::Identity();
    cameraAngles = Vector2::Zero();
    if (!cameraPivot) return 0.0f;
    const Vector3 e = cameraPivot->localEulerAngles();
    // The sizes of yaw and pitch are added, ignoring direction: yaw 350 and pitch 10 give 10 + 10
    // = 20 degrees.
    const float a = NormalizeAngle(e.y) + NormalizeAngle(e.x);
    // Larger turns use a faster rate, so the time is not steadily rising: 20 degrees take 0.6 s,
    // 30 take 0.48 s. Turns under 0.1 s, such as 2 degrees at 0.06 s, ease without the overshoot
    // of OutBack.
    const float duration = a < 30.0f ? a * 0.03f : a * 0.016f;
    Tweens::RotateLocal(*cameraPivot, Vector3::Zero(), duration)
        .SetEase(duration < 0.1f ? Ease::InOutSine : Ease::OutBack);
    return duration;
}

// Only yaw goes to zero; the target's pitch and roll are kept. As above the rate changes with
// size: 340 counts as 20 degrees and takes 0.7 s, while 40 degrees take 0.36 s.
float ControlManager::TweenYawHome(Transform& target) {
    const Vector3 e = target.localEulerAngles();
    const float t = NormalizeAngle(e.y);
    lobbyTurning = false;
    lobbyTarget = Quaternion::Identity();
    cameraAngles = Vector2::Zero();
    const float duration = t > 25.0f ? t * 0.009f : t * 0.035f;
    Tweens::RotateLocal(target, Vector3(e.x, 0.0f, e.z), duration).SetEase(Ease::OutBack);
    return duration;
}

// Gives the distance from zero and drops the sign: 350 becomes 10, the same as 10. Use GetPivotYaw
// where direction matters, as it turns 350 into -10.
float ControlManager::NormalizeAngle(float angle) { return angle > 180.0f ? std::fabs(angle - 360.0f) : angle; }

float ControlManager::GetPivotYaw() const {
    if (!cameraPivot) return 0.0f;
    const float yaw = cameraPivot->localEulerAngles().y;
    return yaw > 180.0f ? yaw - 360.0f : yaw;
}

void ControlManager::ResetCameraRotation() {
    pivotTurning = false;
    pivotTarget = Quaternion::Identity();
    cameraAngles = Vector2::Zero();
    if (cameraPivot) cameraPivot->SetLocalEulerAngles(Vector3::Zero());
}

// Changes only the stored values; no transform is turned here, unlike ResetCameraRotation, which
// snaps the pivot.
void ControlManager::ResetLobbyRotation() {
    lobbyTarget = Quaternion::Identity();
    cameraAngles = Vector2::Zero();
}

void ControlManager::ResetPreview() {
    if (customizePreviewControl) customizePreviewControl->ResetRotation();
}

namespace {

// The image's size in logical pixels, at least one.
std::pair<int, int> PixelSize(RawImage& image) {
    // Corners 0 and 2 are opposite, so their differences give width and height; the absolute value
    // covers a mirrored image.
    Vector3 c[4];
    image.rectTransform().GetWorldCorners(c);
    const int w = static_cast<int>(std::lround(std::fabs(c[2].x - c[0].x)));
    const int h = static_cast<int>(std::lround(std::fabs(c[2].y - c[0].y)));
    return {std::max(1, w), std::max(1, h)};
}

}  // namespace

void ControlManager::ShowPreviewOn(RawImage& screen) {
    if (!previewCamera) return;
    if (previewScreen && previewScreen.get() != &screen) {
        previewScreen->renderTexture = nullptr;
        previewScreen->SetEnabled(false);
    }
    // The camera's own settings are saved only when no screen was bound. On a switch from one
    // image to another they are already overridden, and saving again would lose the originals.
    if (!previewScreen) {
        ownClearFlags = previewCamera->clearFlags;
        ownBackground = previewCamera->backgroundColor;
    }
    previewScreen = &screen;
    // Where no model stands the page shows through.
    previewCamera->clearFlags = CameraClearFlags::SolidColor;
    previewCamera->backgroundColor = Color(0, 0, 0, 0);
    previewCamera->rect = Rect(0, 0, 1, 1);
    screen.uvRect = Rect(0, 0, 1, 1);
    FitPreviewTarget();
}

void ControlManager::ReleasePreviewScreen(const RawImage& screen) {
    // A page that closes after another has taken the preview over must not cut off the new one.
    if (previewScreen.get() != &screen) return;
    previewScreen->renderTexture = nullptr;
    previewScreen->SetEnabled(false);
    previewScreen = nullptr;
    if (previewCamera) {
        previewCamera->targetTexture = nullptr;
        previewCamera->clearFlags = ownClearFlags;
        previewCamera->backgroundColor = ownBackground;
    }
    if (previewTarget) previewTarget->Release();
    previewTarget = nullptr;
}

void ControlManager::FitPreviewTarget() {
    if (!previewScreen || !previewCamera) return;
    auto [w, h] = PixelSize(*previewScreen);
    // A new target is made only when the size differs, since this runs every frame while a screen
    // is bound.
    if (!previewTarget || previewTarget->width() != w || previewTarget->height() != h) {
        if (previewTarget) previewTarget->Release();
        previewTarget = std::make_shared<RenderTexture>(w, h, 24);
    }
    previewCamera->targetTexture = previewTarget;
    previewScreen->renderTexture = previewTarget;
    previewScreen->SetEnabled(previewCamera->isActiveAndEnabled());
}

// Centres the model's box on the rig and backs the camera off until a sphere around the box fits.
// Without visible renderers the model stays at the rig's position and the camera is left alone.
void ControlManager::FramePreview(Transform& model) {
    if (!previewRig) return;
    Transform& rigT = previewRig->transform();
    // The box at full size: a model may be shrunk for its pop-in.
    const Vector3 scale = model.localScale();
    model.SetLocalScale(Vector3::One());
    model.SetPosition(rigT.position());
    bool any = false;
    Bounds box;
    for (Renderer* r : model.gameObject().GetComponentsInChildren<Renderer>(true)) {
        bool shown = true;
        // A renderer counts only if it and its parents below the model are active; the model's own
        // flag is ignored, so a hidden model can be framed.
        for (const GameObject* g = &r->gameObject(); g && g != &model.gameObject(); g = g->parent()) shown = shown && g->activeSelf();
        Bounds b;
        if (!shown || !r->GetWorldBounds(b)) continue;
        if (!any) box = b;
        box.min = Vector3::Min(box.min, b.min);
        box.max = Vector3::Max(box.max, b.max);
        any = true;
    }
    model.SetLocalScale(scale);
    if (!any) return;
    // Moves the model by the opposite of its box's offset: a centre 0.5 above the rig puts the
    // model 0.5 below it.
    model.SetPosition(rigT.position() + (rigT.position() - box.center()));
    if (!previewCamera) return;
    const float radius = std::max(0.01f, box.size().Magnitude() * 0.5f);
    const float halfV = previewCamera->fieldOfView * 0.5f * Mathf::Deg2Rad;
    const float halfH = std::atan(std::tan(halfV) * previewCamera->aspect());
    // The narrower half angle decides, so the sphere fits both ways: radius 1 at a half angle of
    // 30 degrees gives 1 / 0.5 = 2, plus the near plane.
    const float distance = radius / std::sin(std::min(halfV, halfH)) + previewCamera->nearClipPlane;
    previewCamera->transform().SetLocalPosition({0, 0, -distance});
    previewCamera->transform().SetLocalRotation(Quaternion::Identity());
}

// Checked each frame so that a resized image gets a matching target and its visibility follows the
// preview camera.
void ControlManager::LateUpdate() {
    if (previewScreen) FitPreviewTarget();
}

}  // namespace Nabtopia::Game
