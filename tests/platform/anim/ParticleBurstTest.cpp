// Bursts of pieces: out from their template spots, ballistic, shrinking away, and the
// same again each time the object is shown.

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/ParticleBurst.h"

namespace Nabtopia::Platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BurstScene {
    // A burst of `pieces` children, each at (i, 0, 0) with scale 2; built hidden.
    explicit BurstScene(int pieces, bool rect = false) {
        root = GameObject::Create("Burst", nullptr, rect);
        // The object stays hidden while the pieces and the burst are added, so a test can set the
        // burst's fields before the first showing starts it.
        root->SetActive(false);
        for (int i = 0; i < pieces; ++i) {
            GameObject* p = GameObject::Create("Piece", root, rect);
            if (rect) p->rectTransform()->SetAnchoredPosition({static_cast<float>(i), 0});
            else p->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            p->transform().SetLocalScale({2, 2, 2});
        }
        burst = root->AddComponent<ParticleBurst>();
        // A fixed seed keeps the random throws the same from run to run, so the bounds checked
        // below cannot pass or fail by chance.
        burst->Seed(3);
    }
    Transform& Piece(int i) const { return *root->transform().GetChild(i); }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    Engine engine;
    GameObject* root = nullptr;
    ParticleBurst* burst = nullptr;
};

TEST(ParticleBurst, APieceFliesOnAThrowParabolaAndShrinksAway) {
    BurstScene s(1);
    s.burst->speedMin = s.burst->speedMax = 0.0f;
    s.burst->upward = 2.0f;
    s.burst->gravity = 4.0f;
    s.burst->duration = 1.0f;
    s.burst->startScale = 1.0f;
    s.burst->endScale = 0.0f;
    s.root->SetActive(true);
    EXPECT_TRUE(s.burst->playing());
    s.Run(0.5);
    // y = 2 t - 2 t^2: at its top at 0.5 s.
    EXPECT_NEAR(s.Piece(0).localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(s.Piece(0).localPosition().x, 0.0f, 1e-5f);
    float half = s.Piece(0).localScale().x;
    EXPECT_GT(half, 0.5f);  // easing in: most of the shrinking comes late
    EXPECT_LT(half, 2.0f);
    // This brings the total to 1.1 s, past the duration of 1 s. At 1 s the height is 2 - 2 = 0; a
    // piece that flew on to 1.1 s would be at 2.2 - 2.42 = -0.22 and fail the check below.
    s.Run(0.6);
    EXPECT_FALSE(s.burst->playing());
    EXPECT_NEAR(s.Piece(0).localPosition().y, 0.0f, 1e-3f) << "stopped where the duration ends";
    EXPECT_FLOAT_EQ(s.Piece(0).localScale().x, 0.0f);
}

TEST(ParticleBurst, PiecesSpreadOutAndStartOverWhenShownAgain) {
    BurstScene s(8);
    s.burst->speedMin = 1.0f;
    s.burst->speedMax = 2.0f;
    s.burst->duration = 0.5f;
    s.root->SetActive(true);
    s.Run(0.25);
    for (int i = 0; i < 8; ++i) {
        Vector3 moved = s.Piece(i).localPosition() - Vector3{static_cast<float>(i), 0, 0};
        // After 0.25 s, speeds between 1 and 2 give distances between 0.25 and 0.5.
        EXPECT_GE(moved.Magnitude(), 0.25f - 1e-3f) << i;
        EXPECT_LE(moved.Magnitude(), 0.5f + 1e-3f) << i;
    }
    // The total of 0.75 s is past the 0.5 s duration, so the burst has ended, with its pieces away
    // from their spots, before it is hidden and shown again.
    s.Run(0.5);
    s.root->SetActive(false);
    s.root->SetActive(true);
    for (int i = 0; i < 8; ++i) {
        // No frame runs between the showing and these checks, so the comparison can be exact:
        // activation itself must put the pieces back.
        EXPECT_EQ(s.Piece(i).localPosition(), (Vector3{static_cast<float>(i), 0, 0})) << i;
        EXPECT_EQ(s.Piece(i).localScale(), (Vector3{2, 2, 2})) << i;
    }
    EXPECT_TRUE(s.burst->playing());
}

TEST(ParticleBurst, InterfacePiecesMoveInTheCanvasPlane) {
    BurstScene s(6, true);
    s.burst->planar = true;
    s.burst->speedMin = s.burst->speedMax = 100.0f;
    s.burst->spin = 90.0f;
    s.root->SetActive(true);
    s.Run(0.2);
    for (int i = 0; i < 6; ++i) {
        RectTransform& rt = *s.Piece(i).gameObject().rectTransform();
        Vector2 moved = rt.anchoredPosition - Vector2{static_cast<float>(i), 0};
        // Equal minimum and maximum speeds leave only the direction to chance: 100 units a second
        // for 0.2 s is 20 units for each piece.
        EXPECT_NEAR(moved.Magnitude(), 20.0f, 0.5f) << i;
        EXPECT_FLOAT_EQ(rt.localPosition().z, 0.0f) << i;
        // Spinning in the plane: around the canvas normal only.
        Vector3 e = rt.localEulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-2f) << i;
        EXPECT_NEAR(e.y, 0.0f, 1e-2f) << i;
        // 90 degrees a second for 0.2 s is 18 degrees.
        EXPECT_NEAR(e.z, 18.0f, 0.5f) << i;
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
