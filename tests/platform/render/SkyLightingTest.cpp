/*
 * Checks how a SkyLighting component turns the chosen Sky into the scene's shared sky state: at
 * once, over a timed blend, and while hidden or disabled. The fixture hangs a day and a night sky
 * below one manager object; tests steer the component, run engine frames where time matters, and
 * read the result back from the current RenderScene. The last test instead asks a Sky for its
 * state directly, with a panorama set.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/SkyLighting.h"

namespace Nabtopia::Platform {
namespace {

// Alpha is not compared, so a difference there goes unnoticed.
void ExpectColor(const Color& a, const Color& b, float eps = 2e-3f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
}

class SkyLightingTest : public ::testing::Test {
protected:
    SkyLightingTest() {
        GameObject* root = GameObject::Create("SkyManager");
        lighting = root->AddComponent<SkyLighting>();
        lighting->blendTime = 1.0f;
        day = GameObject::Create("Sky_01_01", root)->AddComponent<Sky>();
        night = GameObject::Create("Sky_01_02", root)->AddComponent<Sky>();
        day->topColor = {0.2f, 0.6f, 1.0f};
        day->horizonColor = {0.8f, 0.9f, 1.0f};
        day->groundColor = {0.4f, 0.4f, 0.4f};
        night->topColor = {0.0f, 0.0f, 0.1f};
        night->horizonColor = {0.1f, 0.1f, 0.2f};
        night->groundColor = {0.0f, 0.0f, 0.0f};
        // At intensity 1 the ambient light equals the sky's plain colours, which lets the tests
        // compare ambientEquator with horizonColor directly.
        day->ambientIntensity = night->ambientIntensity = 1.0f;
    }
    const SkyState& shown() { return RenderScene::Current()->sky; }
    Engine engine;
    SkyLighting* lighting;
    Sky* day;
    Sky* night;
};

TEST_F(SkyLightingTest, SetAtOnceAndBlend) {
    lighting->SetSky(day);
    EXPECT_TRUE(shown().visible);
    ExpectColor(shown().topColor, day->topColor);
    ExpectColor(shown().ambientEquator, day->horizonColor);

    lighting->BlendTo(night);
    EXPECT_TRUE(lighting->blending());
    // Ten steps of 0.05 s reach half of the 1 s blend. At an even pace the top blue falls 0.9 *
    // 0.05 = 0.045 a step, so the tolerance of 0.03 is tighter than one whole step.
    engine.RunFor(0.5, 0.05);
    ExpectColor(shown().topColor, Color::Lerp(day->topColor, night->topColor, 0.5f), 0.03f);
    ExpectColor(shown().ambientEquator, Color::Lerp(day->horizonColor, night->horizonColor, 0.5f), 0.03f);
    engine.RunFor(0.6, 0.05);
    EXPECT_FALSE(lighting->blending());
    ExpectColor(shown().topColor, night->topColor);
    // Blends follow real time, not the game's time scale.
    lighting->BlendTo(day);
    engine.time().timeScale = 0;
    engine.RunFor(1.1, 0.05);
    ExpectColor(shown().topColor, day->topColor);
}

TEST_F(SkyLightingTest, HiddenSkyAndDisabledComponent) {
    lighting->SetSky(day);
    lighting->SetSkyVisible(false);
    EXPECT_FALSE(shown().visible);
    // The ambient light stays while only the background is switched off.
    ExpectColor(shown().ambientEquator, day->horizonColor);
    lighting->SetSkyVisible(true);
    EXPECT_TRUE(shown().visible);
    // Disabling brings back the default ambient light but keeps the chosen sky: enabling shows the
    // day again without another SetSky.
    lighting->SetEnabled(false);
    ExpectColor(shown().ambientSky, RenderScene::DefaultSky().ambientSky);
    EXPECT_EQ(SkyLighting::Instance(), nullptr);
    lighting->SetEnabled(true);
    EXPECT_EQ(SkyLighting::Instance(), lighting);
    ExpectColor(shown().topColor, day->topColor);
}

TEST_F(SkyLightingTest, AmbientComesFromThePanorama) {
    // Upper third white, the rest black: light from above only.
    auto pano = std::make_shared<Texture>(8, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x) pano->SetPixel(x, y, y >= 6 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
    day->texture = pano;
    // White scaled by this intensity gives the 0.5 expected from above.
    day->ambientIntensity = 0.5f;
    SkyState s = day->State();
    ExpectColor(s.ambientSky, {0.5f, 0.5f, 0.5f});
    ExpectColor(s.ambientEquator, {0, 0, 0});
    ExpectColor(s.ambientGround, {0, 0, 0});
    // A change of the picture is seen once applied.
    for (int x = 0; x < 8; ++x) pano->SetPixel(x, 0, {255, 0, 0, 255});
    pano->Apply();
    EXPECT_GT(day->State().ambientGround.r, 0.0f);
}

}  // namespace
}  // namespace Nabtopia::Platform
