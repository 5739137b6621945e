#pragma once
// The three-reel slot machine that draws a machine's next mission set: each reel is a
// wrapping strip of the machine's unlocked prizes; a spin picks three different prizes
// by their weights, each with the target count 3.

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"

namespace Nabtopia::Game {

class ClawMachine;

// One reel's draw of a spin (the mission maker keeps the three).
struct SpinResult {
    bool start = false;  // the reel spins
    int slotId = 0;      // row chosen on the reel
    int prizeId = 0;     // prize index
    int maxCount = 0;    // target count
};
using SpinResults = std::array<SpinResult, 3>;

class PrizeMissionSlot : public Platform::Component {
    NAB_COMPONENT(PrizeMissionSlot)
public:
    static constexpr float kRowSpacing = 200.0f;
    static constexpr int kTargetCount = 3;

    class SlotValues {
    public:
        int prizeIndex = 0;
        Platform::Ref<Platform::RectTransform> slotRectT;
        float repositionY = 0;
        float slotDistance = 0;
        float distReposition = 0;
    };
    class MissionSlot {
    public:
        std::vector<std::shared_ptr<SlotValues>> slot;
        Platform::Ref<Platform::RectTransform> slotPanel;
    };

    static void Describe(Platform::Fields<PrizeMissionSlot>& f);

    void Init();
    void CollectNewUnlocks(int machine);
    void AddNewRows();
    void WrapRows(int reel, float spacing);
    // A row number of reel 0's order, drawn by weight among the rows the earlier reels
    // of this spin did not take; -1 when no row of positive weight is left.
    int PickWeightedRow(int reel);
    // The draw itself: r in [0, sum of the candidates' weights] (both ends included).
    static int PickFromWeights(const std::vector<float>& weights, const std::vector<bool>& excluded, float r);
    // Every reel has a row of positive weight to draw (three different prizes exist).
    bool CanSpin() const;
    void SetSpinSpeed(float v) { spinSpeed = v; }
    Platform::Routine SpinRoutine();
    void Update() override;

    int machineIndex = 0;
    Platform::Ref<Platform::GameObject> rowTemplate;
    std::vector<MissionSlot> reels;
    Platform::Ref<Platform::RectTransform> reference;
    std::vector<int> rows;
    std::vector<int> newRows;
    // Downward reel speed in units per 1/60 s, scaled by the frame time.
    float spinSpeed = 0;
    bool spinning = false;
    std::mt19937 random{std::random_device{}()};

    // The mission maker's results when there is one, else this machine's own.
    SpinResults& Results();

private:
    ClawMachine* Machine() const;
    SpinResults ownResults_{};
    float WeightOf(int prize) const;
    std::shared_ptr<SlotValues> MakeRow(MissionSlot& reel, int prize, int rowNumber);
    void AlignReel(int reel, size_t& aligned);
    bool built_ = false;
};

}  // namespace Nabtopia::Game
