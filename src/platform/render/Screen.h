#pragma once
// The logical screen the game draws and touches in: 720 pixels wide and as high as
// the window's aspect makes it (720 x 1280 in headless runs unless set). Camera pixel
// rectangles, touch positions and the interface root all use these pixels, with the
// origin at the bottom-left corner.

namespace Nabtopia::Platform {

namespace Screen {
inline constexpr int kLogicalWidth = 720;
int width();
int height();
bool fullScreen();
// Sets the logical size (and the interface root size to match).
void SetResolution(int width, int height, bool fullScreen);
// The logical size for a window of this many pixels: 720 wide, the height from the
// aspect in single precision, truncated.
void SizeForWindow(int windowWidth, int windowHeight, int& width, int& height);
}  // namespace Screen

}  // namespace Nabtopia::Platform
