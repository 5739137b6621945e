// The pictures the cabinets need: body colours (laid on the cabinet body by the colour
// choice) and prize faces with two frames, eyes open below and eyes shut above.

#include <cmath>
#include <filesystem>
#include <map>

#include "Content.h"
#include "platform/render/Texture.h"

namespace Cabinetgen {

using Nabtopia::Platform::Color32;
using Nabtopia::Platform::Texture;

namespace {

Color32 Hex(const char* hex) {
    auto byte = [&](int i) { return uint8_t(std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16)); };
    return {byte(0), byte(1), byte(2), 255};
}

void Save(const Texture& t, const std::string& relative) {
    std::filesystem::path p = std::filesystem::path(AssetsDir()) / relative;
    std::filesystem::create_directories(p.parent_path());
    t.SavePng(p);
}

// A body colour: the base with a wide band and a thin line above it.
struct BodyLook {
    const char *base, *band, *line;
};

void BodyTexture(const BodyLook& look, const std::string& relative) {
    Texture t(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char* c = look.base;
            if (y >= 11 && y < 17) c = look.band;
            else if (y >= 19 && y < 21) c = look.line;
            t.SetPixel(x, y, Hex(c));
        }
    Save(t, relative);
}

struct FaceLook {
    const char *skin, *eye, *mouth, *cheek;
    bool brows;         // fierce brows for the fighters
    bool shy = false;  // eyes cast down, a deep blush and a wavering mouth
};

const std::map<std::string, FaceLook>& FaceLooks() {
    static const std::map<std::string, FaceLook> looks = {
        {"Peach", {"#ffd9b8", "#2b1d14", "#b84a3a", "#ffa8a0", false}},
        {"Shy", {"#ffd9b8", "#2b1d14", "#b84a3a", "#ff7f8e", false, true}},
        {"Tan", {"#e8b98a", "#2b1d14", "#9c3b2e", "#f29a86", false}},
        {"Dog", {"#c8925a", "#1d130c", "#5a2d1a", "#e6a07a", false}},
        {"White", {"#f7f4ee", "#242424", "#c0504d", "#ffb6b0", false}},
        {"Cat", {"#2c2c34", "#ffd23f", "#ff8fa3", "#5a4656", false}},
        {"Crab", {"#f07b4f", "#1d1d1d", "#8a2a14", "#ffb08c", false}},
        {"Fighter", {"#f1c79b", "#1a1410", "#8c3324", "#f5a98c", true}},
        {"Monk", {"#e9b98c", "#1a1410", "#8c3324", "#f3a07e", false}},
        {"Gold", {"#e4b33a", "#6b4a10", "#7a4d0c", "#f0c75a", false}},
        {"Ghost", {"#cfe3c8", "#23301f", "#4d2a2a", "#b9d3ad", true}},
    };
    return looks;
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

constexpr int kFaceFrame = 128;  // texels per frame side; features are laid out on a 64 grid

// One frame at rows [y0, y0 + kFaceFrame). Only the features are solid: the face is a
// cutout laid on the head, so the head's own skin shows between them. The clear texels
// keep the skin colour so that filtering fades the edges into skin, not into black.
void DrawFace(Texture& t, int y0, const FaceLook& look, bool shut) {
    Color32 skin = Hex(look.skin), eye = Hex(look.eye), mouth = Hex(look.mouth), cheek = Hex(look.cheek);
    Color32 clear = skin;
    clear.a = 0;
    Color32 white{255, 255, 255, 255};
    const float k = 64.0f / kFaceFrame;
    for (int y = 0; y < kFaceFrame; ++y)
        for (int x = 0; x < kFaceFrame; ++x) {
            float fx = (x + 0.5f) * k, fy = (y + 0.5f) * k;
            Color32 c = clear;
            for (float ex : {20.0f, 44.0f}) {
                const float out = ex < 32 ? -1.0f : 1.0f;  // towards this eye's side of the face
                if (look.shy) {
                    // A wide blush, with three strokes across it.
                    float bx = ex + 2 * out;
                    if (InEllipse(fx, fy, bx, 25, 8.5f, 4.8f)) {
                        c = cheek;
                        for (int i = -1; i <= 1; ++i)
                            if (std::abs((fx - bx - 3.2f * float(i)) + 0.6f * (fy - 25)) < 0.6f && std::abs(fy - 25) < 2.6f) c = mouth;
                    }
                } else if (InEllipse(fx, fy, ex, 24, 6.5f, 4)) {
                    c = cheek;
                }
                const float ey = look.shy ? 34.0f : 36.0f;
                if (shut) {
                    // A closed eye: a short curved line (a shy one droops).
                    float arc = look.shy ? ey - 1 + 0.05f * (fx - ex) * (fx - ex) : ey - 0.06f * (fx - ex) * (fx - ex);
                    if (std::abs(fx - ex) < 6 && std::abs(fy - arc) < 1.3f) c = eye;
                } else if (look.shy) {
                    // Looking down and away, towards the floor.
                    if (InEllipse(fx, fy, ex, ey, 4.2f, 5.5f)) c = eye;
                    if (InEllipse(fx, fy, ex + 1.4f * out, ey - 1.8f, 1.5f, 1.6f)) c = white;
                } else {
                    if (InEllipse(fx, fy, ex, ey, 4.5f, 6.5f)) c = eye;
                    if (InEllipse(fx, fy, ex + 1.5f, ey + 2.5f, 1.6f, 1.8f)) c = white;
                }
                if (look.brows) {
                    float slope = ex < 32 ? -0.35f : 0.35f;
                    float by = 46 + slope * (fx - ex);
                    if (std::abs(fx - ex) < 6 && std::abs(fy - by) < 1.2f) c = eye;
                } else if (look.shy) {
                    // Brows raised in the middle: worried.
                    float by = 44 - 0.3f * out * (fx - ex);
                    if (std::abs(fx - ex) < 4.5f && std::abs(fy - by) < 0.9f) c = eye;
                }
            }
            if (look.shy) {
                // A small wavering mouth.
                float wave = 20 + 1.1f * std::sin((fx - 32) * 1.1f);
                if (std::abs(fx - 32) < 4.5f && std::abs(fy - wave) < 1.0f) c = mouth;
            } else {
                // A small smile.
                float smile = 21 + 0.045f * (fx - 32) * (fx - 32);
                if (std::abs(fx - 32) < 7 && std::abs(fy - smile) < 1.2f) c = mouth;
            }
            t.SetPixel(x, y0 + y, c);
        }
}

}  // namespace

std::string FaceTexture(const std::string& style) { return "textures/Faces/" + style + ".png"; }

void WriteTextures() {
    const BodyLook bodies[3][3] = {
        {{"#d8262c", "#ffffff", "#ffffff"}, {"#1f2026", "#6fd3f7", "#6fd3f7"}, {"#f59ac0", "#ffe14d", "#ffffff"}},
        {{"#3cb44b", "#f5d142", "#1e6e2a"}, {"#f08a24", "#fff2c4", "#8c3a12"}, {"#2a7fd4", "#e8f4ff", "#15497a"}},
        {{"#fff1d6", "#d63a2f", "#8a5a3a"}, {"#2c3e8c", "#f2f2f2", "#9fb3ff"}, {"#8e4fc2", "#ffd84a", "#ffd84a"}},
    };
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 3; ++i)
            BodyTexture(bodies[m][i], "textures/Machines/Body_" + std::to_string(m) + "_" + std::to_string(i) + ".png");

    for (const auto& [style, look] : FaceLooks()) {
        Texture t(kFaceFrame, 2 * kFaceFrame);
        DrawFace(t, 0, look, false);
        DrawFace(t, kFaceFrame, look, true);
        Save(t, FaceTexture(style));
        // The face material shows one frame at a time; the blink moves the offset.
        J m = {{"shader", "Cutout"}, {"_Color", "#ffffff"}, {"_Cutoff", 0.5},
               {"_MainTex", {{"texture", FaceTexture(style)}, {"offset", J::array({0, 0})}, {"scale", J::array({1, 0.5})}}}};
        Write("materials/Faces/" + style, m);
    }
}

}  // namespace Cabinetgen
