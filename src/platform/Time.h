#pragma once
// Game time as the frame loop advances it. Scaled time drives the game; unscaled time
// follows the real clock (or the simulated clock of a headless run).

#include <cstdint>

namespace Nabtopia::Platform {

struct TimeState {
    double time = 0.0;               // scaled seconds since start (fixed time inside fixed steps)
    double frameTime = 0.0;          // scaled time at the start of the current frame
    double fixedTime = 0.0;          // scaled time of the current fixed step
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;          // scaled frame time (fixedDeltaTime inside fixed steps)
    float frameDeltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // A frame longer than this counts as this long, so a stall cannot make the fixed
    // steps spiral.
    float maximumDeltaTime = 1.0f / 3.0f;
    // Hard cap on fixed steps in one frame; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 50;
    int targetFrameRate = 60;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

// Static view of the current engine's time, as game code reads it.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);
float time();
double timeAsDouble();
float unscaledTime();
int64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
bool inFixedTimeStep();
}  // namespace Time

}  // namespace Nabtopia::Platform
