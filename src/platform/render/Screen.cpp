/*
 * Keeps the logical screen size in file-level state. A request from the game and a change of
 * window size both go through SetLogical, which clamps the size and gives the same values to the
 * interface root, so the two stay equal.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <functional>

#include "platform/Transform.h"

namespace Nabtopia::Platform::Screen {

namespace {
int g_width = kLogicalWidth;
int g_height = 1280;
bool g_fullScreen = false;
std::function<void(int, int)> g_sizer;

void SetLogical(int w, int h, bool full) {
    // The lower bound of 1 keeps aspect() from dividing by zero.
    g_width = std::clamp(w, 1, 16384);
    g_height = std::clamp(h, 1, 16384);
    g_fullScreen = full;
    RectTransform::SetRootSize({static_cast<float>(g_width), static_cast<float>(g_height)});
}
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
bool fullScreen() { return g_fullScreen; }

void SetResolution(int w, int h, bool full) {
    // The window first: its resize reports a size that the asked one then overrides, so
    // the game reads back exactly what it set.
    if (g_sizer) g_sizer(std::clamp(w, 1, 16384), std::clamp(h, 1, 16384));
    SetLogical(w, h, full);
}

float aspect() { return static_cast<float>(g_height) / static_cast<float>(g_width); }

void SetWindowSizer(std::function<void(int, int)> sizer) { g_sizer = std::move(sizer); }

void FollowWindow(int windowWidth, int windowHeight) {
    int w, h;
    SizeForWindow(windowWidth, windowHeight, w, h);
    SetLogical(w, h, g_fullScreen);
}

void SizeForWindow(int windowWidth, int windowHeight, int& w, int& h) {
    w = kLogicalWidth;
    if (windowWidth <= 0 || windowHeight <= 0) {
        h = 1280;
        return;
    }
    // A window of 1000 x 1501 pixels has an aspect of 1.501, and 1.501 * 720 = 1080.72 is cut to
    // 1080.
    float aspect = static_cast<float>(windowHeight) / static_cast<float>(windowWidth);
    h = std::max(1, static_cast<int>(aspect * static_cast<float>(kLogicalWidth)));
}

}  // namespace Nabtopia::Platform::Screen
