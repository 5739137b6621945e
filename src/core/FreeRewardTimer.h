#pragma once
// The coin page's free gift: ready once its cooldown has passed since it was last taken
// (User.freeRewardLastTime), otherwise counted down once a second into the page's timer
// text. Sits on the game manager's object.

#include <optional>
#include <string>

#include "core/DateTimeText.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"

namespace Nabtopia::Game {

class FreeRewardTimer : public Platform::Component {
    NAB_COMPONENT(FreeRewardTimer)
public:
    static void Describe(Platform::Fields<FreeRewardTimer>& f) {}

    // Decides from the stamp: ready now, or counting down what is left.
    void StartTimer();
    void StopTimer();
    Platform::Routine TickRoutine();
    bool IsCounting() const { return tickHandle.IsRunning(); }

    // "HH:MM:SS" of a span of whole seconds; a cooldown of a day or more shows all its
    // hours ("26:00:00") rather than wrapping to a wait that looks nearly over.
    static std::string FormatSpan(long long seconds);
    // Seconds from `from` to `to` as local times; nothing when either is not a real time.
    static std::optional<long long> SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
    // Seconds of the cooldown left at `now` for a stamp text; 0 when ready. A stamp that
    // cannot be read counts as long ago (ready); one in the future counts as now.
    static long long RemainingSeconds(const std::string& stamp, const LocalDateTime& now, long long cooldown);

    Platform::RoutineHandle tickHandle;
    bool coinPageOpen = false;
    float remainingSeconds = 0;

private:
    void ShowText(long long seconds) const;
};

}  // namespace Nabtopia::Game
