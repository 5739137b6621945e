#pragma once
// The logical screen the game draws and touches in: 720 pixels wide and as high as
// the window's aspect makes it (720 x 1280 in headless runs unless set). Camera pixel
// rectangles, touch positions and the interface root all use these pixels, with the
// origin at the bottom-left corner.

#include <functional>

namespace Nabtopia::Platform {

namespace Screen {
inline constexpr int kLogicalWidth = 720;
int width();
int height();
bool fullScreen();
// The game's request for a screen of this size. It sets the logical size (and the
// interface root size to match); on the desktop the window takes its shape, within the
// desktop's bounds. The monitor's mode never changes: the window is the phone's screen,
// so full screen is only remembered.
void SetResolution(int width, int height, bool fullScreen);
// Height over width of the logical screen, the shape the game's layout rules read.
float aspect();
// The window that shows the screen, while one is open: SetResolution hands it the size
// asked for. Null detaches it.
void SetWindowSizer(std::function<void(int width, int height)> sizer);
// The window changed size (the player resized it): the logical screen follows, 720 wide.
void FollowWindow(int windowWidth, int windowHeight);
// The logical size for a window of this many pixels: 720 wide, the height from the
// aspect in single precision, truncated.
void SizeForWindow(int windowWidth, int windowHeight, int& width, int& height);
}  // namespace Screen

}  // namespace Nabtopia::Platform
