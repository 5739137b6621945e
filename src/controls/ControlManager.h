#pragma once
// The camera rig and the input modes. The rig is this component's own object: its child
// 0 is the camera pivot that swipes turn inside a machine, the main camera hangs below
// the pivot. The manager enables one of four input components by mode, holds the
// turning targets and flags they work on, turns the joystick into the claw's move
// vector, runs the grab button and moves the rig between the lobby and a machine.

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace Nabtopia::Game {

class VirtualJoystick;
class MachineControl;
class LobbyControl;
class PreviewControl;

class ControlManager : public Platform::Component {
    NAB_COMPONENT(ControlManager)
public:
    enum class ControlMode { Lobby = 0, MachinePlay = 1, PrizeView = 2, CustomizeView = 3, Off = 4 };

    static ControlManager* Instance() { return instance_; }
    static void Describe(Platform::Fields<ControlManager>& f);

    void Awake() override;
    void OnDestroy() override;

    // Enables the input component of the mode (none for Off); other values change nothing.
    void SetControlMode(ControlMode mode);
    // The mode last set (a viewer opened over it gives it back on closing).
    ControlMode controlMode = ControlMode::Off;

    // Held joystick: interface input locked and the menu buttons dimmed.
    void SetJoystickActive(bool active);
    bool IsJoystickActive() const { return joystickActive; }
    // The joystick's vector inside a machine while it is held, else zero.
    Platform::Vector3 GetMoveInput() const;
    // (horizontal, 0, vertical) of the joystick, at most length 1.
    Platform::Vector3 ReadJoystick() const;

    // The grab button: pays and starts the current machine's grab.
    void PressGrab();
    void ClawButtonDown();
    void ClawButtonUp();
    // Switches between the main camera and the claw's close-up camera.
    void ToggleCloseView(int allowInput);
    // Moves the rig to a world position and the camera along its z; returns the seconds
    // the move takes.
    float MoveRig(const Platform::Vector3& position, float cameraZ);
    void SetPitch(float pitch, bool tweened);
    void EnterMachine(const std::array<float, 2>& limits);
    // Turns the pivot back to no rotation; returns the tween's duration.
    float TweenCameraHome();
    // Turns a transform's yaw back to 0; returns the tween's duration.
    float TweenYawHome(Platform::Transform& target);
    // Distance from 0 of an angle in 0..360.
    static float NormalizeAngle(float angle);
    // Pivot yaw in degrees, -180..180.
    float GetPivotYaw() const;
    void ResetCameraRotation();
    void ResetLobbyRotation();
    void ResetPreview();

    // The interface is drawn after every camera, so a preview that stands inside a page
    // is drawn into a picture that an image of the page shows: the preview camera draws
    // into a target of `screen`'s size with a clear, transparent background, and the
    // image shows it only while the camera draws. A new screen takes the picture over.
    void ShowPreviewOn(Platform::RawImage& screen);
    // Back to drawing on the screen itself; only the screen that holds the picture can
    // give it back (a page closing after a viewer took over leaves it alone).
    void ReleasePreviewScreen(const Platform::RawImage& screen);
    // Frames a model for the preview camera: the centre of its box moves to the rig's
    // centre (where drags turn the view) and the camera backs off until the whole box
    // fits the picture, so a claw and a whole cabinet both fill it.
    void FramePreview(Platform::Transform& model);
    // Keeps the target the size of its image and hides a picture the camera no longer
    // draws (a hidden rig would leave the last frame on the page).
    void LateUpdate() override;

    // Interface input (the shell's lock shared by buttons, swipes and the joystick).
    static bool InterfaceInputAllowed();
    static void AllowInterfaceInput(bool allowed);

    bool joystickActive = false;
    // The on-screen controller is hidden; swipes then leave it hidden.
    bool controllerHidden = false;
    Platform::Ref<VirtualJoystick> joystick;                 // scene
    Platform::Ref<Platform::GameObject> previewRig;          // scene template, then its instance
    Platform::Ref<Platform::Camera> previewCamera;
    Platform::Ref<Platform::Transform> cameraPivot;
    std::array<float, 2> pitchLimits{};                      // machine view pitch range, degrees
    Platform::Ref<Platform::GameObject> prizePreviewArea;    // scene
    Platform::Ref<Platform::GameObject> customizePreviewArea;  // scene
    Platform::Vector2 cameraAngles{};                        // x pitch, y yaw of swipes (y also the lobby yaw)
    Platform::Vector2 closeUpAngles{};                       // y yaw of the close-up view
    Platform::Quaternion lobbyTarget;
    Platform::Quaternion pivotTarget;
    Platform::Quaternion closeUpTarget;
    bool machineControlEnabled = false;
    bool rotationLocked = false;
    bool grabInProgress = false;
    bool lobbyTurning = false;
    bool pivotTurning = false;
    bool closeUpTurning = false;
    Platform::Ref<Platform::Transform> mainCamera;
    bool swiping = false;
    Platform::Ref<MachineControl> machineControl;
    Platform::Ref<LobbyControl> lobbyControl;
    Platform::Ref<PreviewControl> prizePreviewControl;
    Platform::Ref<PreviewControl> customizePreviewControl;
    Platform::Ref<Platform::Transform> rig;
    Platform::Ref<Platform::RawImage> previewScreen;  // the image showing the preview, if any
    Platform::RenderTexturePtr previewTarget;

private:
    void FitPreviewTarget();
    Platform::CameraClearFlags ownClearFlags = Platform::CameraClearFlags::Depth;
    Platform::Color ownBackground;
    Platform::Transform* FindMainCamera() const;
    static inline ControlManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
