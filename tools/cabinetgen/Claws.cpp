// Claws and claw boxes of the three machines. Every claw is a body hung on the rope end,
// a root that can spin, and fingers on motor hinges; the fingers' shape, mass, motor and
// limits are chosen per claw so that each grips differently but can win.

#include <cmath>
#include <functional>

#include "Content.h"

namespace Cabinetgen {

namespace {

constexpr float kPi = 3.14159265f;
// Specs, joint limits and rotations hold degrees while std::sin, std::cos and std::atan2 work in
// radians, so the finger geometry crosses between the two through this pair.
float Rad(float deg) { return deg * kPi / 180.0f; }
float Deg(float rad) { return rad * 180.0f / kPi; }

// Released, the fingers spring wide open so that nothing stays lying on the hooks; the
// motors are that much stronger, so that the closed grip stays what each claw's force says.
constexpr float kOpenAngle = 8, kOpenSpring = 0.2f;
// The machine-2 starting claw opens only a little: over round capsules a wide claw would
// cage whatever it comes down near, and aim would not matter.
constexpr float kNarrowOpenAngle = 2;
// How far the claw swings back and forth on the rope end, each way, in degrees.
constexpr float kSwing = 6;
float OpenSpringGrip(float openAngle) { return kOpenSpring * (32 + openAngle + 4) * kPi / 180 - 0.1f * (32 + 8) * kPi / 180; }

// One finger in its own frame: the hinge at the origin, the finger reaching down and
// out along +z, so that turning about +x swings the tip towards the claw's axis.
struct Finger {
    // Specs copies this default finger and overrides single fields. The upper arm's length and
    // angle are never overridden there, so a change here moves the knee, tip, colliders, stop
    // trigger and prize sensor of every claw.
    float l1 = 0.07f, a1 = 25;   // upper arm: length, outward angle from straight down
    // With a2 at 0 the lower arm hangs straight down below the knee. Some drawn parts, such as the
    // waffle cells, are offset along plain y and sit on the arm only while that holds.
    float l2 = 0.09f, a2 = 0;    // lower arm: length, inward angle
    // Runs level from the tip towards -z, the claw's axis. Colliders and look both read it, so
    // what is drawn and what grips change together.
    float hook = 0.018f;         // the tip bent inwards
    float width = 0.022f, thick = 0.008f;
    // Falls by the cosine and goes outwards by the sine of a1. The default finger gives y = -0.07
    // * cos 25 = -0.063 and z = 0.07 * sin 25 = 0.030.
    V3 knee() const { return {0, -l1 * std::cos(Rad(a1)), l1 * std::sin(Rad(a1))}; }
    // Continues from the knee, with a2 pulling back inwards. The default tip is y = -0.063 - 0.09
    // = -0.153, z = 0.030. Turned by a closeLimit of 32 degrees its z becomes about -0.056, which
    // cancels a hubRadius of 0.055: the tips meet at the claw's axis. Changing an arm length or
    // angle therefore calls for a new closeLimit or hubRadius.
    V3 tip() const {
        V3 k = knee();
        return {0, k.y - l2 * std::cos(Rad(a2)), k.z - l2 * std::sin(Rad(a2))};
    }
};

// Placement of one straight piece of a finger, in the finger's frame. FingerLook and WriteClaws
// both derive theirs from the same knee and tip, which keeps the drawing on top of the colliders.
struct Segment {
    V3 center, rot;
    float length;
};
// A box whose local y runs from a to b.
Segment Between(V3 a, V3 b) {
    // Fingers are flat in the y-z plane, so x is left out of the length and set to 0 in the
    // centre.
    float dy = b.y - a.y, dz = b.z - a.z;
    float len = std::sqrt(dy * dy + dz * dz);
    // Both differences are negated so that a piece pointing straight down gets angle 0 and not
    // 180. For the default upper arm atan2(-0.030, 0.063) gives -25 degrees. Local +y then points
    // from b back towards a, which makes no difference to a symmetric box.
    return {{0, (a.y + b.y) / 2, (a.z + b.z) / 2}, {Deg(std::atan2(-dz, -dy)), 0, 0}, len};
}

// Chooses the drawn extras in FingerLook and HubLook, where a value without a case falls to the
// default branch. A few values also change how the claw is built: Frog has its own hub mesh, Candy
// gets three finger files, Ufo and Dragon are lit, and Toy opens less.
enum class Style { Plain, Cartoon, Cat, Ufo, Beige, Heavy, Cap, Frog, Ladle, Dragon, Candy, Bamboo, Toy, Peg, Hairpin, Croc, Tongs, Waffle };

// Specs fills this by position, so the order of the fields is part of the table's format. Swapping
// two neighbouring floats, or adding one between them, can still compile and silently give every
// row other physics.
struct ClawSpec {
    // Becomes part of the file names and of the claw's object name, so it has to be unique within
    // a machine; a repeated key would produce the same paths twice.
    std::string key;
    Style style;
    // Also decides the hub mesh and the angles at which FingerPos spreads the fingers.
    int fingers = 3;
    float hubRadius = 0.055f;  // where the fingers hinge, from the claw's axis
    Finger f;
    // Physics: masses, grip and how the descent ends.
    float fingerMass = 0.04f;
    // motorForce is the row's own share; WriteClaws adds OpenSpringGrip before writing the joint.
    // closeLimit is the largest hinge angle in degrees, and it has to suit hubRadius and the
    // finger's length for the tips to meet.
    float motorForce = 0.3f, motorSpeed = 140, closeLimit = 32;
    // Goes to all three colliders of the finger, so arms and hook hold a prize equally well.
    float friction = 0.8f;
    // Handed on unchanged to the ClawStopTrigger component together with stopDelay; nothing here
    // interprets either.
    int stopMode = 1;
    float stopDelay = 0.15f;
    // A price of 0 also sets the last field of the claw's catalogue item. Each table has one such
    // row, its first.
    int price = 0;
    // Hex colours that are passed through Paint. Candy's fingers do not take theirs from here but
    // from a list in FingerLook.
    std::string hub, finger, tip;  // colours
};

// Returns the claw table of one machine. The finger variants are built first as copies, so a
// variant inherits what it does not override; slim starts from wide2 and keeps its other
// measurements.
std::vector<ClawSpec> Specs(int machine) {
    // Left entirely at the defaults: 0.022 wide and 0.008 thick.
    Finger std3;
    Finger wide2;
    // Used by two-fingered claws, where a broad finger has to stop a prize from slipping out
    // sideways, with no third finger to hold it.
    wide2.width = 0.05f;
    Finger thick = std3;
    thick.width = 0.03f;
    thick.thick = 0.012f;
    Finger smooth = std3;  // a shallow hook: round capsules roll off it more easily
    smooth.hook = 0.008f;
    // Narrower than wide2 but with a lower arm of 0.1 where the default is 0.09, so its tip, and
    // with it the stop trigger and the prize sensor, sits 0.01 lower.
    Finger slim = wide2;
    slim.width = 0.03f;
    slim.l2 = 0.1f;
    switch (machine) {
    // Three fingers at hubRadius 0.055 close to 32 degrees; Metal adds a fourth finger and more
    // mass.
    case 0:
        return {
            {"Silver", Style::Plain, 3, 0.055f, std3, 0.04f, 0.45f, 140, 32, 1.0f, 1, 0.15f, 0, "#c9ced6", "#d9dde3", "#aeb4bd"},
            {"Cartoon", Style::Cartoon, 3, 0.055f, std3, 0.04f, 0.32f, 140, 32, 0.9f, 1, 0.15f, 300, "#ffd23f", "#ffffff", "#ffffff"},
            {"Zaro", Style::Cat, 3, 0.055f, std3, 0.04f, 0.3f, 150, 32, 0.85f, 0, 0.14f, 600, "#1f2026", "#2c2c34", "#ff8fa3"},
            {"Ufo", Style::Ufo, 3, 0.055f, std3, 0.04f, 0.34f, 140, 32, 0.8f, 1, 0.16f, 1200, "#9aa3b0", "#c9ced6", "#6fd3f7"},
            {"Beige", Style::Beige, 3, 0.055f, thick, 0.045f, 0.32f, 130, 32, 0.85f, 1, 0.15f, 800, "#e8d5b0", "#e8d5b0", "#c9b48a"},
            {"Metal", Style::Heavy, 4, 0.055f, thick, 0.05f, 0.4f, 120, 32, 0.8f, 0, 0.15f, 2000, "#f2c12e", "#4a4d55", "#2b2d33"},
        };
    // Every row here has a stopDelay of 0.32, about twice that of the other two tables.
    case 1:
        return {
            {"Yellow", Style::Cap, 3, 0.055f, std3, 0.04f, 0.5f, 140, 32, 1.0f, 1, 0.32f, 0, "#ffcc1a", "#d9dde3", "#aeb4bd"},
            {"Frog", Style::Frog, 4, 0.055f, thick, 0.045f, 0.36f, 130, 32, 0.9f, 1, 0.32f, 400, "#4cbb4a", "#3fa63d", "#9be07a"},
            {"Ladle", Style::Ladle, 2, 0.05f, wide2, 0.05f, 0.4f, 130, 34, 0.85f, 0, 0.32f, 700, "#9a6a3a", "#b88450", "#c9ced6"},
            {"Dragon", Style::Dragon, 3, 0.055f, std3, 0.04f, 0.36f, 150, 32, 0.85f, 1, 0.32f, 1500, "#e0b431", "#c4281f", "#fff6dc"},
            {"Candy", Style::Candy, 3, 0.055f, std3, 0.04f, 0.38f, 140, 32, 0.9f, 1, 0.32f, 900, "#ffffff", "#ff8fc7", "#fff1a8"},
            {"Bamboo", Style::Bamboo, 3, 0.055f, thick, 0.045f, 0.34f, 130, 32, 0.85f, 0, 0.32f, 2200, "#7cb342", "#8bc34a", "#5a8f2a"},
        };
    // Any number other than 0 and 1 lands here, while WriteClaws still builds the folder name from
    // the number it was given. The Toy row has the lowest force and friction of all the tables;
    // with its smooth hook and small opening, its grip depends on these values together, so tune
    // them together.
    default:
        return {
            {"Toy", Style::Toy, 3, 0.055f, smooth, 0.04f, 0.137f, 140, 32, 0.35f, 1, 0.1f, 0, "#e8322a", "#2a7fd4", "#ffd23f"},
            {"Woody", Style::Peg, 2, 0.05f, wide2, 0.05f, 0.38f, 130, 34, 0.9f, 1, 0.15f, 400, "#c99a63", "#d9aa70", "#b07f4a"},
            {"Wine", Style::Hairpin, 2, 0.05f, slim, 0.045f, 0.36f, 140, 34, 0.9f, 0, 0.14f, 700, "#6d1f3b", "#7a2443", "#f2d8e4"},
            {"Crocodile", Style::Croc, 2, 0.05f, wide2, 0.05f, 0.4f, 130, 34, 0.85f, 1, 0.16f, 1200, "#3f8f3a", "#4caf50", "#ffffff"},
            {"Office", Style::Tongs, 2, 0.05f, wide2, 0.05f, 0.38f, 140, 34, 0.85f, 0, 0.15f, 900, "#c9ced6", "#d9dde3", "#2b2b2b"},
            {"Waffle", Style::Waffle, 2, 0.05f, wide2, 0.05f, 0.4f, 130, 34, 0.85f, 1, 0.16f, 2000, "#d9a05b", "#e2ad66", "#b87d3a"},
        };
    }
}

// The drawn finger, along the same segments as its colliders.
J FingerLook(const ClawSpec& s, int index) {
    // Knee, tip and segments are worked out again from the spec as WriteClaws does for the
    // colliders. Everything added below is drawing only: no part made here gets a collider, so
    // reshaping a glove, bowl or tooth leaves the grip unchanged.
    const Finger& f = s.f;
    V3 k = f.knee(), t = f.tip();
    Segment up = Between({0, 0, 0}, k), low = Between(k, t);
    J look = Obj("Look");
    std::string fingerColor = s.finger;
    if (s.style == Style::Candy) {
        const char* candy[3] = {"#ff8fc7", "#8fe3c7", "#ffe06f"};
        fingerColor = candy[index % 3];
    }
    // Made after the Candy override, so that the arm parts pick up the colour of this index.
    const std::string fc = Paint(fingerColor), tc = Paint(s.tip);
    // A ladle's finger is a slim round handle; the others are drawn as wide as they grip.
    const bool ladle = s.style == Style::Ladle;
    // Only the drawing of the ladle's arms narrows. Its colliders keep f.width, 0.05, which is
    // nearer to the width of the bowl than to that of the handle.
    const float width = ladle ? 0.014f : f.width;
    // 0.45 of the smaller side stays under half of it, so the rounded edges do not meet: 0.008
    // thick gives 0.0036.
    const float r = std::min(width, f.thick) * 0.45f;
    // Drawn one thickness longer than the segment, half of it past each end, so that the two arms
    // overlap at the bent knee and leave no gap.
    AddChild(look, Part("Upper", RoundBox({width, up.length + f.thick, f.thick}, r), fc, up.center, up.rot));
    AddChild(look, Part("Lower", RoundBox({width, low.length + f.thick, f.thick}, r), fc, low.center, low.rot));
    // Centred half a hook inwards from the tip and lengthened by one thickness, it starts flush
    // with the outer face of the lower arm. For the default finger it spans z from 0.034 down to
    // 0.008.
    if (!ladle) AddChild(look, Part("Hook", RoundBox({f.width, f.thick, f.hook + f.thick}, r), tc, {0, t.y, t.z - f.hook / 2}));
    // Covers the corner where the arms meet at an angle; 1.6 times the thickness makes it stand
    // out on both faces.
    AddChild(look, Part("Joint", Mesh("sphere"), tc, k, {}, {f.thick * 1.6f, f.thick * 1.6f, f.thick * 1.6f}));
    switch (s.style) {
    case Style::Cartoon:  // gloved fingertips
        AddChild(look, Part("Glove", Mesh("sphere"), tc, {0, t.y + 0.006f, t.z - 0.004f}, {}, {0.034f, 0.03f, 0.03f}));
        AddChild(look, Part("Cuff", Torus(0.012f, 0.004f), Paint("#ffd23f"), {0, t.y + 0.026f, t.z}, {0, 0, 0}));
        break;
    case Style::Cat:
        AddChild(look, Part("Paw", Mesh("sphere"), tc, {0, t.y + 0.004f, t.z - 0.008f}, {}, {0.018f, 0.012f, 0.012f}));
        break;
    case Style::Heavy:
        // Slightly wider and thicker than the arm, so that its faces lie outside the arm's and do
        // not flicker against them.
        AddChild(look, Part("Stripe", Mesh("box"), Paint("#f2c12e"), low.center, low.rot, {f.width * 1.05f, 0.015f, f.thick * 1.1f}));
        break;
    case Style::Frog:  // thigh, shin and a webbed foot with three toes
        AddChild(look, Part("Thigh", Mesh("capsule"), fc, up.center, up.rot, {0.03f, up.length * 0.5f, 0.024f}));
        // The foot lies at the hook's place, with its centre in the same spot, and the toes follow
        // just beyond the hook's inner end, at x = -0.018, 0 and 0.018.
        AddChild(look, Part("Foot", Mesh("box"), tc, {0, t.y, t.z - f.hook / 2}, {}, {0.045f, 0.004f, 0.03f}));
        for (int i = 0; i < 3; ++i)
            AddChild(look, Part("Toe_" + std::to_string(i), Mesh("sphere"), tc, {-0.018f + 0.018f * float(i), t.y, t.z - f.hook - 0.005f}, {},
                                {0.012f, 0.008f, 0.012f}));
        break;
    case Style::Ladle:  // a long handle ending in a deep round bowl that cups inwards
        // Takes the place of the drawn hook, which is skipped for this style. Contact still
        // happens on the plain box colliders of arm and hook.
        AddChild(look, Part("Bowl", Mesh("sphere"), tc, {0, t.y + 0.012f, t.z - f.hook / 2}, {low.rot.x, 0, 0}, {0.062f, 0.062f, 0.03f}));
        // A darker, flatter sphere shifted 0.012 inwards. Its half depth of 0.005 reaches 0.017
        // from the bowl's centre, just past the bowl's own 0.015, so it shows as a dark hollow on
        // the inner side.
        AddChild(look, Part("Bowl_Hollow", Mesh("sphere"), Paint("#7d838c"), {0, t.y + 0.012f, t.z - f.hook / 2 - 0.012f}, {low.rot.x, 0, 0},
                            {0.048f, 0.048f, 0.01f}));
        // At 0.016 it is larger than the joint sphere at the same knee, 0.008 * 1.6 = 0.0128, and
        // so hides it.
        AddChild(look, Part("Rivet", Mesh("sphere"), tc, k, {}, {0.016f, 0.016f, 0.016f}));
        break;
    case Style::Dragon:  // scaled finger with a white talon
        AddChild(look, Part("Talon", Mesh("capsule"), tc, {0, t.y - 0.004f, t.z - f.hook}, {70, 0, 0}, {0.01f, 0.012f, 0.01f}));
        AddChild(look, Part("Scale", Mesh("sphere"), Paint("#e0b431"), low.center, low.rot, {0.026f, 0.02f, 0.012f}));
        break;
    case Style::Candy:
        AddChild(look, Part("Lid", Mesh("sphere"), tc, {0, t.y + 0.004f, t.z - 0.006f}, {}, {0.026f, 0.022f, 0.022f}));
        break;
    case Style::Bamboo:
        for (int i = 0; i < 3; ++i) {
            // Fractions 0.2, 0.5 and 0.8 of the way from knee to tip; the next line blends y and z
            // by them, so the rings keep their spacing if the lower arm changes length.
            float a = 0.2f + 0.3f * float(i);
            V3 p{0, k.y + (t.y - k.y) * a, k.z + (t.z - k.z) * a};
            AddChild(look, Part("Node_" + std::to_string(i), Mesh("box"), tc, p, low.rot, {f.width * 1.15f, 0.006f, f.thick * 1.4f}));
        }
        break;
    case Style::Toy:
        AddChild(look, Part("Ball", Mesh("sphere"), tc, k, {}, {0.02f, 0.02f, 0.02f}));
        break;
    case Style::Peg:  // a clothes peg: a flat wooden arm with a notch
        // Moved inwards by 0.004, half the finger's thickness, which puts it on the inner face.
        AddChild(look, Part("Notch", Mesh("box"), tc, {0, t.y + 0.03f, t.z - 0.004f}, low.rot, {f.width * 1.02f, 0.008f, 0.004f}));
        break;
    case Style::Hairpin:
        AddChild(look, Part("Bead", Mesh("sphere"), tc, {0, t.y, t.z - f.hook}, {}, {0.016f, 0.016f, 0.016f}));
        break;
    case Style::Croc:  // a jaw lined with teeth
        for (int i = 0; i < 4; ++i) {
            float a = 0.15f + 0.22f * float(i);
            // The teeth run down the lower arm at fractions 0.15, 0.37, 0.59 and 0.81 while x
            // steps from -0.015 to 0.015, giving a slanting row. Subtracting the thickness brings
            // them out on the side that faces the other jaw.
            V3 p{-0.015f + 0.01f * float(i), k.y + (t.y - k.y) * a, k.z + (t.z - k.z) * a - f.thick};
            AddChild(look, Part("Tooth_" + std::to_string(i), Mesh("box"), tc, p, {45, 0, 0}, {0.006f, 0.008f, 0.008f}));
        }
        break;
    case Style::Tongs:
        AddChild(look, Part("Grip", RoundBox({f.width * 0.9f, 0.04f, f.thick * 1.6f}, 0.004f), tc, low.center, low.rot));
        break;
    case Style::Waffle:  // a waffle plate: a grid of raised squares
        // Three columns at x = -0.015, 0 and 0.015 and two rows 0.02 above and below the arm's
        // middle, lifted 0.6 of a thickness inwards so that the squares stand proud of the plate.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                AddChild(look, Part("Cell_" + std::to_string(i) + std::to_string(j), Mesh("box"), tc,
                                    {-0.015f + 0.015f * float(i), low.center.y - 0.02f + 0.04f * float(j), low.center.z - f.thick * 0.6f},
                                    low.rot, {0.011f, 0.016f, 0.004f}));
        break;
    // Plain, Ufo, Beige and Cap keep the bare finger and show their character on the hub or by
    // colour alone.
    default:
        break;
    }
    return look;
}

// The hub's drawn extras around the root's own mesh.
void HubLook(const ClawSpec& s, J& parent) {
    // The parts are children of the hub, so their offsets count from the hub's middle, and -z is
    // the side that carries the faces. WriteClaws stores the result as one file which both the
    // real claw and its preview use.
    const std::string hc = Paint(s.hub), fc = Paint(s.finger), tc = Paint(s.tip);
    auto add = [&](J p) { AddChild(parent, std::move(p)); };
    switch (s.style) {
    case Style::Cartoon:
        add(Part("Nose", Mesh("sphere"), Paint("#e8322a"), {0, 0.0f, -0.035f}, {}, {0.02f, 0.02f, 0.02f}));
        break;
    case Style::Cat:
        add(Part("Ear_L", Mesh("box"), hc, {-0.02f, 0.035f, 0}, {0, 0, 35}, {0.02f, 0.02f, 0.008f}));
        add(Part("Ear_R", Mesh("box"), hc, {0.02f, 0.035f, 0}, {0, 0, -35}, {0.02f, 0.02f, 0.008f}));
        add(Part("Eye_L", Mesh("sphere"), Paint("#ffd23f"), {-0.013f, 0.005f, -0.031f}, {}, {0.012f, 0.014f, 0.006f}));
        add(Part("Eye_R", Mesh("sphere"), Paint("#ffd23f"), {0.013f, 0.005f, -0.031f}, {}, {0.012f, 0.014f, 0.006f}));
        break;
    case Style::Ufo:
        // Wider than the hub cylinder, whose radius is 0.065, in height much flatter, so the hub's
        // rim runs into the saucer's edge.
        add(Part("Saucer", Mesh("sphere"), hc, {0, 0.005f, 0}, {}, {0.13f, 0.03f, 0.13f}));
        add(Part("Ring", Torus(0.06f, 0.006f), fc, {0, 0.005f, 0}));
        break;
    case Style::Heavy:
        add(Part("Bolt_Ring", Mesh("cylinder"), fc, {0, -0.02f, 0}, {}, {0.07f, 0.006f, 0.07f}));
        add(Part("Hazard", Mesh("box"), Paint("#1f1f1f"), {0, 0.0f, -0.033f}, {0, 0, 45}, {0.01f, 0.04f, 0.004f}));
        break;
    case Style::Cap:
        add(Part("Cap", Mesh("sphere"), hc, {0, 0.018f, 0}, {}, {0.075f, 0.05f, 0.075f}));
        add(Part("Cap_Brim", Mesh("cylinder"), hc, {0, 0.005f, 0}, {}, {0.085f, 0.004f, 0.085f}));
        break;
    case Style::Frog:
        add(Part("Belly", Mesh("sphere"), tc, {0, -0.005f, -0.02f}, {}, {0.05f, 0.04f, 0.03f}));
        add(Part("Eye_L", Mesh("sphere"), Paint("#ffffff"), {-0.018f, 0.03f, -0.015f}, {}, {0.022f, 0.022f, 0.022f}));
        add(Part("Eye_R", Mesh("sphere"), Paint("#ffffff"), {0.018f, 0.03f, -0.015f}, {}, {0.022f, 0.022f, 0.022f}));
        add(Part("Pupil_L", Mesh("sphere"), Paint("#111111"), {-0.018f, 0.032f, -0.025f}, {}, {0.01f, 0.01f, 0.006f}));
        add(Part("Pupil_R", Mesh("sphere"), Paint("#111111"), {0.018f, 0.032f, -0.025f}, {}, {0.01f, 0.01f, 0.006f}));
        break;
    case Style::Dragon:
        add(Part("Horn_L", Mesh("capsule"), Paint("#fff6dc"), {-0.02f, 0.03f, 0}, {0, 0, 25}, {0.008f, 0.015f, 0.008f}));
        add(Part("Horn_R", Mesh("capsule"), Paint("#fff6dc"), {0.02f, 0.03f, 0}, {0, 0, -25}, {0.008f, 0.015f, 0.008f}));
        break;
    case Style::Candy:
        add(Part("Swirl", Torus(0.03f, 0.006f), Paint("#ff8fc7"), {0, 0.012f, 0}));
        break;
    case Style::Bamboo:
        add(Part("Node", Mesh("cylinder"), tc, {0, 0.0f, 0}, {}, {0.074f, 0.004f, 0.074f}));
        add(Part("Leaf", Mesh("box"), Paint("#4e8f2a"), {0.02f, 0.035f, 0}, {0, 0, -30}, {0.008f, 0.04f, 0.02f}));
        break;
    case Style::Toy:
        add(Part("Knob", Mesh("sphere"), tc, {0, 0.03f, 0}, {}, {0.025f, 0.025f, 0.025f}));
        break;
    case Style::Peg:
        add(Part("Spring", Torus(0.014f, 0.004f), Paint("#c9ced6"), {0, -0.01f, 0}, {0, 0, 90}));
        break;
    case Style::Hairpin:
        add(Part("Jewel", Mesh("sphere"), Paint("#f2d8e4"), {0, 0.02f, -0.02f}, {}, {0.02f, 0.02f, 0.02f}));
        break;
    case Style::Croc:
        add(Part("Eye_L", Mesh("sphere"), Paint("#ffee58"), {-0.015f, 0.025f, -0.01f}, {}, {0.016f, 0.016f, 0.016f}));
        add(Part("Eye_R", Mesh("sphere"), Paint("#ffee58"), {0.015f, 0.025f, -0.01f}, {}, {0.016f, 0.016f, 0.016f}));
        add(Part("Snout", RoundBox({0.04f, 0.02f, 0.05f}, 0.008f), hc, {0, 0.0f, -0.03f}));
        break;
    case Style::Tongs:
        add(Part("Pivot", Mesh("cylinder"), Paint("#2b2b2b"), {0, 0.0f, 0}, {0, 0, 90}, {0.02f, 0.03f, 0.02f}));
        break;
    case Style::Waffle:
        add(Part("Hinge", Mesh("cylinder"), Paint("#3a3a3a"), {0, 0.0f, 0}, {0, 0, 90}, {0.02f, 0.035f, 0.02f}));
        break;
    // Plain, Beige and Ladle end up here with a simple ring under the hub.
    default:
        add(Part("Collar", Mesh("cylinder"), fc, {0, -0.022f, 0}, {}, {0.07f, 0.004f, 0.07f}));
        break;
    }
}

J HubMesh(const ClawSpec& s) {
    // Tested before the style, so every two-fingered claw gets the bar. The cylinder's radius of
    // 0.065 reaches past the hinges at 0.055, so they sit under its edge.
    if (s.fingers == 2) return RoundBox({0.12f, 0.035f, 0.05f}, 0.01f);
    if (s.style == Style::Frog) return {{"primitive", "sphere"}, {"radius", 0.055}};
    return {{"primitive", "cylinder"}, {"radius", 0.065}, {"height", 0.03}};
}

// Returns the hinge position of finger i in the root's frame and writes its rotation through rot.
// Turning the finger by the same yaw that places it makes its local +z point away from the axis,
// which the joint relies on: closing is then the same positive turn about local x for each finger.
V3 FingerPos(const ClawSpec& s, int i, V3& rot) {
    // Three fingers stand at 0, 120 and 240 degrees, two at 0 and 180. Four are turned by 45
    // degrees to stand on the diagonals, at 45, 135, 225 and 315.
    float yaw = 360.0f * float(i) / float(s.fingers) + (s.fingers == 4 ? 45.0f : 0.0f);
    rot = {0, yaw, 0};
    // The -0.02 puts the hinges below the root's origin. It returns as a literal in the heights of
    // the stop trigger and the prize sensor, so the three have to change together.
    return {s.hubRadius * std::sin(Rad(yaw)), -0.02f, s.hubRadius * std::cos(Rad(yaw))};
}

}  // namespace

// Builds the files of every claw in the machine's table and returns one catalogue item per claw,
// in table order. For each row it writes the finger looks, the fingers that use them, the hub
// look, the complete claw and last the preview, so a file exists before another one refers to it.
// The table is the place to tune a claw; the joints, triggers and the preview are all derived from
// the row.
std::vector<CatalogueItem> WriteClaws(int machine) {
    const std::string dir = "Prefabs/Claws/M" + std::to_string(machine) + "/";
    std::vector<CatalogueItem> items;
    for (const ClawSpec& s : Specs(machine)) {
        // Lit claws get a different clawType, a transparent material and the light under a glass
        // dome, in the claw and in the preview alike.
        const bool lit = s.style == Style::Ufo || s.style == Style::Dragon;
        const Finger& f = s.f;
        V3 k = f.knee(), t = f.tip();
        Segment up = Between({0, 0, 0}, k), low = Between(k, t);

        // The finger's physical part: body, collider segments, look and the tip point.
        std::vector<std::string> fingerPaths, lookPaths;
        // Only Candy has fingers that differ from one another. The other claws write one finger
        // file, without a number in its name, and use it for every finger.
        const int looks = s.style == Style::Candy ? 3 : 1;
        for (int li = 0; li < looks; ++li) {
            J finger = Obj("Finger");
            AddComponent(finger, Body(s.fingerMass, 0.05f, 0.5f));
            J shape = Obj("Shape");
            J a = Obj("Upper", up.center, up.rot);
            // Collider arms have the bare segment length; the drawn arms are one thickness longer.
            // A capsule or prize therefore touches the arms slightly inside their drawn ends.
            AddComponent(a, BoxCol({f.width, up.length, f.thick}, {}, s.friction));
            J b = Obj("Lower", low.center, low.rot);
            AddComponent(b, BoxCol({f.width, low.length, f.thick}, {}, s.friction));
            J h = Obj("Hook", {0, t.y, t.z - f.hook / 2});
            // The shelf that carries a prize from below when the claw is closed. It has the same
            // centre and size as the drawn hook.
            AddComponent(h, BoxCol({f.width, f.thick, f.hook + f.thick}, {}, s.friction));
            AddChild(shape, a);
            AddChild(shape, b);
            AddChild(shape, h);
            AddChild(finger, shape);
            const std::string lookPath = dir + s.key + "_FingerLook" + (looks > 1 ? "_" + std::to_string(li) : "");
            // The index selects the colour for Candy; with a single look it is 0.
            Write(lookPath, FingerLook(s, li));
            lookPaths.push_back(lookPath);
            AddChild(finger, Use(lookPath));
            // Marks the middle of the hook, the place where the finger touches what it lifts.
            AddChild(finger, Obj("Point04", {0, t.y, t.z - f.hook / 2}));
            std::string path = dir + s.key + "_Finger" + (looks > 1 ? "_" + std::to_string(li) : "");
            Write(path, finger);
            fingerPaths.push_back(path);
        }

        // The claw: its body hangs on the rope end; the root spins under it.
        J claw = Obj("Claw_" + s.key);
        claw["tag"] = "Claw";
        AddComponent(claw, Body(0.2f, 0.2f, 0.5f));
        // It swings back and forth on the rope end, a little damped, as far as the rope end
        // swings sideways.
        AddComponent(claw, {{"type", "HingeJoint"}, {"axis", Vec(1, 0, 0)}, {"useLimits", true}, {"limits", {{"min", -kSwing}, {"max", kSwing}}},
                            {"useSpring", true}, {"spring", {{"spring", 0}, {"damper", 0.05}}}});
        AddComponent(claw, SphereCol(0.015f, {}, 0.5f));
        // The mass repeats the one given to the body above, so change both together.
        J clawComp = {{"type", "Claw"}, {"clawType", lit ? 1 : 0}, {"drag", 0.2}, {"mass", 0.2}};
        if (lit) clawComp["closeViewMaterial"] = PaintAs("Transparent", s.hub, 0.35f);
        AddComponent(claw, clawComp);

        // The name is what the finger joints below give as their connected body; renaming the root
        // means changing it there as well.
        J root = Obj("Claw_Root", {0, -0.04f, 0});
        AddComponent(root, Body(0.3f, 0.2f, 2.0f));
        // The anchor lies 0.04 above the root, which undoes the root's offset and puts the joint
        // at the claw's origin. The axis is vertical and there are no limits, so the root can turn
        // round and round.
        AddComponent(root, {{"type", "HingeJoint"}, {"connectedBody", ""}, {"anchor", Vec(0, 0.04f, 0)}, {"axis", Vec(0, 1, 0)}});
        AddComponent(root, {{"type", "MeshFilter"}, {"mesh", HubMesh(s)}});
        AddComponent(root, {{"type", "MeshRenderer"}, {"materials", J::array({Paint(s.hub)})}});
        AddComponent(root, BoxCol({0.09f, 0.03f, 0.09f}, {}, 0.6f));
        J fingers = Obj("Claws");
        J stop = Obj("ClawStopTrigger");
        // Written switched off, so it detects nothing until something activates it.
        stop["active"] = false;
        // Inside the finger cage, just above the tips: what touches it lies between them.
        AddComponent(stop, BoxCol({0.08f, 0.05f, 0.08f}, {0, t.y - 0.02f + 0.035f, 0}, 0, true));
        AddComponent(stop, {{"type", "ClawStopTrigger"}, {"mode", s.stopMode}, {"stopDelay", s.stopDelay}});
        J defender = Obj("ClawDefender");
        // This one value feeds the lower limit, the spring's target and the motor's compensation
        // in the loop below, which keeps the three in step.
        const float open = s.style == Style::Toy ? kNarrowOpenAngle : kOpenAngle;
        for (int i = 0; i < s.fingers; ++i) {
            V3 rot;
            V3 pos = FingerPos(s, i, rot);
            // The modulo lets one file serve all fingers, while Candy's three files go one to
            // each.
            J fi = Use(fingerPaths[size_t(i) % fingerPaths.size()], "Finger_" + std::to_string(i), pos, rot);
            // Hinged about its own x axis; the motor closes it against a light spring
            // that holds it open (its own weight would swing it shut).
            fi["components"] = J::array({{{"type", "HingeJoint"}, {"connectedBody", "Claw_Root"}, {"useLimits", true},
                                          {"limits", {{"min", -open}, {"max", s.closeLimit}}}, {"useSpring", true},
                                          {"spring", {{"spring", kOpenSpring}, {"targetPosition", -open - 4}}},
                                          {"motor", {{"targetVelocity", s.motorSpeed}, {"force", s.motorForce + OpenSpringGrip(open)}}}}});
            AddChild(fingers, fi);
            // One empty point straight below each hinge at the height of the tip. They are
            // children of the stop trigger, so they are switched on and off with it.
            AddChild(stop, Obj("Censor_" + std::to_string(i), {pos.x, pos.y + t.y, pos.z}));
            // Shares position and rotation with the finger's hinge, but hangs on the root and so
            // does not turn when the finger closes.
            AddChild(defender, Obj("Defender_" + std::to_string(i), pos, rot));
        }
        AddChild(root, fingers);
        AddChild(root, stop);
        AddChild(root, defender);
        J hubLook = Obj("Hub_Look");
        HubLook(s, hubLook);
        const std::string hubPath = dir + s.key + "_HubLook";
        // Written to its own file because the preview shows the same extras.
        Write(hubPath, hubLook);
        AddChild(root, Use(hubPath));
        if (lit) {
            AddChild(root, Part("Claw_Light", Mesh("sphere"), "materials/ClawLight", {0, 0.02f, 0}, {}, {0.03f, 0.03f, 0.03f}));
            AddChild(root, Part("Claw_Glass", Mesh("sphere"), "materials/Glass", {0, 0.022f, 0}, {}, {0.05f, 0.045f, 0.05f}));
        }
        AddChild(claw, root);
        // Where a held prize's core sits, between the closed fingers.
        J sensor = Obj("GrabPrizeTrigger", {0, -0.06f + t.y + 0.05f, 0});
        AddComponent(sensor, SphereCol(0.045f, {}, 0, true));
        AddComponent(sensor, {{"type", "GrabPrizeCensor"}});
        // Attached to the claw and not to the root, so spinning the root does not turn it.
        AddChild(claw, sensor);
        const std::string clawPath = dir + "Claw_" + s.key;
        Write(clawPath, claw);

        // The preview: a still model laid out as the hanging claw.
        J model = Obj("Model");
        J hub = Part("Hub", HubMesh(s), Paint(s.hub), {0, -0.04f, 0});
        AddChild(hub, Use(hubPath));
        if (lit) {
            AddChild(hub, Part("Light", Mesh("sphere"), "materials/ClawLight", {0, 0.02f, 0}, {}, {0.03f, 0.03f, 0.03f}));
            AddChild(hub, Part("Dome", Mesh("sphere"), "materials/Glass", {0, 0.022f, 0}, {}, {0.05f, 0.045f, 0.05f}));
        }
        AddChild(model, hub);
        for (int i = 0; i < s.fingers; ++i) {
            V3 rot;
            V3 pos = FingerPos(s, i, rot);
            // The fingers are children of the model and not of the hub, so the hub's offset of
            // -0.04 has to be added by hand to match the real claw.
            AddChild(model, Use(lookPaths[size_t(i) % lookPaths.size()], "Finger_" + std::to_string(i), {pos.x, pos.y - 0.04f, pos.z}, rot));
        }
        J preview = Obj("Preview_" + s.key);
        AddChild(preview, model);
        const std::string previewPath = dir + "Preview_" + s.key;
        Write(previewPath, preview);
        // The last value is true for the claw that costs nothing.
        items.push_back({clawPath, previewPath, s.price, s.price == 0});
    }
    return items;
}

}  // namespace Cabinetgen

namespace Cabinetgen {

namespace {

// Pips of a die face: positions in a unit square for 1..6.
std::vector<std::pair<float, float>> Pips(int n) {
    // Coordinates run from -1 to 1 about the middle of the face, and AddDie scales them to the
    // die. Anything other than 1 to 5 gets the six pips.
    switch (n) {
    case 1: return {{0, 0}};
    case 2: return {{-1, -1}, {1, 1}};
    case 3: return {{-1, -1}, {0, 0}, {1, 1}};
    case 4: return {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    case 5: return {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {0, 0}};
    default: return {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}};
    }
}

}  // namespace

// A die: white rounded cube with pips on the three faces a player sees.
void AddDie(J& parent, float size, V3 at) {
    // Draws four faces: 1 in front at -z, 2 on top, 3 and 5 on the two sides; the back and the
    // underside stay blank. Pips are children of the cube, so the whole die moves with the
    // position given here.
    J die = Part("Die", RoundBox({size, size, size}, size * 0.15f), Paint("#fbfbf7"), at);
    const std::string pip = Paint("#1b1b1b"), red = Paint("#d8262c");
    // All measures scale with the die. At size 0.09, h is 0.0455, a hair outside the face, step is
    // 0.0234 and d is 0.0153. The outermost pips end at 0.0234 + 0.0077 = 0.0311, still within the
    // flat part of the face, which ends at 0.0315 where the rounding starts.
    const float h = size / 2 + 0.0005f, step = size * 0.26f, d = size * 0.17f;
    // place turns face coordinates and height into a point on one side of the cube. It is a plain
    // function pointer, so the lambdas passed in cannot capture anything and get h as an argument.
    auto face = [&](int n, V3 (*place)(float, float, float)) {
        for (auto [a, b] : Pips(n))
            AddChild(die, Part("Pip", Mesh("sphere"), n == 1 ? red : pip, place(a * step, b * step, h), {}, {d, d, d}));
    };
    face(1, [](float a, float b, float h) { return V3{a, b, -h}; });
    face(2, [](float a, float b, float h) { return V3{a, h, b}; });
    face(3, [](float a, float b, float h) { return V3{h, a, b}; });
    face(5, [](float a, float b, float h) { return V3{-h, a, b}; });
    AddChild(parent, die);
}

// Builds each claw box of a machine as one drawn object, then a preview that holds nothing but
// that object, and returns the items in list order. The boxes have no bodies or colliders. To add
// one, append an entry with its key, price and build function; the loop at the end does the rest.
std::vector<CatalogueItem> WriteClawBoxes(int machine) {
    const std::string dir = "Prefabs/ClawBoxes/M" + std::to_string(machine) + "/";
    struct Box {
        std::string key;
        int price;
        // Receives the empty box object and adds the parts to it, so an entry never deals with
        // paths or files.
        std::function<void(J&)> build;
    };
    auto roundBox = [](const char* color) {
        // The inner function runs later than this call and keeps only the pointer, so the colour
        // has to be a string literal or something else that lives as long.
        return [color](J& b) { AddChild(b, Part("Case", RoundBox({0.12f, 0.07f, 0.12f}, 0.015f), Paint(color), {0, 0.01f, 0})); };
    };
    std::vector<Box> boxes;
    if (machine == 0) {
        boxes = {
            {"Red", 0, roundBox("#d8262c")},
            {"Speaker", 250,
             [](J& b) {
                 AddChild(b, Part("Case", RoundBox({0.13f, 0.1f, 0.09f}, 0.01f), Paint("#1f1f1f"), {0, 0.02f, 0}));
                 for (int i = 0; i < 2; ++i) {
                     float x = i ? 0.032f : -0.032f;
                     // Turned by 90 degrees so that the flat side of the cylinder faces the front.
                     // The case ends at z = -0.045 and the cone is centred at -0.046, so it stands
                     // out a little.
                     AddChild(b, Part("Cone_" + std::to_string(i), Mesh("cylinder"), Paint("#555a60"), {x, 0.02f, -0.046f}, {90, 0, 0}, {0.045f, 0.004f, 0.045f}));
                     AddChild(b, Part("Cap_" + std::to_string(i), Mesh("sphere"), Paint("#c9ced6"), {x, 0.02f, -0.05f}, {}, {0.014f, 0.014f, 0.01f}));
                 }
             }},
            {"Zeppelin", 500,
             [](J& b) {
                 AddChild(b, Part("Hull", Mesh("sphere"), Paint("#b9bec6"), {0, 0.06f, 0}, {}, {0.2f, 0.08f, 0.08f}));
                 AddChild(b, Part("Fin_Up", Mesh("box"), Paint("#d8262c"), {0.095f, 0.09f, 0}, {}, {0.04f, 0.04f, 0.005f}));
                 AddChild(b, Part("Fin_Side", Mesh("box"), Paint("#d8262c"), {0.095f, 0.06f, 0}, {}, {0.04f, 0.005f, 0.06f}));
                 AddChild(b, Part("Gondola", RoundBox({0.06f, 0.025f, 0.03f}, 0.006f), Paint("#6b4a2a"), {0, 0.01f, 0}));
             }},
            {"Balloon", 700,
             [](J& b) {
                 const char* stripes[3] = {"#e8322a", "#ffd23f", "#2a7fd4"};
                 // Three squashed spheres share one centre, each turned 60 degrees further and
                 // made deeper, so a different colour shows in each direction. The 0.002 taken off
                 // the width per step keeps their surfaces from coinciding.
                 for (int i = 0; i < 3; ++i)
                     AddChild(b, Part("Envelope_" + std::to_string(i), Mesh("sphere"), Paint(stripes[i]), {0, 0.11f, 0}, {0, 60.f * float(i), 0},
                                      {0.14f - 0.002f * float(i), 0.16f, 0.05f + 0.045f * float(i)}));
                 AddChild(b, Part("Basket", RoundBox({0.05f, 0.035f, 0.05f}, 0.005f), Paint("#a86b3c"), {0, 0.0f, 0}));
             }},
            {"Moai", 1000,
             [](J& b) {
                 const std::string stone = Paint("#8c8a84");
                 AddChild(b, Part("Head", RoundBox({0.08f, 0.16f, 0.08f}, 0.01f), stone, {0, 0.06f, 0}));
                 AddChild(b, Part("Brow", Mesh("box"), stone, {0, 0.11f, -0.045f}, {}, {0.085f, 0.02f, 0.02f}));
                 AddChild(b, Part("Nose", Mesh("box"), stone, {0, 0.07f, -0.05f}, {-10, 0, 0}, {0.022f, 0.06f, 0.025f}));
                 AddChild(b, Part("Chin", Mesh("box"), stone, {0, 0.0f, -0.045f}, {}, {0.06f, 0.03f, 0.02f}));
             }},
            {"Hamburger", 1500,
             [](J& b) {
                 AddChild(b, Part("Bun_Bottom", Mesh("cylinder"), Paint("#d99a4e"), {0, -0.01f, 0}, {}, {0.13f, 0.012f, 0.13f}));
                 AddChild(b, Part("Patty", Mesh("cylinder"), Paint("#6b3a1e"), {0, 0.01f, 0}, {}, {0.135f, 0.01f, 0.135f}));
                 AddChild(b, Part("Cheese", Mesh("box"), Paint("#ffcc1a"), {0, 0.023f, 0}, {0, 45, 0}, {0.11f, 0.004f, 0.11f}));
                 AddChild(b, Part("Lettuce", Mesh("cylinder"), Paint("#5cc23a"), {0, 0.028f, 0}, {}, {0.14f, 0.004f, 0.14f}));
                 AddChild(b, Part("Bun_Top", Mesh("sphere"), Paint("#e0a455"), {0, 0.045f, 0}, {}, {0.13f, 0.06f, 0.13f}));
                 // Five seeds from x = -0.03 to 0.03, with z switching between -0.01 and 0.015 so
                 // that they do not form a straight row.
                 for (int i = 0; i < 5; ++i)
                     AddChild(b, Part("Seed_" + std::to_string(i), Mesh("sphere"), Paint("#fff3d0"), {-0.03f + 0.015f * float(i), 0.073f, (i % 2 ? 0.015f : -0.01f)},
                                      {}, {0.008f, 0.004f, 0.005f}));
             }},
        };
    } else if (machine == 1) {
        boxes = {
            {"Green", 0,
             [](J& b) {
                 AddChild(b, Part("Case", RoundBox({0.12f, 0.07f, 0.12f}, 0.015f), Paint("#3cb44b"), {0, 0.01f, 0}));
                 for (int i = 0; i < 2; ++i)
                     AddChild(b, Part("Eye_" + std::to_string(i), Mesh("sphere"), Paint("#ffffff"), {i ? 0.03f : -0.03f, 0.05f, -0.04f}, {}, {0.03f, 0.03f, 0.03f}));
             }},
            {"Lantern", 300,
             [](J& b) {
                 // The emissive paint makes the body glow, while the caps use ordinary paint.
                 AddChild(b, Part("Lantern", Mesh("sphere"), PaintAs("Emission", "#e8322a", 0.8f), {0, 0.04f, 0}, {}, {0.12f, 0.1f, 0.12f}));
                 AddChild(b, Part("Cap_Top", Mesh("cylinder"), Paint("#e0b431"), {0, 0.09f, 0}, {}, {0.06f, 0.008f, 0.06f}));
                 AddChild(b, Part("Cap_Bottom", Mesh("cylinder"), Paint("#e0b431"), {0, -0.01f, 0}, {}, {0.06f, 0.008f, 0.06f}));
             }},
            {"Steamer", 500,
             [](J& b) {
                 for (int i = 0; i < 2; ++i)
                     AddChild(b, Part("Tier_" + std::to_string(i), Mesh("cylinder"), Paint(i ? "#d9b77e" : "#c9a66b"), {0, 0.0f + 0.035f * float(i), 0}, {},
                                      {0.13f, 0.016f, 0.13f}));
                 AddChild(b, Part("Lid", Mesh("sphere"), Paint("#d9b77e"), {0, 0.055f, 0}, {}, {0.13f, 0.04f, 0.13f}));
                 AddChild(b, Part("Knob", Mesh("sphere"), Paint("#8a5a3a"), {0, 0.078f, 0}, {}, {0.02f, 0.015f, 0.02f}));
             }},
            {"ShaolinHouse", 800,
             [](J& b) {
                 AddChild(b, Part("Walls", Mesh("box"), Paint("#f2e6c8"), {0, 0.02f, 0}, {}, {0.1f, 0.06f, 0.08f}));
                 // The wall's front is at z = -0.04; the door reaches to -0.043, so it shows in
                 // front of the wall.
                 AddChild(b, Part("Door", Mesh("box"), Paint("#b3201c"), {0, 0.01f, -0.041f}, {}, {0.025f, 0.04f, 0.004f}));
                 AddChild(b, Part("Roof", Mesh("box"), Paint("#8a5a3a"), {0, 0.06f, 0}, {}, {0.14f, 0.015f, 0.11f}));
                 AddChild(b, Part("Roof_Top", Mesh("box"), Paint("#8a5a3a"), {0, 0.075f, 0}, {}, {0.09f, 0.015f, 0.07f}));
                 AddChild(b, Part("Eave_L", Mesh("box"), Paint("#e0b431"), {-0.075f, 0.07f, 0}, {0, 0, -30}, {0.03f, 0.008f, 0.11f}));
                 AddChild(b, Part("Eave_R", Mesh("box"), Paint("#e0b431"), {0.075f, 0.07f, 0}, {0, 0, 30}, {0.03f, 0.008f, 0.11f}));
             }},
            {"GoTable", 1100,
             [](J& b) {
                 AddChild(b, Part("Board", Mesh("box"), Paint("#d9a05b"), {0, 0.02f, 0}, {}, {0.13f, 0.04f, 0.13f}));
                 for (int i = 0; i < 5; ++i) {
                     float c = -0.05f + 0.025f * float(i);
                     AddChild(b, Part("Line_X" + std::to_string(i), Mesh("box"), Paint("#3a2a1a"), {0, 0.0405f, c}, {}, {0.11f, 0.001f, 0.002f}));
                     AddChild(b, Part("Line_Z" + std::to_string(i), Mesh("box"), Paint("#3a2a1a"), {c, 0.0405f, 0}, {}, {0.002f, 0.001f, 0.11f}));
                 }
                 // Each entry is x, z and a colour switch, where above 0 means white. The
                 // positions are multiples of 0.025, which puts the stones on crossings of the
                 // lines.
                 const float stones[][3] = {{-0.025f, 0, 0}, {0.025f, 0.025f, 1}, {0, -0.025f, 0}, {-0.05f, 0.025f, 1}};
                 for (auto& s : stones)
                     AddChild(b, Part("Stone", Mesh("sphere"), Paint(s[2] > 0 ? "#f5f5f0" : "#1b1b1b"), {s[0], 0.043f, s[1]}, {}, {0.018f, 0.008f, 0.018f}));
             }},
            {"Gourd", 1600,
             [](J& b) {
                 AddChild(b, Part("Bottom", Mesh("sphere"), Paint("#d98c2b"), {0, 0.03f, 0}, {}, {0.1f, 0.09f, 0.1f}));
                 AddChild(b, Part("Top", Mesh("sphere"), Paint("#d98c2b"), {0, 0.095f, 0}, {}, {0.07f, 0.065f, 0.07f}));
                 AddChild(b, Part("Waist", Torus(0.022f, 0.005f), Paint("#c4281f"), {0, 0.068f, 0}));
                 AddChild(b, Part("Stopper", Mesh("cylinder"), Paint("#8a5a3a"), {0, 0.135f, 0}, {}, {0.018f, 0.01f, 0.018f}));
             }},
        };
    } else {
        boxes = {
            {"ToyBox", 0,
             [](J& b) {
                 AddChild(b, Part("Case", RoundBox({0.12f, 0.07f, 0.12f}, 0.015f), Paint("#2a7fd4"), {0, 0.01f, 0}));
                 // A little wider than the case, 0.125 against 0.12, for an overhanging rim. It
                 // starts at 0.0425, under the case's top at 0.045, so no gap opens between them.
                 AddChild(b, Part("Lid", RoundBox({0.125f, 0.015f, 0.125f}, 0.006f), Paint("#e8322a"), {0, 0.05f, 0}));
             }},
            {"Heart", 300,
             [](J& b) {
                 const std::string pink = Paint("#ff4f8b");
                 AddChild(b, Part("Lobe_L", Mesh("sphere"), pink, {-0.028f, 0.06f, 0}, {}, {0.07f, 0.07f, 0.05f}));
                 AddChild(b, Part("Lobe_R", Mesh("sphere"), pink, {0.028f, 0.06f, 0}, {}, {0.07f, 0.07f, 0.05f}));
                 // A square turned on its corner forms the lower tip. It is 0.048 deep against the
                 // lobes' 0.05, so its faces do not coincide with their deepest points.
                 AddChild(b, Part("Point", Mesh("box"), pink, {0, 0.03f, 0}, {0, 0, 45}, {0.07f, 0.07f, 0.048f}));
             }},
            {"Star", 500,
             [](J& b) {
                 // Every bar passes through the centre and sticks out at both ends. Five of them
                 // in steps of 72 degrees therefore give ten points, 36 degrees apart.
                 for (int i = 0; i < 5; ++i)
                     AddChild(b, Part("Ray_" + std::to_string(i), Mesh("box"), Paint("#ffd23f"), {0, 0.05f, 0}, {0, 0, 72.f * float(i)}, {0.03f, 0.13f, 0.03f}));
                 AddChild(b, Part("Core", Mesh("sphere"), Paint("#ffe06f"), {0, 0.05f, 0}, {}, {0.06f, 0.06f, 0.035f}));
             }},
            {"Rubiks", 800,
             [](J& b) {
                 AddChild(b, Part("Core", Mesh("box"), Paint("#151515"), {0, 0.04f, 0}, {}, {0.09f, 0.09f, 0.09f}));
                 const char* colors[3] = {"#d8262c", "#ffffff", "#2a7fd4"};
                 const char* more[3] = {"#3cb44b", "#ffd23f", "#f08a24"};
                 for (int i = 0; i < 3; ++i)
                     for (int j = 0; j < 3; ++j) {
                         // Tile centres lie 0.03 apart and tiles are 0.026 wide, so a dark strip
                         // of 0.004 from the core shows between them.
                         float a = -0.03f + 0.03f * float(i), c = -0.03f + 0.03f * float(j);
                         // Stickers cover the front, the top and the +x side. The core's face is
                         // at -0.045 and the tile's middle at -0.046, so each tile is partly sunk
                         // in. The different index sums, such as (i + j) % 3, make the colours run
                         // in diagonals and give a mixed-up look without any randomness.
                         AddChild(b, Part("Front", Mesh("box"), Paint(colors[(i + j) % 3]), {a, 0.04f + c, -0.046f}, {}, {0.026f, 0.026f, 0.003f}));
                         AddChild(b, Part("Top", Mesh("box"), Paint(more[(i + 2 * j) % 3]), {a, 0.086f, c}, {}, {0.026f, 0.003f, 0.026f}));
                         AddChild(b, Part("Side", Mesh("box"), Paint(colors[(2 * i + j) % 3]), {0.046f, 0.04f + a, c}, {}, {0.003f, 0.026f, 0.026f}));
                     }
             }},
            {"Dice", 1100, [](J& b) { AddDie(b, 0.09f, {0, 0.04f, 0}); }},
            {"Block", 1600,
             [](J& b) {
                 AddChild(b, Part("Brick", Mesh("box"), Paint("#e8322a"), {0, 0.03f, 0}, {}, {0.12f, 0.06f, 0.08f}));
                 // Six studs in three columns and two rows. The brick's top is at 0.03 + 0.03 =
                 // 0.06, and the studs' centres are 0.006 higher.
                 for (int i = 0; i < 3; ++i)
                     for (int j = 0; j < 2; ++j)
                         AddChild(b, Part("Stud", Mesh("cylinder"), Paint("#e8322a"), {-0.04f + 0.04f * float(i), 0.066f, -0.02f + 0.04f * float(j)}, {},
                                          {0.024f, 0.006f, 0.024f}));
             }},
        };
    }
    std::vector<CatalogueItem> items;
    for (auto& box : boxes) {
        J b = Obj("ClawBox_" + box.key);
        box.build(b);
        const std::string path = dir + "ClawBox_" + box.key;
        // The box has to be filled by build before this, and written before the preview refers to
        // its path.
        Write(path, b);
        J preview = Obj("Preview_" + box.key);
        AddChild(preview, Use(path));
        const std::string previewPath = dir + "Preview_" + box.key;
        Write(previewPath, preview);
        // As with the claws, the entry priced 0 is the one flagged true; every machine's list has
        // one, at its start.
        items.push_back({path, previewPath, box.price, box.price == 0});
    }
    return items;
}

}  // namespace Cabinetgen
