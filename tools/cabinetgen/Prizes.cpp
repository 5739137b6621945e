// The prizes of the three machines: plush characters, kung-fu figures on stands and
// capsule toys. Each plush and figure has colliders fitted to the parts of its own model
// (a head, a torso, limbs, and the props that stick out), so that a prize handles by
// its shape; the capsule toys are all the same ball.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Content.h"

namespace Cabinetgen {

namespace {

using Build = std::function<void(J& body)>;

struct PrizeSpec {
    std::string key;
    int rank;
    std::string face;  // face style (machines 0 and 1), cap colour (machine 2)
    V3 headAt, headSize;  // the round head the face is laid on (machines 0 and 1)
    Build build;
};

void Add(J& parent, J part) { AddChild(parent, std::move(part)); }
J Ball(const std::string& name, const std::string& color, V3 at, V3 size, V3 rot = {}) { return Part(name, Mesh("sphere"), Paint(color), at, rot, size); }
J Block(const std::string& name, const std::string& color, V3 at, V3 size, V3 rot = {}) { return Part(name, Mesh("box"), Paint(color), at, rot, size); }
// A cylinder of the given diameter and height.
J Can(const std::string& name, const std::string& color, V3 at, float diameter, float height, V3 rot = {}) {
    return Part(name, Mesh("cylinder"), Paint(color), at, rot, {diameter, height / 2, diameter});
}
// A capsule limb hanging from a joint: rot turns it about the joint (x > 0 swings it
// forward, to the front at -z; z > 0 swings it towards +x).
J Limb(const std::string& name, const std::string& color, V3 joint, V3 rot, float length, float thickness) {
    J pivot = Obj(name, joint, rot);
    AddChild(pivot, Part("Limb", Mesh("capsule"), Paint(color), {0, -length / 2, 0}, {}, {thickness, length / 2, thickness}));
    return pivot;
}

// A little heart facing -z: two round lobes over a point.
J Heart(const std::string& name, const std::string& color, V3 at, float size, float tilt = 0) {
    J heart = Obj(name, at, {0, 0, tilt}, {size, size, size});
    AddChild(heart, Part("Lobe_L", Mesh("sphere"), Paint(color), {-0.26f, 0.12f, 0}, {}, {0.56f, 0.56f, 0.36f}));
    AddChild(heart, Part("Lobe_R", Mesh("sphere"), Paint(color), {0.26f, 0.12f, 0}, {}, {0.56f, 0.56f, 0.36f}));
    AddChild(heart, Part("Point", RoundBox({0.62f, 0.62f, 0.34f}, 0.12f), Paint(color), {0, -0.14f, 0}, {0, 0, 45}));
    return heart;
}

// ---- machine 0: plush characters ----

enum class Ears { None, Dog, Round, Cat, Bunny };
enum class Hair { None, Boy, Pigtails, Bun, Cap };

struct Plush {
    std::string skin, coat;
    Ears ears = Ears::None;
    Hair hair = Hair::None;
    std::string hairColor = "#5a3a22";
    bool armsDown = true;  // false: the prize poses its own arms
};

const V3 kPlushHeadAt{0, 0.035f, 0}, kPlushHead{0.09f, 0.088f, 0.085f};

void PlushBase(J& b, const Plush& p) {
    Add(b, Ball("Head", p.skin, kPlushHeadAt, kPlushHead));
    Add(b, Ball("Torso", p.coat, {0, -0.03f, 0}, {0.075f, 0.075f, 0.062f}));
    if (p.armsDown) {
        Add(b, Ball("Arm_L", p.coat, {-0.04f, -0.022f, -0.01f}, {0.026f, 0.034f, 0.026f}, {0, 0, -25}));
        Add(b, Ball("Arm_R", p.coat, {0.04f, -0.022f, -0.01f}, {0.026f, 0.034f, 0.026f}, {0, 0, 25}));
    }
    Add(b, Ball("Foot_L", p.skin, {-0.02f, -0.066f, -0.012f}, {0.03f, 0.02f, 0.036f}));
    Add(b, Ball("Foot_R", p.skin, {0.02f, -0.066f, -0.012f}, {0.03f, 0.02f, 0.036f}));
    switch (p.ears) {
    case Ears::Dog:
        Add(b, Ball("Ear_L", "#7a4a22", {-0.045f, 0.04f, 0}, {0.022f, 0.05f, 0.03f}, {0, 0, -20}));
        Add(b, Ball("Ear_R", "#7a4a22", {0.045f, 0.04f, 0}, {0.022f, 0.05f, 0.03f}, {0, 0, 20}));
        Add(b, Ball("Snout", "#f0dcc0", {0, 0.022f, -0.04f}, {0.035f, 0.025f, 0.02f}));
        Add(b, Ball("Nose", "#1b1b1b", {0, 0.03f, -0.05f}, {0.012f, 0.009f, 0.008f}));
        break;
    case Ears::Round:
        Add(b, Ball("Ear_L", p.skin, {-0.032f, 0.075f, 0.005f}, {0.026f, 0.026f, 0.014f}));
        Add(b, Ball("Ear_R", p.skin, {0.032f, 0.075f, 0.005f}, {0.026f, 0.026f, 0.014f}));
        break;
    case Ears::Cat:
        Add(b, Block("Ear_L", p.skin, {-0.026f, 0.078f, 0.004f}, {0.022f, 0.022f, 0.01f}, {0, 0, 40}));
        Add(b, Block("Ear_R", p.skin, {0.026f, 0.078f, 0.004f}, {0.022f, 0.022f, 0.01f}, {0, 0, -40}));
        Add(b, Ball("Tail", p.skin, {0.03f, -0.05f, 0.035f}, {0.014f, 0.05f, 0.014f}, {-30, 0, -40}));
        break;
    case Ears::Bunny:
        Add(b, Ball("Ear_L", p.skin, {-0.018f, 0.095f, 0.005f}, {0.02f, 0.06f, 0.014f}, {0, 0, 10}));
        Add(b, Ball("Ear_R", p.skin, {0.018f, 0.095f, 0.005f}, {0.02f, 0.06f, 0.014f}, {0, 0, -10}));
        break;
    default:
        break;
    }
    switch (p.hair) {
    case Hair::Boy:
        Add(b, Ball("Hair", p.hairColor, {0, 0.058f, 0.006f}, {0.094f, 0.055f, 0.088f}));
        break;
    case Hair::Pigtails:
        Add(b, Ball("Hair", p.hairColor, {0, 0.058f, 0.008f}, {0.094f, 0.058f, 0.088f}));
        Add(b, Ball("Tail_L", p.hairColor, {-0.05f, 0.03f, 0.01f}, {0.024f, 0.04f, 0.024f}));
        Add(b, Ball("Tail_R", p.hairColor, {0.05f, 0.03f, 0.01f}, {0.024f, 0.04f, 0.024f}));
        break;
    case Hair::Bun:
        Add(b, Ball("Hair", p.hairColor, {0, 0.058f, 0.008f}, {0.094f, 0.058f, 0.088f}));
        Add(b, Ball("Bun", p.hairColor, {0, 0.088f, 0.015f}, {0.034f, 0.03f, 0.034f}));
        break;
    case Hair::Cap:
        Add(b, Ball("Cap", p.hairColor, {0, 0.062f, 0.004f}, {0.094f, 0.05f, 0.09f}));
        Add(b, Block("Visor", p.hairColor, {0, 0.06f, -0.045f}, {0.06f, 0.006f, 0.03f}));
        break;
    default:
        break;
    }
}

const Plush kWheel{"#c8925a", "#c8925a", Ears::Dog};
const Plush kCharlie{"#ffd9b8", "#4a90d9", Ears::None, Hair::Boy};
const Plush kShy{"#ffd9b8", "#8fc4ef", Ears::None, Hair::Boy, "#6b4226", false};
const Plush kLewis{"#f7f4ee", "#f7f4ee", Ears::Round};
const Plush k3D{"#ffd9b8", "#7b5cd6", Ears::None, Hair::Boy, "#1b1b1b"};
const Plush kJackie{"#ffd9b8", "#ff7fb0", Ears::None, Hair::Pigtails, "#8a4a1a"};
const Plush kJake{"#e8b98a", "#3cb44b", Ears::None, Hair::Cap, "#e8322a"};
const Plush kJerome{"#e8b98a", "#e8b98a", Ears::Round};
const Plush kZaro{"#2c2c34", "#2c2c34", Ears::Cat};
const Plush kWhoopi{"#f7f4ee", "#f7f4ee", Ears::Bunny};
const Plush kSalai{"#e8b98a", "#f08a24", Ears::None, Hair::Boy, "#2b1d14"};
const Plush kNana{"#ffd9b8", "#ffd23f", Ears::None, Hair::Bun, "#5a3a22"};

// A hermit crab peeking out of a spiral shell, two claws up before it (one bigger than
// the other, as a hermit crab's are) and its walking legs out to the sides.
PrizeSpec HermitCrab() {
    const std::string crab = "#f07b4f", dark = "#d9502c", shell = "#f6e3c3", band = "#e7c08c", suture = "#b9804a";
    const V3 headAt{0, -0.004f, -0.024f}, head{0.062f, 0.054f, 0.048f};
    return PrizeSpec{"HermitCrab", 5, "Crab", headAt, head, [=](J& b) {
        // The shell: a round body whorl and a spire of ever smaller whorls winding up and
        // back, each with its seam.
        const V3 base{0, 0.012f, 0.02f};
        const float bodyR = 0.044f;
        Add(b, Ball("Shell", shell, base, {2 * bodyR, 2 * bodyR, 2 * bodyR}));
        const float tilt = 30;  // the spire's lean back, degrees
        const float ay = std::cos(tilt * 3.14159265f / 180), az = std::sin(tilt * 3.14159265f / 180);
        // A ring hugging a ball of radius r, h along the spire's axis from its centre.
        auto seam = [&](const std::string& name, V3 centre, float r, float h) {
            const float ring = std::sqrt(r * r - h * h) - 0.0008f;
            Add(b, Part(name, Torus(ring, 0.0022f), Paint(suture), {centre.x, centre.y + ay * h, centre.z + az * h}, {tilt, 0, 0}));
        };
        seam("Suture_Body", base, bodyR, 0.022f);
        const float along[5] = {0.03f, 0.05f, 0.064f, 0.074f, 0.081f}, size[5] = {0.066f, 0.05f, 0.036f, 0.025f, 0.016f};
        const float off[5] = {0.012f, 0.01f, 0.007f, 0.005f, 0.003f};
        for (int i = 0; i < 5; ++i) {
            const float turn = 1.92f * float(i + 1);  // 110 degrees a whorl
            const float cx = off[i] * std::cos(turn), across = off[i] * std::sin(turn);
            const V3 at{cx, base.y + ay * along[i] - az * across, base.z + az * along[i] + ay * across};
            const std::string n = std::to_string(i);
            Add(b, Ball("Whorl_" + n, i % 2 ? shell : band, at, {size[i], size[i], size[i]}));
            seam("Suture_" + n, at, size[i] / 2, -size[i] * 0.18f);
        }
        // The opening it looks out of, with a pink lip.
        Add(b, Part("Lip", Torus(0.031f, 0.006f), Paint("#f7c6b0"), {0, -0.004f, -0.012f}, {90, 0, 0}, {1, 1, 0.86f}));
        // The crab.
        Add(b, Ball("Head", crab, headAt, head));
        for (int i = 0; i < 2; ++i) {
            const float side = i ? 1.0f : -1.0f;
            const std::string n = i ? "_R" : "_L";
            Add(b, Limb("Antenna" + n, dark, {0.011f * side, 0.018f, -0.036f}, {-20, 0, 168 * side}, 0.04f, 0.004f));
            // A claw: an arm, a round palm and two fingers opened forward.
            const float k = i ? 1.0f : 0.78f;
            const V3 palm{0.04f * side, -0.026f, -0.052f};
            Add(b, Limb("Arm" + n, crab, {0.024f * side, -0.018f, -0.03f}, {60, 0, 55 * side}, 0.03f, 0.014f));
            Add(b, Ball("Palm" + n, dark, palm, {0.034f * k, 0.028f * k, 0.034f * k}, {0, -15 * side, 0}));
            Add(b, Ball("Finger" + n + "_Upper", dark, {palm.x, palm.y + 0.008f * k, palm.z - 0.02f * k}, {0.012f * k, 0.011f * k, 0.03f * k}, {18, 0, 0}));
            Add(b, Ball("Finger" + n + "_Lower", crab, {palm.x, palm.y - 0.006f * k, palm.z - 0.018f * k}, {0.011f * k, 0.01f * k, 0.026f * k}, {-18, 0, 0}));
            // Three walking legs, bent out to the side.
            for (int l = 0; l < 3; ++l) {
                const V3 hip{0.024f * side, -0.026f, -0.036f + 0.015f * float(l)};
                Add(b, Limb("Leg" + n + std::to_string(l), crab, hip, {0, 0, 58 * side}, 0.036f, 0.009f));
                Add(b, Ball("Foot" + n + std::to_string(l), dark, {hip.x + 0.03f * side, hip.y - 0.02f, hip.z}, {0.011f, 0.009f, 0.011f}));
            }
        }
    }};
}

std::vector<PrizeSpec> PlushPrizes() {
    auto P = [](const std::string& key, int rank, const std::string& face, const Plush& who, Build extra) {
        return PrizeSpec{key, rank, face, kPlushHeadAt, kPlushHead, [who, extra](J& b) {
                             PlushBase(b, who);
                             extra(b);
                         }};
    };
    return {
        P("AbandonedDog", 1, "Dog", kWheel, [](J& b) {  // sitting in a cardboard box
            const std::string card = "#c49a5a";
            Add(b, Block("Box_Front", card, {0, -0.05f, -0.042f}, {0.1f, 0.05f, 0.005f}));
            Add(b, Block("Box_Back", card, {0, -0.05f, 0.042f}, {0.1f, 0.05f, 0.005f}));
            Add(b, Block("Box_Left", card, {-0.05f, -0.05f, 0}, {0.005f, 0.05f, 0.085f}));
            Add(b, Block("Box_Right", card, {0.05f, -0.05f, 0}, {0.005f, 0.05f, 0.085f}));
            Add(b, Block("Flap", card, {0, -0.02f, -0.055f}, {0.1f, 0.004f, 0.03f}, {-40, 0, 0}));
            Add(b, Block("Label", "#ffffff", {0, -0.05f, -0.0455f}, {0.05f, 0.02f, 0.002f}));
        }),
        P("ShyBoy", 1, "Shy", kShy, [](J& b) {  // both hands up on his blushing cheeks, eyes down, hearts about him
            for (int i = 0; i < 2; ++i) {
                const float side = i ? 1.0f : -1.0f;
                const std::string n = i ? "_R" : "_L";
                // Elbows in at his sides, forearms raised to the face.
                Add(b, Limb("Arm" + n, "#8fc4ef", {0.034f * side, -0.014f, -0.008f}, {150, 0, -12 * side}, 0.04f, 0.022f));
                Add(b, Ball("Cuff" + n, "#ffffff", {0.031f * side, 0.006f, -0.03f}, {0.022f, 0.012f, 0.02f}, {-60, 0, 0}));
                Add(b, Ball("Hand" + n, "#ffd9b8", {0.028f * side, 0.02f, -0.036f}, {0.024f, 0.027f, 0.017f}, {-20, 0, 18 * side}));
            }
            Add(b, Ball("Collar", "#ffffff", {0, -0.004f, -0.006f}, {0.06f, 0.014f, 0.05f}));
            Add(b, Heart("Heart", "#ff4f8b", {0.05f, 0.085f, -0.012f}, 0.024f, -20));
            Add(b, Heart("Heart_Small", "#ff8fb3", {0.068f, 0.06f, -0.008f}, 0.014f, -30));
        }),
        P("Paparazzi", 2, "White", kLewis, [](J& b) {  // a camera with a flash
            Add(b, Block("Camera", "#1f1f1f", {0, -0.02f, -0.045f}, {0.05f, 0.032f, 0.022f}));
            Add(b, Can("Lens", "#555a60", {0, -0.02f, -0.06f}, 0.022f, 0.016f, {90, 0, 0}));
            Add(b, Block("Flash", "#fff6c0", {0.016f, 0.002f, -0.045f}, {0.014f, 0.01f, 0.012f}));
        }),
        P("WatchingMovie", 2, "Peach", k3D, [](J& b) {  // 3D glasses and popcorn
            Add(b, Block("Glasses", "#ffffff", {0, 0.045f, -0.047f}, {0.07f, 0.016f, 0.004f}));
            Add(b, Block("Lens_L", "#e8322a", {-0.017f, 0.045f, -0.0495f}, {0.022f, 0.012f, 0.002f}));
            Add(b, Block("Lens_R", "#2a7fd4", {0.017f, 0.045f, -0.0495f}, {0.022f, 0.012f, 0.002f}));
            Add(b, Can("Popcorn", "#e8322a", {0.035f, -0.04f, -0.03f}, 0.035f, 0.04f));
            for (int i = 0; i < 3; ++i)
                Add(b, Ball("Kernel_" + std::to_string(i), "#fff6dc", {0.027f + 0.008f * float(i), -0.017f, -0.03f + 0.004f * float(i)}, {0.014f, 0.012f, 0.014f}));
        }),
        P("SelfieAddict", 2, "Peach", kJackie, [](J& b) {  // phone on a selfie stick
            Add(b, Limb("Stick", "#555a60", {0.04f, -0.02f, -0.01f}, {140, 0, 25}, 0.08f, 0.006f));
            Add(b, Block("Phone", "#1b1b1b", {0.075f, 0.052f, -0.058f}, {0.022f, 0.038f, 0.004f}, {0, 20, -30}));
        }),
        P("Skateboarding", 2, "Tan", kJake, [](J& b) {  // on a skateboard
            Add(b, Part("Deck", RoundBox({0.11f, 0.008f, 0.04f}, 0.004f), Paint("#f08a24"), {0, -0.08f, -0.01f}));
            for (int i = 0; i < 4; ++i)
                Add(b, Can("Wheel_" + std::to_string(i), "#ffffff", {i % 2 ? 0.035f : -0.035f, -0.088f, i / 2 ? 0.006f : -0.026f}, 0.012f, 0.008f, {90, 0, 0}));
        }),
        P("SkinScuba", 3, "Tan", kJerome, [](J& b) {  // mask, snorkel and flippers
            Add(b, Part("Mask", Mesh("box"), PaintAs("Transparent", "#6fd3f7", 0.55f), {0, 0.045f, -0.047f}, {}, {0.066f, 0.026f, 0.006f}));
            Add(b, Block("Strap", "#2a7fd4", {0, 0.045f, 0}, {0.094f, 0.008f, 0.092f}));
            Add(b, Can("Snorkel", "#ffd23f", {0.045f, 0.07f, -0.02f}, 0.008f, 0.06f));
            Add(b, Block("Flipper_L", "#ffd23f", {-0.02f, -0.072f, -0.04f}, {0.028f, 0.004f, 0.05f}));
            Add(b, Block("Flipper_R", "#ffd23f", {0.02f, -0.072f, -0.04f}, {0.028f, 0.004f, 0.05f}));
        }),
        P("RainyDay", 3, "Dog", kWheel, [](J& b) {  // raincoat and umbrella
            Add(b, Ball("Raincoat", "#ffd23f", {0, -0.028f, 0}, {0.08f, 0.08f, 0.066f}));
            Add(b, Ball("Hood", "#ffd23f", {0, 0.05f, 0.008f}, {0.1f, 0.07f, 0.09f}));
            Add(b, Can("Handle", "#555a60", {0.045f, 0.03f, -0.01f}, 0.005f, 0.1f));
            Add(b, Ball("Umbrella", "#2a7fd4", {0.045f, 0.085f, -0.01f}, {0.1f, 0.035f, 0.1f}));
        }),
        P("VirtualReality", 3, "Peach", k3D, [](J& b) {  // a headset over the eyes, a controller raised in each hand
            Add(b, Part("Headset", RoundBox({0.07f, 0.028f, 0.03f}, 0.008f), Paint("#1f1f1f"), {0, 0.048f, -0.045f}));
            Add(b, Block("Visor", "#3a7bd5", {0, 0.048f, -0.0605f}, {0.058f, 0.016f, 0.002f}));
            Add(b, Block("Band", "#1f1f1f", {0, 0.05f, 0.005f}, {0.094f, 0.01f, 0.08f}));
            for (int i = 0; i < 2; ++i) {
                const float x = i ? 0.05f : -0.05f;
                Add(b, Part("Controller_" + std::to_string(i), RoundBox({0.014f, 0.03f, 0.014f}, 0.005f), Paint("#e8e8e8"), {x, 0.01f, -0.03f},
                            {-30, 0, 0}));
                Add(b, Part("Controller_Ring_" + std::to_string(i), Torus(0.012f, 0.003f), Paint("#e8e8e8"), {x, 0.03f, -0.038f}, {60, 0, 0}));
            }
        }),
        P("SummerVacation", 3, "Peach", kCharlie, [](J& b) {  // sunglasses and a swim ring
            Add(b, Part("SwimRing", Torus(0.042f, 0.012f), Paint("#ff7f2a"), {0, -0.035f, 0}));
            Add(b, Block("Sunglasses", "#1b1b1b", {0, 0.07f, -0.04f}, {0.06f, 0.012f, 0.004f}, {-20, 0, 0}));
        }),
        P("HalfBath", 4, "White", kLewis, [](J& b) {  // in a tub with a towel on the head
            Add(b, Part("Tub", RoundBox({0.11f, 0.045f, 0.085f}, 0.015f), Paint("#ffffff"), {0, -0.055f, 0}));
            Add(b, Block("Water", "#7fc8f8", {0, -0.032f, 0}, {0.1f, 0.002f, 0.075f}));
            Add(b, Ball("Towel", "#ff9ec4", {0, 0.078f, 0.005f}, {0.06f, 0.022f, 0.05f}));
            Add(b, Ball("Duck", "#ffd23f", {0.035f, -0.025f, -0.03f}, {0.02f, 0.018f, 0.024f}));
            Add(b, Block("Beak", "#f08a24", {0.035f, -0.025f, -0.044f}, {0.008f, 0.004f, 0.008f}));
        }),
        P("DjMixing", 4, "Cat", kZaro, [](J& b) {  // headphones and a turntable
            Add(b, Part("Headband", Torus(0.048f, 0.005f), Paint("#e8322a"), {0, 0.04f, 0}, {0, 0, 90}));
            Add(b, Can("Cup_L", "#e8322a", {-0.048f, 0.035f, 0}, 0.028f, 0.012f, {0, 0, 90}));
            Add(b, Can("Cup_R", "#e8322a", {0.048f, 0.035f, 0}, 0.028f, 0.012f, {0, 0, 90}));
            Add(b, Block("Deck", "#3a3d44", {0, -0.05f, -0.045f}, {0.09f, 0.02f, 0.04f}));
            Add(b, Can("Record", "#111111", {-0.018f, -0.038f, -0.045f}, 0.03f, 0.003f));
            Add(b, Can("Label", "#ffd23f", {-0.018f, -0.036f, -0.045f}, 0.01f, 0.002f));
        }),
        P("Loner", 4, "White", kWhoopi, [](J& b) {  // hugging its knees under a little rain cloud
            Add(b, Ball("Knee_L", "#f7f4ee", {-0.018f, -0.03f, -0.035f}, {0.026f, 0.03f, 0.026f}));
            Add(b, Ball("Knee_R", "#f7f4ee", {0.018f, -0.03f, -0.035f}, {0.026f, 0.03f, 0.026f}));
            Add(b, Ball("Cloud", "#8c94a0", {0.035f, 0.11f, 0}, {0.04f, 0.022f, 0.025f}));
            Add(b, Ball("Cloud_Puff", "#8c94a0", {0.05f, 0.115f, 0}, {0.025f, 0.022f, 0.022f}));
        }),
        P("ReturnMatch", 5, "Tan", kSalai, [](J& b) {  // boxing gloves and a headband
            Add(b, Ball("Glove_L", "#e8322a", {-0.045f, -0.015f, -0.03f}, {0.035f, 0.032f, 0.035f}));
            Add(b, Ball("Glove_R", "#e8322a", {0.045f, -0.015f, -0.03f}, {0.035f, 0.032f, 0.035f}));
            Add(b, Part("Headband", Torus(0.046f, 0.005f), Paint("#ffffff"), {0, 0.058f, 0.002f}));
            Add(b, Block("Shorts", "#2a7fd4", {0, -0.058f, 0}, {0.07f, 0.02f, 0.055f}));
        }),
        P("FigureQueen", 5, "Peach", kNana, [](J& b) {  // skating dress, tiara and skates
            Add(b, Can("Skirt", "#ff7fb0", {0, -0.045f, 0}, 0.09f, 0.025f));
            Add(b, Part("Tiara", Torus(0.02f, 0.004f), Paint("#ffd23f"), {0, 0.08f, -0.01f}, {-20, 0, 0}));
            Add(b, Ball("Gem", "#6fd3f7", {0, 0.088f, -0.03f}, {0.01f, 0.012f, 0.006f}));
            Add(b, Block("Blade_L", "#c9ced6", {-0.02f, -0.079f, -0.012f}, {0.004f, 0.006f, 0.045f}));
            Add(b, Block("Blade_R", "#c9ced6", {0.02f, -0.079f, -0.012f}, {0.004f, 0.006f, 0.045f}));
        }),
        HermitCrab(),
        P("DressUp", 5, "Peach", kJackie, [](J& b) {  // a ball gown and a big bow
            Add(b, Can("Gown", "#b05cd6", {0, -0.05f, 0}, 0.1f, 0.035f));
            Add(b, Ball("Bow_L", "#ff4f8b", {-0.02f, 0.085f, 0}, {0.03f, 0.02f, 0.012f}));
            Add(b, Ball("Bow_R", "#ff4f8b", {0.02f, 0.085f, 0}, {0.03f, 0.02f, 0.012f}));
            Add(b, Ball("Bow_Knot", "#ff4f8b", {0, 0.085f, 0}, {0.012f, 0.012f, 0.012f}));
        }),
        P("RoyalGuard", 5, "Tan", kSalai, [](J& b) {  // red tunic, white belt and a tall bearskin
            Add(b, Ball("Tunic", "#c4281f", {0, -0.028f, 0}, {0.079f, 0.08f, 0.066f}));
            Add(b, Part("Belt", Torus(0.034f, 0.005f), Paint("#ffffff"), {0, -0.04f, 0}));
            for (int i = 0; i < 3; ++i) Add(b, Ball("Button_" + std::to_string(i), "#ffd23f", {0, -0.005f - 0.016f * float(i), -0.033f}, {0.008f, 0.008f, 0.004f}));
            Add(b, Part("Bearskin", Mesh("capsule"), Paint("#111111"), {0, 0.09f, 0.004f}, {}, {0.085f, 0.05f, 0.08f}));
            Add(b, Block("Chinstrap", "#ffd23f", {0, 0.0f, -0.04f}, {0.06f, 0.004f, 0.004f}));
            Add(b, Ball("Trousers_L", "#1b1b1b", {-0.02f, -0.06f, -0.005f}, {0.03f, 0.03f, 0.03f}));
            Add(b, Ball("Trousers_R", "#1b1b1b", {0.02f, -0.06f, -0.005f}, {0.03f, 0.03f, 0.03f}));
        }),
    };
}

// ---- machine 1: kung-fu figures on round stands ----

struct Pose {
    V3 armL{0, 0, -15}, armR{0, 0, 15}, legL{0, 0, -5}, legR{0, 0, 5};
    float lift = 0;  // the figure raised (or sunk into the splits) on its stand
};

const V3 kFigureHeadAt{0, 0.05f, 0}, kFigureHead{0.062f, 0.064f, 0.06f};

struct Fighter {
    std::string suit = "#ffcc1a", stripe = "#1b1b1b", skin = "#f1c79b", hair = "#1b1b1b";
    bool bald = false, robe = false;
    float scale = 1;
};

void FigureBase(J& b, const Fighter& f, const Pose& p) {
    Add(b, Can("Stand", "#3a3d44", {0, -0.056f, 0}, 0.09f, 0.012f));
    Add(b, Can("Stand_Rim", "#e0b431", {0, -0.0505f, 0}, 0.092f, 0.002f));
    J fig = Obj("Figure", {0, p.lift, 0}, {}, {f.scale, f.scale, f.scale});
    Add(fig, Ball("Head", f.skin, kFigureHeadAt, kFigureHead));
    if (!f.bald) Add(fig, Ball("Hair", f.hair, {0, 0.064f, 0.006f}, {0.066f, 0.045f, 0.062f}));
    Add(fig, Part("Torso", RoundBox({0.046f, 0.05f, 0.032f}, 0.01f), Paint(f.suit), {0, 0.0f, 0}));
    Add(fig, Block("Stripe_L", f.stripe, {-0.0235f, 0.0f, 0}, {0.002f, 0.05f, 0.012f}));
    Add(fig, Block("Stripe_R", f.stripe, {0.0235f, 0.0f, 0}, {0.002f, 0.05f, 0.012f}));
    Add(fig, Limb("Arm_L", f.suit, {-0.03f, 0.018f, 0}, p.armL, 0.042f, 0.016f));
    Add(fig, Limb("Arm_R", f.suit, {0.03f, 0.018f, 0}, p.armR, 0.042f, 0.016f));
    if (f.robe) {
        Add(fig, Can("Robe", f.suit, {0, -0.034f, 0}, 0.056f, 0.034f));
    } else {
        Add(fig, Limb("Leg_L", f.suit, {-0.012f, -0.024f, 0}, p.legL, 0.028f, 0.018f));
        Add(fig, Limb("Leg_R", f.suit, {0.012f, -0.024f, 0}, p.legR, 0.028f, 0.018f));
    }
    AddChild(b, fig);
}

const Fighter kBruce;

std::vector<PrizeSpec> FigurePrizes() {
    auto F = [](const std::string& key, int rank, const std::string& face, Fighter who, Pose pose, Build extra) {
        // The figure is scaled and lifted on its stand, and its head with it.
        V3 at{0, kFigureHeadAt.y * who.scale + pose.lift, 0};
        V3 head{kFigureHead.x * who.scale, kFigureHead.y * who.scale, kFigureHead.z * who.scale};
        return PrizeSpec{key, rank, face, at, head, [who, pose, extra](J& b) {
                             FigureBase(b, who, pose);
                             extra(b);
                         }};
    };
    Fighter monk{"#f08a24", "#b3201c", "#e9b98c", "#000000", true, true};
    Fighter kid = kBruce;
    kid.scale = 0.82f;
    Fighter mma{"#1b1b1b", "#e8322a", "#f1c79b", "#1b1b1b"};
    Fighter ghost{"#2c3e8c", "#e0b431", "#cfe3c8", "#111111", true, true};
    Fighter lingling{"#d8262c", "#ffd23f", "#ffd9b8", "#1b1b1b"};
    Fighter strategist{"#f2f2f2", "#2c3e8c", "#f1c79b", "#1b1b1b", false, true};
    Fighter exorcist{"#ffcc1a", "#b3201c", "#f1c79b", "#1b1b1b", false, true};
    Fighter buddha{"#e4b33a", "#c99a2a", "#e4b33a", "#e4b33a", true, true};
    Fighter coat{"#3a3128", "#1b1b1b", "#f1c79b", "#1b1b1b", false, true};
    return {
        F("TheSnake", 1, "Fighter", kBruce, {{80, 0, -10}, {30, 0, 30}, {0, 0, -20}, {0, 0, 20}}, [](J& b) {  // a snake coiled at his feet
            Add(b, Part("Snake", Torus(0.03f, 0.006f), Paint("#3fa63d"), {0, -0.046f, 0}));
            Add(b, Ball("Snake_Head", "#3fa63d", {0.03f, -0.04f, -0.012f}, {0.016f, 0.012f, 0.02f}));
        }),
        // Four stances, each its own fighter, pose and props.
        F("Splits", 1, "Fighter", kBruce, {{0, 0, -90}, {0, 0, 90}, {0, 0, -90}, {0, 0, 90}, -0.022f}, [](J& b) {
            // down in the splits on a rolled-out mat, a red headband on
            Add(b, Block("Mat", "#b3201c", {0, -0.049f, 0}, {0.088f, 0.003f, 0.04f}));
            Add(b, Part("Headband", Torus(0.031f, 0.004f), Paint("#e8322a"), {0, 0.044f, 0.002f}));
        }),
        F("DragonKick", 2, "Fighter", Fighter{"#c4281f", "#e0b431"}, {{70, 0, -30}, {20, 0, 60}, {0, 0, -8}, {110, 0, 0}, 0.006f},
          [](J& b) {  // a high front kick trailing a golden swoosh, a dragon on the belt
              Add(b, Part("Swoosh", Torus(0.016f, 0.003f), PaintAs("Emission", "#ffd23f", 0.8f), {0.012f, -0.004f, -0.05f}, {0, 90, 0}));
              Add(b, Ball("Belt_Dragon", "#e0b431", {0, -0.016f, -0.017f}, {0.022f, 0.01f, 0.004f}));
          }),
        F("BalanceMaster", 2, "Fighter", Fighter{"#2a7fd4", "#ffffff"}, {{0, 0, -95}, {0, 0, 95}, {0, 0, 0}, {-95, 0, 0}, 0.03f},
          [](J& b) {  // on one leg on a tall post, arms spread, a bowl balanced on the head
              Add(b, Can("Post", "#8a5a3a", {0, -0.03f, 0}, 0.018f, 0.04f));
              Add(b, Can("Bowl", "#ffffff", {0, 0.118f, 0}, 0.03f, 0.01f));
          }),
        F("CraneStance", 2, "Fighter", Fighter{"#f2f2f2", "#1b1b1b"}, {{0, 0, -140}, {0, 0, 140}, {0, 0, 0}, {70, 0, 0}, 0.004f},
          [](J& b) {  // arms up as wings with white feathers, one knee drawn up, a red crown
              for (int i = 0; i < 2; ++i) {
                  const float x = i ? 0.058f : -0.058f;
                  Add(b, Ball("Feathers_" + std::to_string(i), "#ffffff", {x, 0.058f, 0}, {0.03f, 0.014f, 0.012f}, {0, 0, i ? -30.f : 30.f}));
              }
              Add(b, Ball("Crown", "#e8322a", {0, 0.088f, 0.004f}, {0.02f, 0.01f, 0.02f}));
          }),
        F("KungFuTraining", 3, "Fighter", kBruce, {{70, 0, 0}, {70, 0, 0}, {0, 0, -15}, {0, 0, 15}}, [](J& b) {  // a wooden dummy
            Add(b, Can("Dummy", "#a86b3c", {0, 0.0f, -0.045f}, 0.022f, 0.1f));
            Add(b, Can("Dummy_Arm_L", "#8a5a3a", {-0.01f, 0.02f, -0.03f}, 0.008f, 0.03f, {90, 0, 20}));
            Add(b, Can("Dummy_Arm_R", "#8a5a3a", {0.01f, 0.02f, -0.03f}, 0.008f, 0.03f, {90, 0, -20}));
        }),
        F("TempleMonk", 3, "Monk", monk, {{90, 0, 20}, {90, 0, -20}, {}, {}}, [](J& b) {  // prayer beads
            Add(b, Part("Beads", Torus(0.026f, 0.004f), Paint("#6b3a1e"), {0, 0.012f, -0.008f}, {70, 0, 0}));
        }),
        F("Childhood", 3, "Fighter", kid, {{0, 0, -40}, {0, 0, 40}, {0, 0, -10}, {0, 0, 10}}, [](J& b) {  // with a rattan ball
            Add(b, Ball("Ball", "#c9a66b", {0.03f, -0.04f, -0.025f}, {0.02f, 0.02f, 0.02f}));
        }),
        F("MmaLegend", 4, "Fighter", mma, {{60, 0, -10}, {60, 0, 10}, {0, 0, -15}, {0, 0, 15}}, [](J& b) {  // fingerless gloves
            Add(b, Ball("Glove_L", "#1b1b1b", {-0.03f, 0.02f, -0.04f}, {0.02f, 0.02f, 0.02f}));
            Add(b, Ball("Glove_R", "#1b1b1b", {0.03f, 0.02f, -0.04f}, {0.02f, 0.02f, 0.02f}));
        }),
        F("Nirvana", 4, "Monk", monk, {{70, 0, 30}, {70, 0, -30}, {}, {}}, [](J& b) {  // a golden halo
            Add(b, Part("Halo", Torus(0.028f, 0.003f), PaintAs("Emission", "#ffd23f", 1.0f), {0, 0.055f, 0.035f}, {90, 0, 0}));
        }),
        F("NunchuckMaster", 4, "Fighter", kBruce, {{150, 0, 0}, {0, 0, 40}, {0, 0, -20}, {0, 0, 20}}, [](J& b) {  // nunchucks
            Add(b, Can("Stick_A", "#1b1b1b", {-0.03f, 0.075f, -0.01f}, 0.007f, 0.03f));
            Add(b, Can("Stick_B", "#1b1b1b", {-0.05f, 0.06f, -0.01f}, 0.007f, 0.03f, {0, 0, 60}));
            Add(b, Can("Chain", "#c9ced6", {-0.04f, 0.088f, -0.01f}, 0.003f, 0.012f, {0, 0, 90}));
        }),
        F("ChineseGhost", 5, "Ghost", ghost, {{90, 0, 0}, {90, 0, 0}, {}, {}}, [](J& b) {  // official's hat and a talisman
            Add(b, Can("Hat", "#111111", {0, 0.085f, 0}, 0.06f, 0.02f));
            Add(b, Ball("Hat_Button", "#d8262c", {0, 0.097f, 0}, {0.012f, 0.012f, 0.012f}));
            Add(b, Block("Talisman", "#ffd23f", {0, 0.06f, -0.033f}, {0.016f, 0.04f, 0.002f}));
        }),
        F("LunchTime", 5, "Fighter", kBruce, {{80, 0, 25}, {80, 0, -25}, {0, 0, -10}, {0, 0, 10}}, [](J& b) {  // noodles and chopsticks
            Add(b, Ball("Bowl", "#ffffff", {0, 0.005f, -0.045f}, {0.04f, 0.02f, 0.04f}));
            Add(b, Can("Noodles", "#f5deb3", {0, 0.012f, -0.045f}, 0.034f, 0.004f));
            Add(b, Can("Chopsticks", "#8a5a3a", {0.012f, 0.035f, -0.045f}, 0.003f, 0.05f, {0, 0, -15}));
        }),
        F("Wushu", 5, "Peach", lingling, {{120, 0, 0}, {0, 0, 60}, {0, 0, -10}, {0, 0, 10}}, [](J& b) {  // a sword and hair buns
            Add(b, Block("Sword", "#dfe4ea", {-0.03f, 0.085f, -0.02f}, {0.004f, 0.08f, 0.01f}));
            Add(b, Block("Hilt", "#e0b431", {-0.03f, 0.045f, -0.02f}, {0.014f, 0.004f, 0.012f}));
            Add(b, Ball("Bun_L", "#1b1b1b", {-0.026f, 0.08f, 0.01f}, {0.02f, 0.02f, 0.02f}));
            Add(b, Ball("Bun_R", "#1b1b1b", {0.026f, 0.08f, 0.01f}, {0.02f, 0.02f, 0.02f}));
        }),
        F("Strategist", 6, "Fighter", strategist, {{60, 0, 0}, {0, 0, 20}, {}, {}}, [](J& b) {  // a feather fan and a scholar's cap
            Add(b, Ball("Fan", "#ffffff", {-0.03f, 0.04f, -0.04f}, {0.04f, 0.05f, 0.006f}));
            Add(b, Block("Cap", "#1b1b1b", {0, 0.088f, 0.004f}, {0.04f, 0.016f, 0.03f}));
        }),
        F("ChinessExorcist", 6, "Fighter", exorcist, {{110, 0, 0}, {0, 0, 30}, {}, {}}, [](J& b) {  // a peach-wood sword
            Add(b, Block("Sword", "#a86b3c", {-0.03f, 0.07f, -0.025f}, {0.006f, 0.07f, 0.012f}));
            Add(b, Block("Hat", "#1b1b1b", {0, 0.088f, 0.004f}, {0.05f, 0.014f, 0.05f}));
        }),
        F("BuddhaStatue", 7, "Gold", buddha, {{40, 0, 20}, {40, 0, -20}, {}, {}}, [](J& b) {  // a round belly, all gold
            Add(b, Ball("Belly", "#e4b33a", {0, -0.01f, -0.012f}, {0.055f, 0.05f, 0.045f}));
            Add(b, Ball("Ear_L", "#e4b33a", {-0.032f, 0.045f, 0}, {0.01f, 0.024f, 0.01f}));
            Add(b, Ball("Ear_R", "#e4b33a", {0.032f, 0.045f, 0}, {0.01f, 0.024f, 0.01f}));
        }),
        F("BetterTomorrow", 7, "Fighter", coat, {{80, 0, 10}, {80, 0, -10}, {}, {}}, [](J& b) {  // trench coat, sunglasses, two pistols
            Add(b, Block("Sunglasses", "#111111", {0, 0.055f, -0.031f}, {0.046f, 0.01f, 0.004f}));
            Add(b, Block("Pistol_L", "#2b2b2b", {-0.03f, 0.018f, -0.045f}, {0.008f, 0.012f, 0.024f}));
            Add(b, Block("Pistol_R", "#2b2b2b", {0.03f, 0.018f, -0.045f}, {0.008f, 0.012f, 0.024f}));
            Add(b, Block("Collar", "#3a3128", {0, 0.03f, 0}, {0.05f, 0.012f, 0.036f}));
        }),
    };
}

// ---- machine 2: capsule toys ----

J Toy(const std::string& key, const Build& b) {
    // Drawn a little larger than built, sitting on the shell's rim behind the clear cap.
    J toy = Obj("Toy_" + key, {0, -0.012f, 0}, {}, {1.3f, 1.3f, 1.3f});
    b(toy);
    return toy;
}

std::vector<PrizeSpec> CapsulePrizes() {
    auto C = [](const std::string& key, int rank, const std::string& cap, Build toy) {
        return PrizeSpec{key, rank, cap, {}, {}, [key, cap, toy](J& b) {
                             // The coloured lower half of the capsule and the toy inside.
                             Add(b, Ball("Shell", cap, {0, -0.026f, 0}, {0.108f, 0.06f, 0.108f}));
                             Add(b, Can("Seam", "#ffffff", {0, 0.002f, 0}, 0.109f, 0.004f));
                             AddChild(b, Toy(key, toy));
                         }};
    };
    return {
        C("Macaron", 1, "#ff9ec4", [](J& t) {
            Add(t, Ball("Top", "#ffb3d1", {0, 0.03f, 0}, {0.05f, 0.018f, 0.05f}));
            Add(t, Can("Cream", "#fff6dc", {0, 0.019f, 0}, 0.044f, 0.008f));
            Add(t, Ball("Bottom", "#ffb3d1", {0, 0.009f, 0}, {0.05f, 0.018f, 0.05f}));
        }),
        C("CaffeLatte", 1, "#c9a66b", [](J& t) {
            Add(t, Can("Saucer", "#ffffff", {0, 0.006f, 0}, 0.055f, 0.004f));
            Add(t, Can("Cup", "#ffffff", {0, 0.022f, 0}, 0.036f, 0.03f));
            Add(t, Can("Coffee", "#b07f4a", {0, 0.0375f, 0}, 0.032f, 0.002f));
            Add(t, Part("Handle", Torus(0.009f, 0.003f), Paint("#ffffff"), {0.021f, 0.022f, 0}, {90, 0, 0}));
        }),
        C("CakePiece", 1, "#ffd23f", [](J& t) {
            Add(t, Block("Sponge", "#f5d58a", {0, 0.014f, 0}, {0.04f, 0.012f, 0.035f}, {0, 30, 0}));
            Add(t, Block("Cream", "#ffffff", {0, 0.024f, 0}, {0.04f, 0.008f, 0.035f}, {0, 30, 0}));
            Add(t, Block("Sponge_Top", "#f5d58a", {0, 0.033f, 0}, {0.04f, 0.01f, 0.035f}, {0, 30, 0}));
            Add(t, Ball("Strawberry", "#e8322a", {0, 0.046f, 0}, {0.016f, 0.018f, 0.016f}));
        }),
        C("Dumpling", 2, "#7fc8f8", [](J& t) {
            Add(t, Ball("Dough", "#fbf7ee", {0, 0.02f, 0}, {0.05f, 0.03f, 0.04f}));
            for (int i = 0; i < 5; ++i)
                Add(t, Ball("Pleat_" + std::to_string(i), "#f2ecde", {-0.016f + 0.008f * float(i), 0.035f, 0}, {0.008f, 0.01f, 0.006f}));
        }),
        C("JewelRing", 2, "#b05cd6", [](J& t) {
            Add(t, Part("Band", Torus(0.018f, 0.004f), Paint("#e0b431"), {0, 0.025f, 0}, {90, 0, 0}));
            Add(t, Part("Diamond", Mesh("box"), PaintAs("Transparent", "#9fe8ff", 0.8f), {0, 0.05f, 0}, {45, 0, 45}, {0.016f, 0.016f, 0.016f}));
        }),
        C("EggSushi", 2, "#ffffff", [](J& t) {
            Add(t, Part("Rice", RoundBox({0.05f, 0.018f, 0.026f}, 0.006f), Paint("#fbfbf7"), {0, 0.012f, 0}));
            Add(t, Part("Egg", RoundBox({0.054f, 0.012f, 0.03f}, 0.003f), Paint("#ffd84a"), {0, 0.027f, 0}));
            Add(t, Block("Nori", "#1d2b1d", {0, 0.022f, 0}, {0.012f, 0.03f, 0.032f}));
        }),
        C("SalmonSushi", 3, "#ff9e6b", [](J& t) {
            Add(t, Part("Rice", RoundBox({0.05f, 0.018f, 0.026f}, 0.006f), Paint("#fbfbf7"), {0, 0.012f, 0}));
            Add(t, Part("Salmon", RoundBox({0.056f, 0.01f, 0.03f}, 0.003f), Paint("#ff8a50"), {0, 0.026f, 0}));
            for (int i = 0; i < 3; ++i) Add(t, Block("Fat_" + std::to_string(i), "#ffe0cc", {-0.015f + 0.015f * float(i), 0.0315f, 0}, {0.003f, 0.001f, 0.03f}, {0, 30, 0}));
        }),
        C("Watermelon", 3, "#3cb44b", [](J& t) {  // a striped melon and a red slice
            Add(t, Ball("Melon", "#2e9e3c", {0, 0.024f, 0.008f}, {0.046f, 0.042f, 0.046f}));
            for (int i = 0; i < 3; ++i)
                Add(t, Part("Stripe_" + std::to_string(i), Torus(0.023f, 0.0025f), Paint("#145a22"), {0, 0.024f, 0.008f}, {0, 60.f * float(i), 90}));
            Add(t, Part("Slice", Mesh("sphere"), Paint("#f2434f"), {0, 0.03f, -0.028f}, {}, {0.044f, 0.03f, 0.008f}));
            Add(t, Part("Rind", Mesh("sphere"), Paint("#9be07a"), {0, 0.026f, -0.0275f}, {}, {0.048f, 0.034f, 0.006f}));
            for (int i = 0; i < 3; ++i) Add(t, Ball("Seed_" + std::to_string(i), "#1b1b1b", {-0.01f + 0.01f * float(i), 0.036f, -0.0325f}, {0.004f, 0.005f, 0.002f}));
        }),
        C("StarCushion", 3, "#2a7fd4", [](J& t) {  // a puffy five-pointed cushion with piping and a sleepy smile
            // Lying on the rim, tipped towards the front to be seen; its points rounded as a stuffed one's are.
            J star = Obj("Star", {0, 0.024f, -0.002f}, {-20, 0, 0});
            auto points = [&](const std::string& name, const std::string& color, float grow, float thick) {
                Add(star, Ball(name + "_Middle", color, {}, {0.036f * grow, thick, 0.036f * grow}));
                for (int i = 0; i < 5; ++i) {
                    const float a = 1.2566f * float(i);  // 72 degrees apart, the first one pointing back (up, as seen)
                    Add(star, Ball(name + "_Point_" + std::to_string(i), color, {0.016f * grow * std::sin(a), 0, 0.016f * grow * std::cos(a)},
                                   {0.021f * grow, thick * 0.8f, 0.037f * grow}, {0, a * 57.2958f, 0}));
                }
            };
            points("Cushion", "#ffd23f", 1, 0.02f);
            points("Piping", "#f5a623", 1.07f, 0.008f);
            for (int i = 0; i < 2; ++i) {
                const float x = i ? 0.0075f : -0.0075f;
                const std::string n = i ? "_R" : "_L";
                Add(star, Ball("Eye" + n, "#1b1b1b", {x, 0.0092f, 0.002f}, {0.0045f, 0.003f, 0.0055f}));
                Add(star, Ball("Cheek" + n, "#ff8fa3", {x * 1.9f, 0.0082f, -0.004f}, {0.0065f, 0.002f, 0.0045f}));
            }
            // A ring tipped so that only its front half shows above the cloth: a smile.
            Add(star, Part("Smile", Torus(0.0036f, 0.0009f), Paint("#8a2a14"), {0, 0.0086f, -0.0035f}, {24, 0, 0}, {1.2f, 1, 2}));
            AddChild(t, star);
        }),
        C("Mushroom", 3, "#e8322a", [](J& t) {
            Add(t, Can("Stem", "#fbf3e4", {0, 0.016f, 0}, 0.018f, 0.024f));
            Add(t, Ball("Cap", "#e8322a", {0, 0.034f, 0}, {0.05f, 0.028f, 0.05f}));
            for (int i = 0; i < 4; ++i)
                Add(t, Ball("Spot_" + std::to_string(i), "#ffffff", {-0.015f + 0.01f * float(i), 0.044f, (i % 2 ? 0.008f : -0.01f)}, {0.008f, 0.005f, 0.008f}));
        }),
        C("CatCushion", 4, "#f08a24", [](J& t) {
            Add(t, Ball("Head", "#f5a45a", {0, 0.026f, 0}, {0.05f, 0.042f, 0.03f}));
            Add(t, Block("Ear_L", "#f5a45a", {-0.016f, 0.047f, 0}, {0.014f, 0.014f, 0.01f}, {0, 0, 40}));
            Add(t, Block("Ear_R", "#f5a45a", {0.016f, 0.047f, 0}, {0.014f, 0.014f, 0.01f}, {0, 0, -40}));
            Add(t, Ball("Eye_L", "#1b1b1b", {-0.01f, 0.03f, -0.015f}, {0.006f, 0.007f, 0.003f}));
            Add(t, Ball("Eye_R", "#1b1b1b", {0.01f, 0.03f, -0.015f}, {0.006f, 0.007f, 0.003f}));
            Add(t, Ball("Nose", "#ff8fa3", {0, 0.022f, -0.015f}, {0.005f, 0.004f, 0.003f}));
        }),
        C("Eggplant", 4, "#8e4fc2", [](J& t) {
            Add(t, Part("Fruit", Mesh("capsule"), Paint("#5b2a86"), {0, 0.024f, 0}, {0, 0, 70}, {0.024f, 0.022f, 0.024f}));
            Add(t, Ball("Calyx", "#3fa63d", {0.023f, 0.034f, 0}, {0.014f, 0.016f, 0.016f}));
            Add(t, Can("Stalk", "#3fa63d", {0.031f, 0.038f, 0}, 0.005f, 0.01f, {0, 0, 70}));
        }),
        C("Candy", 4, "#ff4f8b", [](J& t) {
            Add(t, Ball("Sweet", "#ff4f8b", {0, 0.025f, 0}, {0.03f, 0.026f, 0.026f}));
            Add(t, Block("Wrap_L", "#ffd23f", {-0.024f, 0.025f, 0}, {0.014f, 0.022f, 0.006f}, {0, 0, 20}));
            Add(t, Block("Wrap_R", "#ffd23f", {0.024f, 0.025f, 0}, {0.014f, 0.022f, 0.006f}, {0, 0, -20}));
        }),
        C("FidgetSpinner", 5, "#1f2026", [](J& t) {  // three weighted lobes round a bearing, tipped up to be seen
            J spinner = Obj("Spinner", {0, 0.028f, 0}, {-60, 0, 0});
            for (int i = 0; i < 3; ++i) {
                float a = 2.094f * float(i);
                Add(spinner, Can("Arm_" + std::to_string(i), "#2a7fd4", {0.012f * std::sin(a), 0, 0.012f * std::cos(a)}, 0.014f, 0.007f));
                Add(spinner, Can("Lobe_" + std::to_string(i), "#2a7fd4", {0.024f * std::sin(a), 0, 0.024f * std::cos(a)}, 0.024f, 0.008f));
                Add(spinner, Can("Bearing_" + std::to_string(i), "#c9ced6", {0.024f * std::sin(a), 0.0005f, 0.024f * std::cos(a)}, 0.012f, 0.009f));
            }
            Add(spinner, Can("Hub", "#c9ced6", {0, 0.0005f, 0}, 0.016f, 0.01f));
            Add(spinner, Can("Cap", "#ffd23f", {0, 0.005f, 0}, 0.01f, 0.002f));
            AddChild(t, spinner);
        }),
        C("CupNoodle", 5, "#ffffff", [](J& t) {
            Add(t, Can("Cup", "#fbfbf7", {0, 0.024f, 0}, 0.04f, 0.042f));
            Add(t, Can("Band", "#e8322a", {0, 0.03f, 0}, 0.041f, 0.012f));
            Add(t, Can("Lid", "#ffd23f", {0, 0.046f, 0}, 0.044f, 0.003f));
            Add(t, Block("Fork", "#c9ced6", {0.008f, 0.055f, 0}, {0.003f, 0.02f, 0.003f}, {0, 0, -15}));
        }),
        C("Fingerboard", 6, "#3cb44b", [](J& t) {  // a finger-sized skateboard with kicked-up tails, trucks and wheels
            Add(t, Part("Deck", RoundBox({0.06f, 0.004f, 0.02f}, 0.002f), Paint("#1b1b1b"), {0, 0.022f, 0}));
            Add(t, Part("Tail_L", RoundBox({0.014f, 0.004f, 0.02f}, 0.002f), Paint("#1b1b1b"), {-0.035f, 0.025f, 0}, {0, 0, -25}));
            Add(t, Part("Tail_R", RoundBox({0.014f, 0.004f, 0.02f}, 0.002f), Paint("#1b1b1b"), {0.035f, 0.025f, 0}, {0, 0, 25}));
            Add(t, Block("Graphic", "#ffd23f", {0, 0.0243f, 0}, {0.04f, 0.001f, 0.012f}));
            for (int i = 0; i < 2; ++i) Add(t, Block("Truck_" + std::to_string(i), "#c9ced6", {i ? 0.02f : -0.02f, 0.018f, 0}, {0.006f, 0.004f, 0.018f}));
            for (int i = 0; i < 4; ++i)
                Add(t, Can("Wheel_" + std::to_string(i), "#ffffff", {i % 2 ? 0.02f : -0.02f, 0.014f, i / 2 ? 0.01f : -0.01f}, 0.008f, 0.005f,
                           {90, 0, 0}));
        }),
        C("HotDog", 6, "#ffd84a", [](J& t) {
            Add(t, Part("Bun", Mesh("capsule"), Paint("#e0a455"), {0, 0.02f, 0}, {0, 0, 90}, {0.026f, 0.03f, 0.03f}));
            Add(t, Part("Sausage", Mesh("capsule"), Paint("#b5412a"), {0, 0.031f, 0}, {0, 0, 90}, {0.016f, 0.036f, 0.016f}));
            Add(t, Block("Mustard", "#ffd23f", {0, 0.04f, 0}, {0.05f, 0.003f, 0.004f}));
        }),
        C("Pudding", 7, "#c9a66b", [](J& t) {
            Add(t, Can("Plate", "#ffffff", {0, 0.006f, 0}, 0.056f, 0.004f));
            Add(t, Part("Custard", Mesh("cylinder"), Paint("#ffd98a"), {0, 0.022f, 0}, {}, {0.04f, 0.015f, 0.04f}));
            Add(t, Can("Caramel", "#8a4a1a", {0, 0.038f, 0}, 0.036f, 0.004f));
            Add(t, Ball("Cherry", "#d8262c", {0, 0.046f, 0}, {0.012f, 0.012f, 0.012f}));
        }),
    };
}

// The face: a picture laid on the front of the round head, a hair off its surface, so
// that it follows the head as a printed face does. Only its features are drawn (a
// cutout), and the blink moves its texture offset.
J FacePart(const PrizeSpec& s) {
    // 8 x 8 cells keep it outside the head's own facets and cost little to draw.
    J patch = {{"primitive", "spherePatch"}, {"radius", 0.505f}, {"arc", J::array({74, 74})}, {"segments", 8}, {"rings", 8}};
    J face = Part("Face", patch, "materials/Faces/" + s.face, s.headAt, {}, s.headSize);
    face["components"][1]["castShadows"] = false;  // the head casts the same shadow
    return face;
}

// ---- colliders ----

// What the prizes of a machine share: body settings, collider friction and the root's
// sphere, the core that the claw's grab sensor looks for.
struct Family {
    float mass, drag, angularDrag, coreRadius, friction;
};

Family FamilyOf(int machine) {
    if (machine == 0) return {0.12f, 0.1f, 0.6f, 0.034f, 0.9f};
    if (machine == 1) return {0.07f, 0.1f, 0.6f, 0.028f, 1.0f};
    return {0.09f, 0.1f, 1.5f, 0.048f, 0.34f};
}

V3 Read(const J& o, const char* key, V3 fallback) {
    if (!o.contains(key)) return fallback;
    const J& a = o[key];
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

const J* ChildNamed(const J& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const J& c : o["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The primitive a drawn part shows ("sphere", "roundedBox", ...) and its mesh entry.
std::string PrimitiveOf(const J& part, const J*& mesh) {
    mesh = nullptr;
    if (part.contains("components"))
        for (const J& c : part["components"])
            if (c.value("type", "") == "MeshFilter") mesh = &c["mesh"];
    if (!mesh) return {};
    return mesh->is_string() ? mesh->get<std::string>() : mesh->value("primitive", "");
}

// The collider that stands for one drawn part, in the part's own axes: a round part is a
// sphere, a long one a capsule along its length, a flat one a disc; boxes stay boxes.
// Thin parts (a stick, a blade) are thickened to this: thinner shapes let a finger through.
// A part inside a scaled group (a little heart) is measured in the group's units, so the
// least thickness is too.
constexpr float kThinnest = 0.008f;

J FitCollider(const J& part, const std::string& path, float friction, float groupScale) {
    const J* mesh = nullptr;
    const std::string primitive = PrimitiveOf(part, mesh);
    const V3 s = Read(part, "scale", {1, 1, 1});
    const float thinnest = kThinnest / groupScale;
    auto thick = [thinnest](float d) { return std::max(d, thinnest); };
    auto box = [&](V3 d) { return BoxCol({thick(d.x), thick(d.y), thick(d.z)}, {}, friction); };
    if (primitive == "box") return box(s);
    if (primitive == "roundedBox") {
        const V3 size = Read(*mesh, "size", {1, 1, 1});
        return box({size.x * s.x, size.y * s.y, size.z * s.z});
    }
    if (primitive == "cylinder") return CylinderCol(thick((s.x + s.z) / 2) / 2, thick(s.y * 2), 1, {}, friction);
    if (primitive == "capsule") {
        const float r = thick((s.x + s.z) / 2) / 2;
        return CapsuleCol(r, std::max(s.y * 2, 2 * r), 1, {}, friction);
    }
    if (primitive == "torus") {
        const float r = (*mesh)["radius"].get<float>(), tube = (*mesh)["tube"].get<float>();
        return CylinderCol((r + tube) * std::max(s.x, s.z), thick(2 * tube * s.y), 1, {}, friction);
    }
    if (primitive == "sphere") {
        const float d[3] = {s.x, s.y, s.z};
        int axis[3] = {0, 1, 2};
        std::sort(axis, axis + 3, [&](int a, int b) { return d[a] < d[b]; });
        const float lo = d[axis[0]], mid = d[axis[1]], hi = d[axis[2]];
        if (hi < 1.5f * lo) return SphereCol((lo + mid + hi) / 6, {}, friction);
        if (hi / mid > mid / lo) return CapsuleCol(thick((lo + mid) / 2) / 2, hi, axis[2], {}, friction);
        return CylinderCol((mid + hi) / 4, thick(lo), axis[0], {}, friction);
    }
    throw std::runtime_error("prize part \"" + path + "\" (" + primitive + ") has no collider shape");
}

// A prize's "Collider" object, built from the parts of its drawn body named by path
// ("Head", "Figure/Arm_L/Limb"). Each part's collider sits on an object that mirrors the
// part's place in the body, so turned limbs and scaled figures need no arithmetic here.
class ColliderSet {
public:
    ColliderSet(const J& body, float friction) : body_(body), friction_(friction), root_(Obj("Collider")) { root_["tag"] = "PrizeBody"; }

    bool Has(const std::string& path) const { return Find(path) != nullptr; }

    ColliderSet& Part(const std::string& path) {
        const J* part = Find(path);
        if (!part) throw std::runtime_error("prize body has no part \"" + path + "\" to fit a collider to");
        J* at = &root_;
        const J* model = &body_;
        size_t from = 0;
        float groupScale = 1;
        while (true) {
            const size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            model = ChildNamed(*model, name);
            if (slash == std::string::npos) break;
            at = &Mirror(*at, *model, name);
            const V3 g = Read(*model, "scale", {1, 1, 1});
            groupScale *= std::min({g.x, g.y, g.z});
            from = slash + 1;
        }
        J collider = FitCollider(*part, path, friction_, groupScale);
        if (collider["type"] == "CylinderCollider" && collider["height"].get<float>() < collider["radius"].get<float>()) {
            AddChild(*at, Disc(*part, collider));
        } else if (part->contains("rotation")) {
            // A turned part gets an object of its own, turned the same way.
            J turned = Obj(part->value("name", ""), Read(*part, "position", {}), Read(*part, "rotation", {}));
            turned["tag"] = "PrizeBody";
            AddComponent(turned, std::move(collider));
            AddChild(*at, std::move(turned));
        } else {
            if (part->contains("position")) collider["center"] = Vec(Read(*part, "position", {}));
            AddComponent(*at, std::move(collider));
        }
        return *this;
    }

    // One box around parts that hang straight from the body (a cardboard box of panels).
    ColliderSet& Around(const std::vector<std::string>& names) {
        V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const std::string& n : names) {
            const J* p = ChildNamed(body_, n);
            if (!p || p->contains("rotation")) throw std::runtime_error("prize part \"" + n + "\" is missing or turned");
            const V3 c = Read(*p, "position", {}), h = Read(*p, "scale", {1, 1, 1});
            lo = {std::min(lo.x, c.x - h.x / 2), std::min(lo.y, c.y - h.y / 2), std::min(lo.z, c.z - h.z / 2)};
            hi = {std::max(hi.x, c.x + h.x / 2), std::max(hi.y, c.y + h.y / 2), std::max(hi.z, c.z + h.z / 2)};
        }
        AddComponent(root_, BoxCol({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, friction_));
        return *this;
    }

    const J& Done() const { return root_; }

private:
    const J* Find(const std::string& path) const {
        const J* o = &body_;
        size_t from = 0;
        while (o) {
            const size_t slash = path.find('/', from);
            o = ChildNamed(*o, path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) return o;
            from = slash + 1;
        }
        return nullptr;
    }

    // A flat disc (a stand, a ring, a canopy) as two square slabs turned 45 degrees to
    // each other: an eight-pointed outline close to the round one, resting flat on the
    // floor the way boxes do, where a thin cylinder rocks on Bullet's few contact points.
    J Disc(const J& part, const J& cylinder) const {
        const float r = cylinder["radius"].get<float>(), h = cylinder["height"].get<float>();
        const int axis = cylinder["direction"].get<int>();
        const float side = 1.5f * r;
        V3 size{side, side, side}, turn{};
        (axis == 0 ? size.x : axis == 1 ? size.y : size.z) = h;
        (axis == 0 ? turn.x : axis == 1 ? turn.y : turn.z) = 45;
        J disc = Obj(part.value("name", ""), Read(part, "position", {}), Read(part, "rotation", {}));
        disc["tag"] = "PrizeBody";
        AddComponent(disc, BoxCol(size, {}, friction_));
        J turned = Obj("Turned", {}, turn);
        turned["tag"] = "PrizeBody";
        AddComponent(turned, BoxCol(size, {}, friction_));
        AddChild(disc, std::move(turned));
        return disc;
    }

    // The collider-side copy of a group of the model (a figure, a limb's joint): its
    // place and scale, shared by the parts below it.
    static J& Mirror(J& parent, const J& model, const std::string& name) {
        if (parent.contains("children"))
            for (J& c : parent["children"])
                if (c.value("name", "") == name) return c;
        J o = Obj(name, Read(model, "position", {}), Read(model, "rotation", {}), Read(model, "scale", {1, 1, 1}));
        o["tag"] = "PrizeBody";
        AddChild(parent, std::move(o));
        return parent["children"].back();
    }

    const J& body_;
    float friction_;
    J root_;
};

// Which parts of a prize carry colliders: the body every prize of its kind has, and the
// props of this one that a claw can meet.
const std::map<std::string, std::vector<std::string>>& PropParts() {
    static const std::map<std::string, std::vector<std::string>> props{
        // plush characters
        {"Paparazzi", {"Camera", "Lens"}},
        {"WatchingMovie", {"Popcorn"}},
        {"SelfieAddict", {"Stick/Limb", "Phone", "Tail_L", "Tail_R"}},
        {"AbandonedDog", {"Ear_L", "Ear_R", "Flap"}},
        {"Skateboarding", {"Deck", "Visor"}},
        {"SkinScuba", {"Flipper_L", "Flipper_R", "Snorkel"}},
        {"RainyDay", {"Hood", "Handle", "Umbrella"}},
        {"VirtualReality", {"Headset", "Controller_0", "Controller_1"}},
        {"SummerVacation", {"SwimRing"}},
        {"HalfBath", {"Tub", "Towel"}},
        {"DjMixing", {"Cup_L", "Cup_R", "Deck"}},
        {"Loner", {"Knee_L", "Knee_R", "Ear_L", "Ear_R", "Cloud"}},
        {"ReturnMatch", {"Glove_L", "Glove_R", "Shorts"}},
        {"FigureQueen", {"Skirt", "Bun"}},
        {"HermitCrab", {"Shell", "Whorl_0", "Whorl_1", "Palm_L", "Palm_R"}},
        {"ShyBoy", {"Hand_L", "Hand_R", "Heart/Lobe_L", "Heart/Lobe_R", "Heart/Point", "Heart_Small/Lobe_L", "Heart_Small/Lobe_R", "Heart_Small/Point"}},
        {"DressUp", {"Gown", "Tail_L", "Tail_R", "Bow_L", "Bow_R"}},
        {"RoyalGuard", {"Bearskin"}},
        // kung-fu figures
        {"TheSnake", {"Snake"}},
        {"DragonKick", {"Swoosh"}},
        {"BalanceMaster", {"Post", "Bowl"}},
        {"CraneStance", {"Feathers_0", "Feathers_1"}},
        {"KungFuTraining", {"Dummy"}},
        {"TempleMonk", {"Beads"}},
        {"Childhood", {"Ball"}},
        {"MmaLegend", {"Glove_L", "Glove_R"}},
        {"Nirvana", {"Halo"}},
        {"NunchuckMaster", {"Stick_A", "Stick_B"}},
        {"ChineseGhost", {"Hat"}},
        {"LunchTime", {"Bowl"}},
        {"Wushu", {"Sword"}},
        {"Strategist", {"Fan", "Cap", "Figure/Hair"}},
        {"ChinessExorcist", {"Sword", "Hat"}},
        {"BuddhaStatue", {"Belly"}},
        {"BetterTomorrow", {"Pistol_L", "Pistol_R"}},
    };
    return props;
}

// The "Collider" object of one prize of machine 0 or 1, fitted to its drawn body.
J FittedColliders(int machine, const std::string& key, const J& body, float friction) {
    ColliderSet set(body, friction);
    if (machine == 0) {
        // A plush that poses its own arms holds them as limbs; one that is not a doll
        // (the crab) has only some of the doll's parts.
        set.Part("Head");
        for (const std::string p : {"Torso", "Arm_L", "Arm_R", "Foot_L", "Foot_R"}) {
            if (set.Has(p + "/Limb")) set.Part(p + "/Limb");
            else if (set.Has(p)) set.Part(p);
        }
        if (key == "AbandonedDog") set.Around({"Box_Front", "Box_Back", "Box_Left", "Box_Right"});
    } else {
        for (const char* p : {"Stand", "Figure/Head", "Figure/Torso", "Figure/Arm_L/Limb", "Figure/Arm_R/Limb"}) set.Part(p);
        if (set.Has("Figure/Robe")) {
            set.Part("Figure/Robe");
        } else {
            set.Part("Figure/Leg_L/Limb").Part("Figure/Leg_R/Limb");
        }
    }
    if (auto it = PropParts().find(key); it != PropParts().end())
        for (const std::string& p : it->second) set.Part(p);
    return set.Done();
}

// The capsule toys' one ball, shared by all of them.
std::string CapsuleCollider(const Family& f) {
    J c = Obj("Collider");
    c["tag"] = "PrizeBody";
    AddComponent(c, SphereCol(0.055f, {}, f.friction));
    const std::string path = "Prefabs/Prizes/Parts/Collider_Capsule";
    Write(path, c);
    return path;
}

}  // namespace

std::vector<PrizeEntry> WritePrizes(int machine) {
    const std::string dir = "Prefabs/Prizes/M" + std::to_string(machine) + "/";
    const Family family = FamilyOf(machine);
    const std::string sharedCollider = machine == 2 ? CapsuleCollider(family) : std::string();
    std::vector<PrizeSpec> specs = machine == 0 ? PlushPrizes() : machine == 1 ? FigurePrizes() : CapsulePrizes();
    // Starting unlocks: the first three of each machine (the game adds its fixed ones).
    std::vector<PrizeEntry> entries;
    for (size_t i = 0; i < specs.size(); ++i) {
        const PrizeSpec& s = specs[i];
        J body = Obj("Body");
        s.build(body);
        const std::string bodyPath = dir + s.key + "_Body";
        Write(bodyPath, body);

        J third;
        if (machine == 2) {
            third = Part("Cap", Mesh("sphere"), PaintAs("Transparent", "#e8f4ff", 0.35f), {0, 0.0f, 0}, {}, {0.112f, 0.112f, 0.112f});
        } else {
            third = FacePart(s);
        }

        std::string colliderPath = sharedCollider;
        if (colliderPath.empty()) {
            colliderPath = dir + s.key + "_Collider";
            Write(colliderPath, FittedColliders(machine, s.key, body, family.friction));
        }

        J prize = Obj("Prize_" + s.key);
        prize["tag"] = "PrizeCore";
        AddComponent(prize, Body(family.mass, family.drag, family.angularDrag));
        AddComponent(prize, SphereCol(family.coreRadius, {}, 0.6f));
        AddChild(prize, Use(colliderPath));
        AddChild(prize, Use(bodyPath));
        AddChild(prize, third);
        const std::string path = dir + "Prize_" + s.key;
        Write(path, prize);

        J preview = Obj("Preview_" + s.key);
        AddChild(preview, Use(bodyPath));
        AddChild(preview, third);
        const std::string previewPath = dir + "Preview_" + s.key;
        Write(previewPath, preview);

        PrizeEntry e;
        e.templatePath = path;
        e.previewPath = previewPath;
        e.rank = s.rank;
        e.unlock = i < 3;
        e.price = 100 + 120 * (s.rank - 1) + 10 * int(i);
        e.weight = 1.2f - 0.12f * float(s.rank);
        entries.push_back(e);
    }
    return entries;
}

}  // namespace Cabinetgen
