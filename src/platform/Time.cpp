/*
 * Forwards each call to the current engine's TimeState, looked up anew every time, so values
 * follow whichever engine is current.
 */
#include "platform/Time.h"

#include "platform/Engine.h"

namespace Nabtopia::Platform::Time {

namespace {
TimeState& T() { return Engine::Require().time(); }
}  // namespace

float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
// A step of zero or less is ignored and the previous one stays, since fixed steps must advance
// time.
void SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) T().fixedDeltaTime = seconds;
}
float timeScale() { return T().timeScale; }
// Negative scales become 0, which stops scaled time.
void SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
float time() { return static_cast<float>(T().time); }
double timeAsDouble() { return T().time; }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
int64_t frameCount() { return T().frameCount; }
int targetFrameRate() { return T().targetFrameRate; }
void SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool inFixedTimeStep() { return T().inFixedStep; }

}  // namespace Nabtopia::Platform::Time
