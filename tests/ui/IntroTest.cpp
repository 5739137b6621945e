// The start-up screen: the team logo, then the title, then the intro fades and removes
// itself, leaving every tween of the rest of the game alone.

#include <gtest/gtest.h>

#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "ui/Intro.h"
#include "ui/ShellScene.h"
#include "ui/UiFxScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kFrame;
using Testing::UiFxScene;

struct IntroScene : UiFxScene {
    IntroScene() {
        GameObject* copy = Instantiate(engine.resources().RequireTemplate("Prefabs/Ui/Intro"), top);
        intro = copy->GetComponent<Intro>();
    }
    float AlphaOf(const char* name) const { return intro->FindImage(name)->color().a; }
    // Runs frames until the routine ends; the time it took.
    double RunToEnd(const RoutineHandle& h, double limit = 10.0) {
        const double start = Now();
        while (h.IsRunning() && Now() - start < limit) engine.RunFrame(kFrame);
        return Now() - start;
    }
    void RunTo(double start, double at) { Run(at - (Now() - start)); }

    Ref<Intro> intro;
};

TEST(Intro, TheTemplateCoversTheScreenWithItsThreeImages) {
    IntroScene s;
    ASSERT_TRUE(s.intro);
    for (const char* name : {"TeamLogo", "GameTitle", "Background"}) {
        Image* image = s.intro->FindImage(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(image->sprite) << name;
    }
    EXPECT_FLOAT_EQ(s.AlphaOf("TeamLogo"), 0.0f);
    EXPECT_FLOAT_EQ(s.AlphaOf("GameTitle"), 0.0f);
    EXPECT_FLOAT_EQ(s.AlphaOf("Background"), 1.0f);
    // The background hides the interface being built below it and keeps its touches.
    RectTransform* back = s.intro->FindImage("Background")->gameObject().rectTransform();
    const Vector2 screen = RectTransform::RootSize();
    EXPECT_FLOAT_EQ(back->rect().width, screen.x);
    EXPECT_FLOAT_EQ(back->rect().height, screen.y);
    EXPECT_TRUE(s.intro->FindImage("Background")->raycastTarget);
    // Drawn in this order: background, then the logo and the title over it.
    EXPECT_LT(s.intro->FindImage("Background")->gameObject().GetSiblingIndex(),
              s.intro->FindImage("TeamLogo")->gameObject().GetSiblingIndex());
}

TEST(Intro, TheTitlePartShowsTheLogoThenTheTitleIn2Point9Seconds) {
    IntroScene s;
    const double start = s.Now();
    RoutineHandle h = Routines::Start(s.intro->PlayTitleRoutine(), Phase::Frame, *s.intro);
    struct Sample {
        double at;
        float logo, title;
    };
    // Each fade takes 0.7 s with easeOutQuad; one frame of slack either side.
    const Sample samples[] = {
        {0.15, 0.0f, 0.0f},  // the first wait
        {0.95, 1.0f, 0.0f},  // logo in at 0.2 .. 0.9
        {1.15, 1.0f, 0.0f},
        {1.95, 0.0f, 0.0f},  // logo out at 1.2 .. 1.9
        {2.15, 0.0f, 0.0f},
    };
    for (const Sample& sample : samples) {
        s.RunTo(start, sample.at);
        EXPECT_NEAR(s.AlphaOf("TeamLogo"), sample.logo, 1e-4f) << sample.at;
        EXPECT_NEAR(s.AlphaOf("GameTitle"), sample.title, 1e-4f) << sample.at;
    }
    s.RunTo(start, 2.55);  // title in at 2.2 .. 2.9, half way: easeOutQuad is at 0.75
    EXPECT_NEAR(s.AlphaOf("GameTitle"), 0.75f, 0.05f);
    EXPECT_TRUE(h.IsRunning());
    double took = (s.Now() - start) + s.RunToEnd(h);
    EXPECT_NEAR(took, 2.9, 1.5 * kFrame);
    EXPECT_NEAR(s.AlphaOf("GameTitle"), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.AlphaOf("Background"), 1.0f);
    EXPECT_TRUE(s.intro) << "the title part keeps the intro";
}

TEST(Intro, TheIntroPartFadesOutAndRemovesOnlyItselfAndItsOwnTweens) {
    IntroScene s;
    // The title as the first part leaves it.
    Image* title = s.intro->FindImage("GameTitle");
    title->SetColor({1, 1, 1, 1});
    // Something else of the game is tweening through the intro's end.
    GameObject* other = GameObject::Create("Other", s.top, true);
    CanvasGroup* group = other->AddComponent<CanvasGroup>();
    bool otherDone = false;
    Tweens::Alpha(*group, 0.0f, 2.5f).From(1.0f).OnComplete([&] { otherDone = true; });

    const double start = s.Now();
    RoutineHandle h = Routines::Start(s.intro->PlayIntroRoutine(), Phase::Fixed, *s.intro);
    s.RunTo(start, 0.45);
    EXPECT_FLOAT_EQ(s.AlphaOf("GameTitle"), 1.0f);
    s.RunTo(start, 1.25);  // title out at 0.5 .. 1.2
    EXPECT_NEAR(s.AlphaOf("GameTitle"), 0.0f, 1e-4f);
    EXPECT_NEAR(s.AlphaOf("Background"), 1.0f, 1e-4f);
    s.RunTo(start, 1.65);  // background out from 1.5 with easeInQuad
    float back = s.AlphaOf("Background");
    EXPECT_LT(back, 1.0f);
    EXPECT_GT(back, 0.8f);
    double took = (s.Now() - start) + s.RunToEnd(h);
    EXPECT_NEAR(took, 1.8, 1.5 * kFrame);
    s.Run(kFrame);
    EXPECT_FALSE(s.intro) << "removed for good";
    EXPECT_EQ(s.top->FindChild("Intro"), nullptr);

    EXPECT_TRUE(Tweens::IsTweening(*other)) << "other tweens go on";
    s.Run(1.0);
    EXPECT_TRUE(otherDone);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

// The start-up's order: the title part, the interface built, the intro part.
struct StartUp {
    Routine Run(Intro& intro) {
        co_await WaitUntilDone(Routines::Start(intro.PlayTitleRoutine(), Phase::Frame, intro));
        titleDoneAt = Time::timeAsDouble();
        co_await WaitUntilDone(Routines::Start(intro.PlayIntroRoutine(), Phase::Fixed, intro));
    }
    double titleDoneAt = 0;
};

TEST(Intro, BothPartsInARowTake4Point7Seconds) {
    IntroScene s;
    StartUp startUp;
    const double start = s.Now();
    RoutineHandle h = Routines::Start(startUp.Run(*s.intro), Phase::Fixed);
    double took = s.RunToEnd(h);
    EXPECT_NEAR(startUp.titleDoneAt - start, 2.9, 2 * kFrame);
    EXPECT_NEAR(took, 4.7, 3 * kFrame);
    s.Run(kFrame);
    EXPECT_FALSE(s.intro);
}

TEST(Intro, TouchesDuringTheIntroReachNothingBelowIt) {
    IntroScene s;
    GameObject* button = GameObject::Create("Button", s.top, true);
    button->transform().SetSiblingIndex(0);
    button->AddComponent<Image>();
    s.Run(kFrame);
    EventSystem& events = s.engine.Module<EventSystem>();
    const Vector2 centre = RectTransform::RootSize() * 0.5f;
    RaycastResult hit = events.RaycastTop(centre);
    ASSERT_TRUE(hit.isValid());
    EXPECT_EQ(hit.gameObject->name(), "Background");
}

using IntroInTheGameScene = Testing::ShellScene;

TEST_F(IntroInTheGameScene, AfterTheIntroTheShellHoldsNoIntroAndOtherTweensRanOn) {
    GameObject* top = engine.Find("UiCamera/Canvas/Canvas_Top");
    ASSERT_NE(top, nullptr);
    // The shell's live copy, as its creation leaves it.
    ASSERT_TRUE(ui->intro);
    Intro& intro = *ui->intro;
    EXPECT_EQ(intro.gameObject().parent(), top);
    Routines::Start(intro.PlayTitleRoutine(), Phase::Frame, intro);
    Run(3.0);
    RoutineHandle h = Routines::Start(intro.PlayIntroRoutine(), Phase::Fixed, intro);
    // A panel pops in just before the intro ends; its input comes back when it is done.
    Run(1.7);
    ui->inputEnabled = false;
    RectTransform* panel = GameObject::Create("Panel", engine.Find("UiCamera/Canvas/Canvas_SubPopup"), true)->rectTransform();
    ui->PopIn(*panel);
    Run(0.3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(ui->intro);
    EXPECT_EQ(top->FindChild("Intro"), nullptr);
    EXPECT_TRUE(ui->inputEnabled) << "the intro cut the pop-in short";
    EXPECT_EQ(panel->localScale(), Vector3::One());
}

}  // namespace
}  // namespace Nabtopia::Game
