// The three cabinets. All share one frame, carriage, rope and collider set (so the claws
// behave alike in every cabinet); the body, the top and the ornaments carry the theme.

#include <cmath>
#include <iterator>

#include "Content.h"

namespace Cabinetgen {

namespace {

// Inside of the play area (metres, cabinet frame): the prize floor and the glass.
constexpr float kFloorY = 0.8f, kTopY = 1.74f;
constexpr float kInX = 0.45f, kInZ = 0.4f;
// The basket opening in the front-left corner.
constexpr float kHoleX = -0.19f, kHoleZ = -0.14f;
// The guard around the opening: wall height, and the funnel lip on top (length, lean
// out from upright in degrees).
constexpr float kGuardH = 0.15f, kLipLength = 0.08f, kLipTilt = 40;
// How far above its end the rope swings from.
constexpr float kRopeSwing = 0.12f;
// How far the rope end swings sideways each way, in degrees (the claw swings as far
// back and forth on its own hinge).
constexpr float kSwing = 6;
// The sprung lever the rope end hangs from: arm length, travel each way (degrees) and the
// rope end's own mass, which together set how hard the jolt at the top is.
constexpr float kLever = 0.05f, kLeverTravel = 2, kRopeEndMass = 2;

J Static(const std::string& name, const std::string& tag, V3 center, V3 size) {
    J o = Obj(name, center);
    o["tag"] = tag;
    AddComponent(o, BoxCol(size, {}, 0.5f));
    return o;
}

J Trigger(const std::string& name, const std::string& component, V3 center, V3 size) {
    J o = Obj(name, center);
    AddComponent(o, BoxCol(size, {}, 0, true));
    AddComponent(o, {{"type", component}});
    return o;
}

// Walls, floor and ceiling of the play area, the basket walls, the chute and the two
// basket triggers. Thick walls so that nothing can pass through them in one step.
void WriteColliders() {
    J c = Obj("Collider");
    const float wallH = kTopY + 0.06f - 0.26f, wallY = 0.26f + wallH / 2;
    AddChild(c, Static("Wall_Left", "ClawMachine", {-kInX - 0.04f, wallY, 0}, {0.08f, wallH, 2 * kInZ + 0.16f}));
    AddChild(c, Static("Wall_Right", "ClawMachine", {kInX + 0.04f, wallY, 0}, {0.08f, wallH, 2 * kInZ + 0.16f}));
    AddChild(c, Static("Wall_Back", "ClawMachine", {0, wallY, kInZ + 0.04f}, {2 * kInX + 0.16f, wallH, 0.08f}));
    AddChild(c, Static("Wall_Front", "ClawMachine", {0, wallY, -kInZ - 0.04f}, {2 * kInX + 0.16f, wallH, 0.08f}));
    AddChild(c, Static("Ceiling", "ClawMachine", {0, kTopY + 0.04f, 0}, {2 * kInX + 0.16f, 0.08f, 2 * kInZ + 0.16f}));
    // The floor leaves the basket opening free.
    AddChild(c, Static("Floor_Main", "ClawMachine", {(kHoleX + kInX) / 2, kFloorY - 0.05f, 0}, {kInX - kHoleX, 0.1f, 2 * kInZ}));
    AddChild(c, Static("Floor_Side", "ClawMachine", {(-kInX + kHoleX) / 2, kFloorY - 0.05f, (kHoleZ + kInZ) / 2},
                       {kHoleX + kInX, 0.1f, kInZ - kHoleZ}));
    // The guard: acrylic walls around the opening, which the claw's stop trigger knows,
    // topped by a funnel lip leaning out over the playfield: a prize that drops off
    // centre slides in instead of bouncing off the wall's top edge back onto the floor.
    const float guardY = kFloorY + kGuardH / 2;
    AddChild(c, Static("BasketWall_X", "BasketWall", {kHoleX, guardY, (-kInZ + kHoleZ) / 2 + 0.01f}, {0.02f, kGuardH, kHoleZ + kInZ + 0.02f}));
    AddChild(c, Static("BasketWall_Z", "BasketWall", {(-kInX + kHoleX) / 2 + 0.01f, guardY, kHoleZ}, {kHoleX + kInX + 0.02f, kGuardH, 0.02f}));
    const float lipS = std::sin(kLipTilt * 3.14159265f / 180), lipC = std::cos(kLipTilt * 3.14159265f / 180);
    const float lipTop = kFloorY + kGuardH;
    J lipX = Obj("Funnel_X", {kHoleX + lipS * kLipLength / 2, lipTop + lipC * kLipLength / 2, (-kInZ + kHoleZ) / 2 + 0.01f}, {0, 0, -kLipTilt});
    lipX["tag"] = "BasketWall";
    AddComponent(lipX, BoxCol({0.012f, kLipLength, kHoleZ + kInZ + 0.02f}, {}, 0.3f));
    AddChild(c, lipX);
    J lipZ = Obj("Funnel_Z", {(-kInX + kHoleX) / 2 + 0.01f, lipTop + lipC * kLipLength / 2, kHoleZ + lipS * kLipLength / 2}, {kLipTilt, 0, 0});
    lipZ["tag"] = "BasketWall";
    AddComponent(lipZ, BoxCol({kHoleX + kInX + 0.02f, kLipLength, 0.012f}, {}, 0.3f));
    AddChild(c, lipZ);
    // The chute below the opening.
    const float chuteY = 0.3f, chuteH = kFloorY - 0.1f - chuteY;
    AddChild(c, Static("Chute_X", "ClawMachine", {kHoleX + 0.03f, chuteY + chuteH / 2, (-kInZ + kHoleZ) / 2}, {0.06f, chuteH, kHoleZ + kInZ}));
    AddChild(c, Static("Chute_Z", "ClawMachine", {(-kInX + kHoleX) / 2, chuteY + chuteH / 2, kHoleZ + 0.03f}, {kHoleX + kInX, chuteH, 0.06f}));
    AddChild(c, Static("Chute_Floor", "ClawMachine", {(-kInX + kHoleX) / 2, chuteY - 0.03f, (-kInZ + kHoleZ) / 2},
                       {kHoleX + kInX, 0.06f, kHoleZ + kInZ}));
    AddChild(c, Trigger("BasketTrigger", "PrizeBasketTrigger", {(-kInX + kHoleX) / 2, 0.5f, (-kInZ + kHoleZ) / 2},
                        {kHoleX + kInX - 0.02f, 0.3f, kHoleZ + kInZ - 0.02f}));
    AddChild(c, Trigger("BasketDetector", "PrizeBasketDetector", {(-kInX + kHoleX) / 2, (kFloorY + kTopY) / 2, (-kInZ + kHoleZ) / 2},
                        {kHoleX + kInX, kTopY - kFloorY, kHoleZ + kInZ}));
    Write("Prefabs/Machines/Parts/Colliders", c);
}

// The carriage: the z mover with its rail, the x box, the rope with its end and its
// segments, the close-up camera rig, the still rope and the claw's blob shadow.
void WriteCarriage() {
    const std::string metal = Paint("#b9bec6"), dark = Paint("#3a3d44");
    J mover = Obj("ClawMover_Z", {0, 1.66f, 0});
    AddChild(mover, Part("Rail", Mesh("box"), metal, {0, 0.03f, 0}, {}, {2 * kInX, 0.02f, 0.04f}));
    J box = Obj("ClawBox");
    // The rope is wound up and down as a whole (a kinematic body). Its end hangs from a
    // sprung lever, so that the jolt at the top of the rise bounces the claw, and swings
    // sideways from it; the claw swings back and forth on the end.
    J rope = Obj("Rope", {0, -0.04f, 0});
    AddComponent(rope, Body(1, 0, 0.05f, true));
    J spring = Obj("Rope_Spring", {0, -0.03f + kRopeSwing, 0});
    AddComponent(spring, Body(0.3f, 0.1f, 0.5f));
    AddComponent(spring, {{"type", "HingeJoint"}, {"connectedBody", "ClawBox/Rope"}, {"anchor", Vec(0, 0, kLever)}, {"axis", Vec(1, 0, 0)},
                          {"useLimits", true}, {"limits", {{"min", -kLeverTravel}, {"max", kLeverTravel}}}, {"useSpring", true},
                          {"spring", {{"spring", 60}, {"damper", 0.6}, {"targetPosition", 0}}}});
    AddChild(rope, spring);
    J end = Obj("Rope_End", {0, -0.03f, 0});
    AddComponent(end, Body(kRopeEndMass, 0.1f, 0.5f));
    AddComponent(end, {{"type", "HingeJoint"}, {"connectedBody", "ClawBox/Rope/Rope_Spring"}, {"anchor", Vec(0, kRopeSwing, 0)},
                       {"axis", Vec(0, 0, 1)}, {"useLimits", true}, {"limits", {{"min", -kSwing}, {"max", kSwing}}},
                       {"useSpring", true}, {"spring", {{"spring", 0}, {"damper", 0.3}}}});
    AddChild(end, Obj("ClawAnchor"));
    AddChild(rope, end);
    // Segments stacked up from the rope end; the ones above the cabinet ceiling hide. The
    // ones below the swing's pivot are light pendulums on that pivot, free while a grab
    // lowers and raises the rope and frozen straight under it between grabs. They hang
    // from the wound rope, not from the lever or the end: a frozen segment joined to
    // either would hold the end still and swallow the pull at the top.
    const float pivotY = -0.03f + kRopeSwing;
    for (int i = 0; i < 14; ++i) {
        const float y = -0.03f + 0.025f + 0.05f * float(i);
        J seg = Part("Segment_" + std::to_string(i), Mesh("cylinder"), dark, {0, y, 0}, {}, {0.008f, 0.025f, 0.008f});
        const bool swings = y + 0.025f <= pivotY + 1e-4f;
        AddComponent(seg, {{"type", "RopeHide"}, {"hasBody", swings}});
        if (swings) {
            // The anchor is in the segment's own (scaled) axes.
            AddComponent(seg, Body(0.02f, 0.1f, 0.5f, true));
            AddComponent(seg, {{"type", "HingeJoint"}, {"connectedBody", "ClawBox/Rope"}, {"anchor", Vec(0, (pivotY - y) / 0.025f, 0)}, {"axis", Vec(0, 0, 1)},
                               {"useLimits", true}, {"limits", {{"min", -kSwing}, {"max", kSwing}}},
                               {"useSpring", true}, {"spring", {{"spring", 0}, {"damper", 0.003}}}});  // damped as lightly as the end, for its mass
        }
        AddChild(rope, seg);
    }
    // The close view's camera: its root is off until the close view is chosen, and the
    // camera draws whenever the root is on.
    J camRoot = Obj("ClawCamRoot", {0, -0.03f, 0});
    camRoot["active"] = false;
    // Level with the claw's top and behind it (clear of the carriage above), looking down
    // past the fingers at the prizes below.
    J cam = Obj("ClawCam", {0, 0.02f, -0.26f}, {35, 0, 0});
    // Like the main camera, it leaves out the preview models' layer (8).
    AddComponent(cam, {{"type", "Camera"}, {"fieldOfView", 55}, {"nearClipPlane", 0.02}, {"farClipPlane", 10}, {"cullingMask", -257}});
    AddChild(camRoot, cam);
    AddChild(rope, camRoot);
    AddChild(box, rope);
    AddChild(box, Part("Rope_Dummy", Mesh("cylinder"), dark, {0, -0.055f, 0}, {}, {0.008f, 0.02f, 0.008f}));
    J projector = Obj("Projector", {0, -0.05f, 0}, {90, 0, 0});
    AddComponent(projector, {{"type", "Projector"}, {"farClipPlane", 1.2}, {"orthographicSize", 0.07}, {"color", J::array({0, 0, 0, 0.45})}});
    AddChild(box, projector);
    AddChild(mover, box);
    Write("Prefabs/Machines/Parts/Carriage", mover);
}

void WriteControls() {
    J stick = Obj("Joystick", {0.22f, kFloorY + 0.02f, -0.52f});
    J knob = Obj("Knob");
    AddChild(knob, Part("Stick", Mesh("cylinder"), Paint("#2b2b2b"), {0, 0.04f, 0}, {}, {0.012f, 0.04f, 0.012f}));
    AddChild(knob, Part("Ball", Mesh("sphere"), Paint("#e8322a"), {0, 0.09f, 0}, {}, {0.04f, 0.04f, 0.04f}));
    AddChild(stick, knob);
    AddChild(stick, Part("Base", Mesh("cylinder"), Paint("#2b2b2b"), {0, 0.005f, 0}, {}, {0.06f, 0.005f, 0.06f}));
    Write("Prefabs/Machines/Parts/Joystick", stick);

    J button = Obj("Button", {0.36f, kFloorY + 0.02f, -0.52f});
    AddChild(button, Part("Cap", Mesh("cylinder"), Paint("#ffcc1a"), {0, 0.015f, 0}, {}, {0.05f, 0.01f, 0.05f}));
    AddChild(button, Part("Ring", Mesh("cylinder"), Paint("#2b2b2b"), {0, 0.005f, 0}, {}, {0.065f, 0.005f, 0.065f}));
    Write("Prefabs/Machines/Parts/Button", button);
}

// Glass panels, the floor cover, the acrylic basket and the prize door (drawn only).
void WriteShell() {
    const std::string glass = "materials/Glass";
    J shell = Obj("Shell");
    // A little short of the top and the floor cover, so that no two faces share a plane.
    const float h = kTopY - kFloorY - 0.006f, y = (kTopY + kFloorY) / 2;
    AddChild(shell, Part("Glass_Front", Mesh("box"), glass, {0, y, -kInZ - 0.005f}, {}, {2 * kInX, h, 0.01f}));
    AddChild(shell, Part("Glass_Left", Mesh("box"), glass, {-kInX - 0.005f, y, 0}, {}, {0.01f, h, 2 * kInZ}));
    AddChild(shell, Part("Glass_Right", Mesh("box"), glass, {kInX + 0.005f, y, 0}, {}, {0.01f, h, 2 * kInZ}));
    AddChild(shell, Part("Back_Panel", Mesh("box"), Paint("#f4efe6"), {0, y, kInZ + 0.01f}, {}, {2 * kInX, h, 0.02f}));
    const std::string acrylic = PaintAs("Transparent", "#cfe8ff", 0.45f);
    AddChild(shell, Part("Basket_X", Mesh("box"), acrylic, {kHoleX, kFloorY + kGuardH / 2, (-kInZ + kHoleZ) / 2}, {},
                         {0.012f, kGuardH, kHoleZ + kInZ}));
    AddChild(shell, Part("Basket_Z", Mesh("box"), acrylic, {(-kInX + kHoleX) / 2, kFloorY + kGuardH / 2, kHoleZ}, {},
                         {kHoleX + kInX, kGuardH, 0.012f}));
    const float lipS = std::sin(kLipTilt * 3.14159265f / 180), lipC = std::cos(kLipTilt * 3.14159265f / 180);
    const float lipTop = kFloorY + kGuardH;
    AddChild(shell, Part("Funnel_X", Mesh("box"), acrylic, {kHoleX + lipS * kLipLength / 2, lipTop + lipC * kLipLength / 2, (-kInZ + kHoleZ) / 2},
                         {0, 0, -kLipTilt}, {0.008f, kLipLength, kHoleZ + kInZ}));
    AddChild(shell, Part("Funnel_Z", Mesh("box"), acrylic, {(-kInX + kHoleX) / 2, lipTop + lipC * kLipLength / 2, kHoleZ + lipS * kLipLength / 2},
                         {kLipTilt, 0, 0}, {kHoleX + kInX, kLipLength, 0.008f}));
    AddChild(shell, Part("Door", Mesh("box"), PaintAs("Transparent", "#202020", 0.6f), {(-kInX + kHoleX) / 2, 0.45f, -0.517f}, {},
                         {0.2f, 0.2f, 0.01f}));
    AddChild(shell, Part("Door_Frame", Mesh("box"), Paint("#c9c9c9"), {(-kInX + kHoleX) / 2, 0.45f, -0.513f}, {}, {0.23f, 0.23f, 0.005f}));
    Write("Prefabs/Machines/Parts/Shell", shell);
}

void WriteGiftBox() {
    J g = Obj("GiftBox");
    g["tag"] = "GiftBox";
    AddComponent(g, Body(0.1f, 0.1f, 0.5f, false, 1));
    AddComponent(g, BoxCol({0.07f, 0.07f, 0.07f}, {}, 0.6f));
    J col = Obj("Collider");
    col["tag"] = "PrizeBody";
    AddComponent(col, BoxCol({0.085f, 0.085f, 0.085f}, {}, 0.6f));
    AddChild(g, col);
    J look = Obj("Body");
    const std::string ribbon = Paint("#ffd23f");
    AddChild(look, Part("Box", RoundBox({0.085f, 0.085f, 0.085f}, 0.008f), Paint("#e8322a")));
    AddChild(look, Part("Ribbon_A", Mesh("box"), ribbon, {}, {}, {0.088f, 0.088f, 0.018f}));
    AddChild(look, Part("Ribbon_B", Mesh("box"), ribbon, {}, {}, {0.018f, 0.088f, 0.088f}));
    AddChild(look, Part("Bow_L", Torus(0.014f, 0.005f), ribbon, {-0.012f, 0.05f, 0}, {0, 0, 70}));
    AddChild(look, Part("Bow_R", Torus(0.014f, 0.005f), ribbon, {0.012f, 0.05f, 0}, {0, 0, -70}));
    AddChild(g, look);
    Write("Prefabs/Machines/Parts/GiftBox", g);
}

// Theme of each cabinet: body and top colours and the ornaments.
J Ornaments(int machine, const std::string& body) {
    J o = Obj("Ornaments");
    if (machine == 0) {
        // Red-and-white: white posts, a marquee with bulbs and a star on top.
        const std::string white = Paint("#ffffff"), red = Paint("#d8262c"), bulb = PaintAs("Emission", "#fff2b0", 1.2f);
        for (int i = 0; i < 4; ++i) {
            float x = i % 2 ? kInX + 0.05f : -kInX - 0.05f, z = i / 2 ? kInZ + 0.05f : -kInZ - 0.05f;
            AddChild(o, Part("Post_" + std::to_string(i), Mesh("box"), white, {x, (kFloorY + kTopY) / 2, z}, {}, {0.05f, kTopY - kFloorY, 0.05f}));
        }
        AddChild(o, Part("Marquee", RoundBox({0.8f, 0.16f, 0.03f}, 0.03f), white, {0, 1.87f, -0.52f}));
        AddChild(o, Part("Marquee_Band", Mesh("box"), red, {0, 1.87f, -0.537f}, {}, {0.66f, 0.06f, 0.004f}));
        // The logo: a plush bear's head on the band, the cabinet's prizes.
        const std::string tan = Paint("#c8925a"), dark = Paint("#1b1b1b");
        AddChild(o, Part("Logo_Head", Mesh("sphere"), tan, {0, 1.875f, -0.545f}, {}, {0.1f, 0.09f, 0.03f}));
        AddChild(o, Part("Logo_Ear_L", Mesh("sphere"), tan, {-0.04f, 1.92f, -0.543f}, {}, {0.04f, 0.04f, 0.02f}));
        AddChild(o, Part("Logo_Ear_R", Mesh("sphere"), tan, {0.04f, 1.92f, -0.543f}, {}, {0.04f, 0.04f, 0.02f}));
        AddChild(o, Part("Logo_Snout", Mesh("sphere"), Paint("#f0dcc0"), {0, 1.862f, -0.559f}, {}, {0.04f, 0.028f, 0.01f}));
        AddChild(o, Part("Logo_Eye_L", Mesh("sphere"), dark, {-0.02f, 1.89f, -0.5605f}, {}, {0.012f, 0.014f, 0.004f}));
        AddChild(o, Part("Logo_Eye_R", Mesh("sphere"), dark, {0.02f, 1.89f, -0.5605f}, {}, {0.012f, 0.014f, 0.004f}));
        AddChild(o, Part("Logo_Nose", Mesh("sphere"), dark, {0, 1.868f, -0.5645f}, {}, {0.012f, 0.008f, 0.004f}));
        for (int i = 0; i < 2; ++i)
            AddChild(o, Part("Logo_Star_" + std::to_string(i), RoundBox({0.03f, 0.03f, 0.006f}, 0.004f), Paint("#ffd23f"),
                             {i ? 0.2f : -0.2f, 1.87f, -0.541f}, {0, 0, 45}));
        for (int i = 0; i < 9; ++i)
            AddChild(o, Part("Bulb_" + std::to_string(i), Mesh("sphere"), bulb, {-0.36f + 0.09f * float(i), 1.935f, -0.54f}, {}, {0.025f, 0.025f, 0.025f}));
        AddChild(o, Part("Star", RoundBox({0.12f, 0.12f, 0.03f}, 0.02f), Paint("#ffd23f"), {0, 2.1f, 0}, {0, 0, 45}));
        AddChild(o, Part("Star_Twin", RoundBox({0.12f, 0.12f, 0.03f}, 0.02f), Paint("#ffd23f"), {0, 2.1f, 0}));
    } else if (machine == 1) {
        // Kung-fu: red columns, a green-tiled pagoda roof with upturned gold corners,
        // lanterns and a plaque.
        const std::string red = Paint("#b3201c"), gold = Paint("#e0b431"), tile = Paint("#1f7a3a");
        for (int i = 0; i < 4; ++i) {
            float x = i % 2 ? kInX + 0.05f : -kInX - 0.05f, z = i / 2 ? kInZ + 0.05f : -kInZ - 0.05f;
            AddChild(o, Part("Column_" + std::to_string(i), Mesh("cylinder"), red, {x, (kFloorY + kTopY) / 2, z}, {},
                             {0.06f, (kTopY - kFloorY) / 2, 0.06f}));
            AddChild(o, Part("Eave_" + std::to_string(i), Mesh("box"), gold, {x * 1.28f, 2.02f, z * 1.3f}, {x < 0 ? 0.f : 0.f, 0, x < 0 ? -25.f : 25.f},
                             {0.14f, 0.025f, 0.05f}));
        }
        AddChild(o, Part("Roof_Low", Mesh("box"), tile, {0, 2.02f, 0}, {}, {1.36f, 0.05f, 1.22f}));
        AddChild(o, Part("Roof_Mid", Mesh("box"), tile, {0, 2.09f, 0}, {}, {1.0f, 0.09f, 0.9f}));
        AddChild(o, Part("Roof_Top", Mesh("box"), tile, {0, 2.17f, 0}, {}, {0.6f, 0.07f, 0.5f}));
        AddChild(o, Part("Ridge", Mesh("cylinder"), gold, {0, 2.22f, 0}, {0, 0, 90}, {0.03f, 0.32f, 0.03f}));
        AddChild(o, Part("Pearl", Mesh("sphere"), gold, {0, 2.26f, 0}, {}, {0.06f, 0.06f, 0.06f}));
        AddChild(o, Part("Plaque", RoundBox({0.4f, 0.12f, 0.02f}, 0.01f), red, {0, 1.86f, -0.52f}));
        AddChild(o, Part("Plaque_Frame", RoundBox({0.44f, 0.15f, 0.015f}, 0.01f), gold, {0, 1.86f, -0.512f}));
        // The logo on the plaque: a golden yin-yang between two clenched fists.
        AddChild(o, Part("Logo_Ring", Torus(0.04f, 0.006f), gold, {0, 1.86f, -0.532f}, {90, 0, 0}));
        AddChild(o, Part("Logo_Yin", Mesh("sphere"), Paint("#1b1b1b"), {0, 1.84f, -0.531f}, {}, {0.04f, 0.04f, 0.006f}));
        AddChild(o, Part("Logo_Yang", Mesh("sphere"), Paint("#fff6dc"), {0, 1.88f, -0.531f}, {}, {0.04f, 0.04f, 0.006f}));
        AddChild(o, Part("Logo_Yin_Dot", Mesh("sphere"), Paint("#fff6dc"), {0, 1.84f, -0.535f}, {}, {0.012f, 0.012f, 0.004f}));
        AddChild(o, Part("Logo_Yang_Dot", Mesh("sphere"), Paint("#1b1b1b"), {0, 1.88f, -0.535f}, {}, {0.012f, 0.012f, 0.004f}));
        for (int i = 0; i < 2; ++i)
            AddChild(o, Part("Logo_Fist_" + std::to_string(i), RoundBox({0.05f, 0.045f, 0.02f}, 0.012f), gold,
                             {i ? 0.13f : -0.13f, 1.86f, -0.535f}));
        for (int i = 0; i < 2; ++i) {
            float x = i ? 0.42f : -0.42f;
            AddChild(o, Part("Lantern_" + std::to_string(i), Mesh("sphere"), PaintAs("Emission", "#e8322a", 0.8f), {x, 1.86f, -0.56f}, {},
                             {0.09f, 0.11f, 0.09f}));
            AddChild(o, Part("Lantern_Cap_" + std::to_string(i), Mesh("cylinder"), gold, {x, 1.92f, -0.56f}, {}, {0.05f, 0.01f, 0.05f}));
            AddChild(o, Part("Lantern_Tassel_" + std::to_string(i), Mesh("cylinder"), gold, {x, 1.78f, -0.56f}, {}, {0.012f, 0.03f, 0.012f}));
        }
    } else {
        // Toy house: a gabled red roof with a chimney, windows and a door on the body,
        // window boxes with flowers.
        const std::string roof = Paint("#d63a2f"), wood = Paint("#a86b3c"), window = Paint("#7fc8f8"), white = Paint("#ffffff");
        AddChild(o, Part("Roof_Left", Mesh("box"), roof, {-0.3f, 2.02f, 0}, {0, 0, 32}, {0.74f, 0.04f, 1.14f}));
        AddChild(o, Part("Roof_Right", Mesh("box"), roof, {0.3f, 2.02f, 0}, {0, 0, -32}, {0.74f, 0.04f, 1.14f}));
        AddChild(o, Part("Gable", Mesh("box"), body, {0, 1.98f, 0}, {0, 0, 45}, {0.34f, 0.34f, 1.04f}));
        AddChild(o, Part("Chimney", Mesh("box"), Paint("#8a5a3a"), {0.3f, 2.2f, 0.2f}, {}, {0.09f, 0.2f, 0.09f}));
        // The house sign: a capsule toy, red below and clear above, on a white board.
        AddChild(o, Part("Sign", RoundBox({0.36f, 0.13f, 0.02f}, 0.01f), white, {0, 1.87f, -0.525f}));
        AddChild(o, Part("Logo_Capsule_Bottom", Mesh("sphere"), Paint("#e8322a"), {0, 1.855f, -0.537f}, {}, {0.09f, 0.06f, 0.02f}));
        AddChild(o, Part("Logo_Capsule_Top", Mesh("sphere"), PaintAs("Transparent", "#9fe8ff", 0.7f), {0, 1.89f, -0.538f}, {},
                         {0.09f, 0.06f, 0.02f}));
        AddChild(o, Part("Logo_Capsule_Seam", Mesh("box"), white, {0, 1.872f, -0.546f}, {}, {0.092f, 0.006f, 0.004f}));
        for (int i = 0; i < 2; ++i)
            AddChild(o, Part("Logo_Heart_" + std::to_string(i), Mesh("sphere"), Paint("#ff6fa8"), {i ? 0.12f : -0.12f, 1.87f, -0.537f}, {},
                             {0.035f, 0.035f, 0.01f}));
        for (int i = 0; i < 2; ++i) {
            float x = i ? 0.566f : -0.566f;
            AddChild(o, Part("Window_" + std::to_string(i), Mesh("box"), window, {x, 0.5f, 0}, {}, {0.01f, 0.2f, 0.26f}));
            AddChild(o, Part("Window_Bar_" + std::to_string(i), Mesh("box"), white, {x * 1.0053f, 0.5f, 0}, {}, {0.008f, 0.2f, 0.02f}));
            AddChild(o, Part("Flower_Box_" + std::to_string(i), Mesh("box"), wood, {x * 1.03f, 0.38f, 0}, {}, {0.04f, 0.04f, 0.28f}));
            for (int k = 0; k < 3; ++k)
                AddChild(o, Part("Flower_" + std::to_string(i) + "_" + std::to_string(k), Mesh("sphere"), Paint(k == 1 ? "#ffd23f" : "#ff6fa8"),
                                 {x * 1.03f, 0.42f, -0.09f + 0.09f * float(k)}, {}, {0.035f, 0.035f, 0.035f}));
        }
        AddChild(o, Part("Front_Door", RoundBox({0.16f, 0.24f, 0.01f}, 0.005f), wood, {0.1f, 0.36f, -0.516f}));
        AddChild(o, Part("Door_Knob", Mesh("sphere"), Paint("#ffd23f"), {0.15f, 0.36f, -0.524f}, {}, {0.015f, 0.015f, 0.015f}));
        for (int i = 0; i < 4; ++i) {
            float x = i % 2 ? kInX + 0.05f : -kInX - 0.05f, z = i / 2 ? kInZ + 0.05f : -kInZ - 0.05f;
            AddChild(o, Part("Beam_" + std::to_string(i), Mesh("box"), white, {x, (kFloorY + kTopY) / 2, z}, {}, {0.05f, kTopY - kFloorY, 0.05f}));
        }
    }
    return o;
}

}  // namespace

void WriteCabinetParts() {
    WriteColliders();
    WriteCarriage();
    WriteControls();
    WriteShell();
    WriteGiftBox();
}

void WriteCabinet(int machine, const MachineCatalogue& cat) {
    const std::string id = std::to_string(machine);
    // The body material is the machine's own: the colour choice lays its texture on it.
    const std::string bodyMat = "materials/Machines/Body_" + id;
    Write(bodyMat, {{"shader", "Lit"}, {"_Color", "#ffffff"}, {"_MainTex", cat.colorTextures[0]}});
    const char* floorColor[3] = {"#ffe3ec", "#d9c38f", "#c99a63"};

    J root = Obj("Root");
    AddChild(root, Part("Body", RoundBox({1.12f, kFloorY, 1.02f}, 0.02f), bodyMat, {0, kFloorY / 2, 0}));
    AddChild(root, Use("Prefabs/Machines/Parts/Colliders"));
    AddChild(root, Use("Prefabs/Machines/Parts/Joystick"));
    AddChild(root, Use("Prefabs/Machines/Parts/Button"));
    AddChild(root, Use("Prefabs/Machines/Parts/Carriage"));
    AddChild(root, Use("Prefabs/Machines/Parts/Shell"));
    AddChild(root, Part("Top", RoundBox({1.12f, 0.26f, 1.02f}, 0.02f), bodyMat, {0, kTopY + 0.13f, 0}));
    AddChild(root, Part("Floor_Cover", Mesh("box"), Paint(floorColor[machine]), {(kHoleX + kInX) / 2, kFloorY - 0.003f, 0}, {},
                             {kInX - kHoleX, 0.01f, 2 * kInZ}));
    AddChild(root, Part("Floor_Cover_Side", Mesh("box"), Paint(floorColor[machine]),
                             {(-kInX + kHoleX) / 2, kFloorY - 0.003f, (kHoleZ + kInZ) / 2}, {}, {kHoleX + kInX, 0.01f, kInZ - kHoleZ}));
    AddChild(root, Ornaments(machine, bodyMat));
    AddChild(root, Obj("PlayCameraPoint", {0, 1.22f, 0}));

    // The colour page's model: the body and top alone, with the same material.
    J colorPreview = Obj("ColorPreview_" + id);
    AddChild(colorPreview, Part("Body", RoundBox({1.12f, kFloorY, 1.02f}, 0.02f), bodyMat, {0, kFloorY / 2, 0}));
    AddChild(colorPreview, Part("Top", RoundBox({1.12f, 0.26f, 1.02f}, 0.02f), bodyMat, {0, kTopY + 0.13f, 0}));
    AddChild(colorPreview, Part("Glass", Mesh("box"), "materials/Glass", {0, (kTopY + kFloorY) / 2, 0}, {}, {2 * kInX, kTopY - kFloorY, 2 * kInZ}));
    Write("Prefabs/Machines/ColorPreview_" + id, colorPreview);

    J m = {{"type", "ClawMachine"}};
    m["machineInfo"] = {{"machineId", machine}, {"currentClawid", 0}, {"currentClawBoxId", 0}, {"currentColorId", 0}};
    m["prizeCount"] = 12;
    m["colorPreviewTemplate"] = {{"template", "Prefabs/Machines/ColorPreview_" + id}};
    const float speeds[3] = {0.5f, 0.45f, 0.45f};
    m["clawSpeed"] = speeds[machine];
    m["ropeMinY"] = -0.6;
    m["playPitch"] = 20;
    m["ropeHideY"] = 1.625;
    m["xLimits"] = J::array({-0.32, 0.37});
    m["zLimits"] = J::array({-0.27, 0.33});
    m["pitchLimits"] = J::array({5, 45});
    const float distances[3] = {-2.3f, -2.2f, -2.2f};
    m["cameraDistance"] = distances[machine];
    m["giftBox"] = {{"template", "Prefabs/Machines/Parts/GiftBox"}};
    m["playCameraPoint"] = "Root/PlayCameraPoint";
    // The item icons that the icon renderer draws from the models.
    const std::string iconDir = "sprites/icons/M" + std::to_string(machine) + "/";
    auto icon = [&](const char* kind, size_t i) { return iconDir + kind + std::to_string(i) + ".png"; };
    m["colors"] = J::array();
    for (size_t i = 0; i < cat.colorTextures.size(); ++i)
        m["colors"].push_back({{"color", cat.colorTextures[i]},
                               {"propInfo", {{"price", cat.colorPrices[i]}, {"icon", icon("Color_", i)}, {"unlock", i == 0}}}});
    m["claws"] = J::array();
    for (size_t i = 0; i < cat.claws.size(); ++i) {
        const auto& c = cat.claws[i];
        m["claws"].push_back({{"clawT", {{"template", c.templatePath}}}, {"previewT", {{"template", c.previewPath}}},
                              {"propInfo", {{"price", c.price}, {"icon", icon("Claw_", i)}, {"unlock", c.unlock}}}});
    }
    m["clawBoxes"] = J::array();
    for (size_t i = 0; i < cat.clawBoxes.size(); ++i) {
        const auto& c = cat.clawBoxes[i];
        m["clawBoxes"].push_back({{"clawBoxGo", {{"template", c.templatePath}}}, {"previewGo", {{"template", c.previewPath}}},
                                  {"propInfo", {{"price", c.price}, {"icon", icon("ClawBox_", i)}, {"unlock", c.unlock}}}});
    }
    m["prizes"] = J::array();
    for (size_t i = 0; i < cat.prizes.size(); ++i) {
        const PrizeEntry& p = cat.prizes[i];
        // The book, the mission display, the shop when bought and the shop when locked.
        const std::string prize = "Prize_" + std::to_string(i);
        m["prizes"].push_back({{"price", p.price}, {"unlock", p.unlock}, {"rank", p.rank}, {"weight", p.weight},
                               {"prizeGo", {{"template", p.templatePath}}}, {"previewGo", {{"template", p.previewPath}}},
                               {"Icon", J::array({iconDir + prize + ".png", iconDir + prize + "_Hud.png", iconDir + prize + ".png",
                                                  iconDir + prize + "_Locked.png"})},
                               {"arrayNumber", int(i)}});
    }
    m["spawnPoints"] = J::array();
    if (machine == 2) {
        // Round capsules dropped on one another's tops balance there: more points than a
        // fill has prizes, at staggered heights, so that a fill lands as a pile rather
        // than in towers on a few points. The first four also serve the gift box.
        const float spawn[][2] = {{0.05f, 0.0f}, {0.25f, 0.2f}, {-0.1f, 0.22f}, {0.25f, -0.2f}, {-0.05f, -0.22f}, {0.33f, 0.02f},
                                  {0.1f, 0.3f}, {-0.3f, 0.12f}, {0.12f, -0.3f}, {-0.3f, 0.3f}, {0.35f, 0.32f}, {0.15f, 0.1f},
                                  {-0.15f, 0.05f}, {0.36f, -0.3f}, {0.0f, 0.34f}, {-0.22f, 0.24f}, {0.2f, -0.08f}, {-0.02f, -0.1f},
                                  {0.3f, 0.14f}, {0.08f, -0.18f}};
        for (size_t i = 0; i < std::size(spawn); ++i)
            m["spawnPoints"].push_back(Vec(spawn[i][0], 1.28f + 0.05f * float(i % 3), spawn[i][1]));
    } else {
        const float spawn[][2] = {{0.05f, 0.0f}, {0.25f, 0.2f}, {-0.1f, 0.22f}, {0.25f, -0.2f}, {-0.05f, -0.22f}, {0.3f, 0.02f},
                                  {0.1f, 0.3f}, {-0.3f, 0.12f}, {0.12f, -0.3f}, {-0.3f, 0.3f}, {0.35f, 0.32f}};
        for (auto& p : spawn) m["spawnPoints"].push_back(Vec(p[0], 1.3f, p[1]));
    }
    J machineObj = Obj("ClawMachine_" + id);
    machineObj["components"] = J::array({m});
    AddChild(machineObj, root);
    Write("Prefabs/Machines/ClawMachine_" + id, machineObj);
}

}  // namespace Cabinetgen
