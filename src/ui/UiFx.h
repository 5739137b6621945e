#pragma once
// One pooled interface effect drawn over a point of the 3D scene: a number that rises and
// fades (Text, "+2" over a cleared prize), or a mark that flies in a bow from a prize to
// its mission slot and reports its arrival (Flyer). The effect pools arm and show them
// (FxManager); an effect shown without being armed hides itself at once.

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <utility>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

enum class UiFxKind { Text = 0, Flyer = 1 };
constexpr auto NabEnumNames(UiFxKind) {
    return std::array{std::pair<std::string_view, UiFxKind>{"Text", UiFxKind::Text},
                      std::pair<std::string_view, UiFxKind>{"Flyer", UiFxKind::Flyer}};
}

class UiFx : public Platform::Component {
    NAB_COMPONENT(UiFx)
public:
    // Called once with the slot when a flyer's flight is over (or cut short).
    using Arrival = std::function<void(int slot)>;

    static void Describe(Platform::Fields<UiFx>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Platform::Routine FlyRoutine();
    void FinishText();
    void FinishFlight();
    void ResetAndHide();

    // Canvas position (from the canvas centre) over a world point, through the main camera.
    Platform::Vector2 CanvasPosition(const Platform::Vector3& world) const;
    // A flight whose arrival has not been reported yet.
    bool flightPending() const { return static_cast<bool>(onArrival_); }
    // Spawner's set-up of a flight; the flyer reports to `onArrival` once.
    void SetArrival(Arrival onArrival) { onArrival_ = std::move(onArrival); }
    // The number's text (child "TextFx"), also before the copy was first shown.
    Platform::Text* FindText();

    UiFxKind kind = UiFxKind::Text;
    Platform::Ref<Platform::Text> text;            // child "TextFx" (Text only)
    Platform::Ref<Platform::RectTransform> textRect;
    Platform::Ref<Platform::RectTransform> target;  // the slot a flyer flies to
    Platform::Vector3 worldPosition{};             // where the effect starts
    bool armed = false;
    int slot = 0;
    Platform::Ref<Platform::RectTransform> rect;
    Platform::Ref<Platform::Camera> mainCamera;
    Platform::Ref<Platform::RectTransform> canvasRect;
    Platform::Ref<Platform::CanvasGroup> group;  // Text only
    int lastArc = -1;
    // Order in which the pool showed this copy (oldest first when a pool runs out).
    uint64_t spawnSerial = 0;
    std::mt19937 random{std::random_device{}()};

    static constexpr float arcOffsets[5] = {-200.0f, -150.0f, -100.0f, -50.0f, 25.0f};
    static constexpr float flightSeconds = 0.35f;
    static constexpr float textRise = 40.0f;
    static constexpr float textRiseSeconds = 0.5f;
    static constexpr float textFadeSeconds = 0.35f;
    static constexpr float flightLinger = 0.5f;

private:
    void StartText();
    void StopTweens();
    int DrawArc();
    // Where the effect starts, in its parent's space (its anchored position).
    Platform::Vector2 StartPosition() const;
    // Runs the arrival callback, at most once per flight.
    void ReportArrival();

    Arrival onArrival_;
    Platform::RoutineHandle flight_;
};

}  // namespace Nabtopia::Game
