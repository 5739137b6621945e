// Dragging the preview pictures turns the preview rig; enabling a preview control
// resets it; a drag receiver keeps drags to itself.

#include "ControlsScene.h"

namespace Nabtopia::Game::Testing {
namespace {

using Mode = ControlManager::ControlMode;

// Shows both preview areas and the rig, then drags through real touches. The two controls share
// one rig, so the tests switch the control mode to choose which of them turns it.
class PreviewControlTest : public ControlsScene {
protected:
    // Below the customize area, which lies over the upper two thirds.
    static constexpr Vector2 kPrizeOnly{500, 400};
    // The areas must be shown before a test starts, because a control takes the rig as its target
    // when its area first shows.
    PreviewControlTest() {
        prizeArea->SetActive(true);
        customizeArea->SetActive(true);
        cm->previewRig->SetActive(true);
        Frame();
    }
    Transform& Rig() { return cm->previewRig->transform(); }
    PreviewControl& Prize() { return *cm->prizePreviewControl; }
    // The whole delta comes in one move, and the release is at the same point, so it adds no turn
    // of its own.
    void Drag(Vector2 from, Vector2 delta) {
        Press(from);
        MoveTo(from + delta);
        Release(from + delta);
    }
};

TEST_F(PreviewControlTest, BothControlsTurnTheManagersRig) {
    EXPECT_EQ(Prize().target.get(), &Rig());
    EXPECT_EQ(cm->customizePreviewControl->target.get(), &Rig());
    EXPECT_TRUE(Prize().dragDisarmed);
}

TEST_F(PreviewControlTest, OneScreenWidthTurnsTheModelSixtyDegrees) {
    cm->SetControlMode(Mode::PrizeView);
    Drag(kPrizeOnly, {720, 0});
    // The angles jump to their goal at once; the rig eases after them, which is why its rotation
    // is checked only after two seconds.
    EXPECT_FLOAT_EQ(Prize().angles.y, 60);
    EXPECT_FLOAT_EQ(Prize().angles.x, 0);
    EXPECT_TRUE(Prize().turning);
    EXPECT_TRUE(Prize().dragDisarmed);  // the end of the drag
    Run(2.0);
    EXPECT_LT(Quaternion::Angle(Rig().rotation(), Quaternion::Euler(0, 60, 0)), 0.1f);
    EXPECT_TRUE(Prize().turning);  // arriving does not stop it
}

TEST_F(PreviewControlTest, DraggingUpTiltsThePitchDown) {
    cm->SetControlMode(Mode::CustomizeView);
    PreviewControl& c = *cm->customizePreviewControl;
    Drag({360, 700}, {0, 128});
    // 128 of 1280 pixels is 0.1 of the height, and at 150 degrees per screen that gives 15,
    // negative for a drag upwards.
    EXPECT_FLOAT_EQ(c.angles.x, -15);
    Drag({360, 700}, {-36, -256});
    // 256 pixels down add 30 to the -15.
    EXPECT_FLOAT_EQ(c.angles.x, 15);
    // 36 of 720 pixels is 0.05, so 7.5 degrees. A full width gives 60 and not 150, which fits a
    // share capped at 0.4 per move.
    EXPECT_FLOAT_EQ(c.angles.y, -7.5f);
    EXPECT_LT(Quaternion::Angle(c.targetRotation, Quaternion::Euler(15, -7.5f, 0)), 0.01f);
    // Neither angle is limited.
    for (int i = 0; i < 4; ++i) Drag({360, 500}, {720, 0});
    // Four drags of 60 degrees on top of -7.5.
    EXPECT_FLOAT_EQ(c.angles.y, 232.5f);
}

TEST_F(PreviewControlTest, EnablingAControlResetsTheRig) {
    cm->SetControlMode(Mode::PrizeView);
    Drag(kPrizeOnly, {300, 200});
    Run(1.0);
    EXPECT_GT(Quaternion::Angle(Rig().rotation(), Quaternion::Identity()), 5);
    cm->SetControlMode(Mode::CustomizeView);
    // Compared exactly: the rig is set back at once, not eased, so one picture never starts with
    // the turn of the other.
    EXPECT_EQ(Rig().rotation(), Quaternion::Identity());
    EXPECT_FALSE(cm->customizePreviewControl->turning);

    Drag({360, 700}, {300, 0});
    Run(1.0);
    cm->SetControlMode(Mode::PrizeView);
    EXPECT_EQ(Rig().rotation(), Quaternion::Identity());
    EXPECT_EQ(Prize().angles, Vector2::Zero());
    EXPECT_EQ(Prize().targetRotation, Quaternion::Identity());
}

TEST_F(PreviewControlTest, ResetPreviewResetsTheCustomizePreview) {
    cm->SetControlMode(Mode::CustomizeView);
    PreviewControl& c = *cm->customizePreviewControl;
    Drag({360, 700}, {300, 0});
    Run(0.5);
    cm->ResetPreview();
    // Turning has to stop as well, or the easing would go on moving the rig after the reset.
    EXPECT_FALSE(c.turning);
    EXPECT_EQ(c.angles, Vector2::Zero());
    EXPECT_EQ(Rig().rotation(), Quaternion::Identity());
}

TEST_F(PreviewControlTest, DragsWithoutAPressDoNothing) {
    cm->SetControlMode(Mode::PrizeView);
    PointerEventData e;
    // The event is built by hand and passed straight to the control, so the order of calls can be
    // one that real touches would not give.
    e.delta = {200, 100};
    Prize().OnDrag(e);  // never pressed
    EXPECT_EQ(Prize().angles, Vector2::Zero());
    Prize().OnPointerDown(e);
    Prize().OnDrag(e);
    EXPECT_NE(Prize().angles, Vector2::Zero());
    const Vector2 before = Prize().angles;
    Prize().OnEndDrag(e);
    Prize().OnDrag(e);  // a drag that goes on after its end
    EXPECT_EQ(Prize().angles, before);
}

TEST_F(PreviewControlTest, ADragReceiverKeepsItsDragsFromThePreview) {
    cm->SetControlMode(Mode::PrizeView);
    // A strip 300 pixels high along the bottom of the prize area; the drag below starts inside it
    // at height 150.
    GameObject* list = Element("List", prizeArea, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    list->AddComponent<Image>();
    list->AddComponent<DragReciever>();
    Drag({360, 150}, {500, 100});
    // The end of the drag went to the receiver too, so the control stays armed, unlike after a
    // drag of its own.
    EXPECT_FALSE(Prize().dragDisarmed);  // the press still reached the preview
    EXPECT_EQ(Prize().angles, Vector2::Zero());
    EXPECT_FALSE(Prize().turning);
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
