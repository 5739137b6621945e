/*
 * Checks curve evaluation against hand-worked values, then loading, copying and error reporting
 * when curves are fields of a described type. A key is written as time, value, incoming tangent
 * and outgoing tangent. Holder is the smallest type with such a field, and the data tests go
 * through FieldTraits<Holder>, so the field machinery is covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"

namespace Nabtopia::Platform {
namespace {

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangents) {
    // Flat tangents at both ends: the smoothstep 3s^2 - 2s^3.
    AnimationCurve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Tangents equal to the chord: a straight line.
    AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
    // The arguments are start time, start value, end time and end value, so the slope is (6 - 2) /
    // 2 = 2 and the value at 0.5 is 2 + 1 = 3.
    EXPECT_NEAR(line.Evaluate(0.5f), 3.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 5.0f, 1e-6f);
    // An overshooting pop-in: leaves 0 steeply, passes 1.1 and comes back to 1.
    AnimationCurve pop{{0, 0, 0, 4}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}};
    EXPECT_NEAR(pop.Evaluate(0.6f), 1.1f, 1e-6f);
    // s = 0.5 in the first segment: 0.5*0 + 0.125*(4*0.6) + 0.5*1.1 - 0.125*0.
    EXPECT_NEAR(pop.Evaluate(0.3f), 0.125f * 2.4f + 0.55f, 1e-5f);
    // Halfway from 0.6 to 1 with flat tangents gives the mean of 1.1 and 1.
    EXPECT_NEAR(pop.Evaluate(0.8f), 1.05f, 1e-5f);
}

TEST(AnimationCurve, HoldsEndValuesAndHandlesDegenerateCurves) {
    AnimationCurve c{{0.2f, 1, 0, 0}, {0.8f, 3, 0, 0}};
    EXPECT_EQ(c.Evaluate(-1.0f), 1.0f);
    EXPECT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(c.Evaluate(5.0f), 3.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single{{0.5f, 7, 0, 0}};
    EXPECT_EQ(single.Evaluate(0.0f), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent marks a step that holds the left value until the next key. It needs its
    // own branch, as feeding infinity into the Hermite formula would not give a finite result.
    AnimationCurve step{{0, 0, 0, inf}, {1, 1, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_THROW(AnimationCurve(std::vector<Keyframe>{{1, 0, 0, 0}, {0.5f, 1, 0, 0}}), std::invalid_argument);
}

struct Holder {
    std::vector<AnimationCurve> easeCurves;
    static void Describe(Fields<Holder>& f) { f.Field("easeCurves", &Holder::easeCurves); }
};

TEST(AnimationCurve, LoadsAsAFieldFromData) {
    // The second curve uses the short key form, time and value without tangents, which must load
    // too.
    Json j = Json::parse(R"({"easeCurves": [[[0, 0, 0, 2], [1, 1, 0, 0]], [[0, 0], [0.5, 1], [1, 0]]]})");
    Holder h;
    LoadContext ctx;
    ctx.file = "Main.json";
    FieldTraits<Holder>::Load(j, h, ctx);
    ASSERT_EQ(h.easeCurves.size(), 2u);
    ASSERT_EQ(h.easeCurves[0].keys().size(), 2u);
    EXPECT_EQ(h.easeCurves[0].keys()[0].outTangent, 2.0f);
    EXPECT_EQ(h.easeCurves[1].Evaluate(0.5f), 1.0f);
    EXPECT_EQ(h.easeCurves[1].Evaluate(1.0f), 0.0f);

    Holder copy;
    CopyContext cc;
    FieldTraits<Holder>::Copy(h, copy, cc);
    // 0.3 lies between two keys, so the copy matches only if the tangents came across along with
    // the times and values.
    EXPECT_EQ(copy.easeCurves[0].Evaluate(0.3f), h.easeCurves[0].Evaluate(0.3f));
}

TEST(AnimationCurve, BrokenDataNamesTheKey) {
    struct Bad {
        const char* json;
        const char* message;
    };
    // The first message locates the fault as curve 0, key 1. The third case repeats the time 0.5,
    // which shows that times must strictly increase.
    const Bad cases[] = {
        {R"({"easeCurves": [[[0, 0], [1]]]})", "easeCurves[0][1]"},
        {R"({"easeCurves": [[[0, 0], [1, "x"]]]})", "numbers"},
        {R"({"easeCurves": [[[0.5, 0], [0.5, 1]]]})", "increasing time"},
        {R"({"easeCurves": [{"keys": []}]})", "array of curve keys"},
    };
    for (const Bad& c : cases) {
        Holder h;
        LoadContext ctx;
        ctx.file = "Main.json";
        try {
            FieldTraits<Holder>::Load(Json::parse(c.json), h, ctx);
            // Reached only when the load returns normally; without it, accepted bad data would
            // pass unnoticed.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
