#pragma once
// The window, its GL context and the per-frame drawing: an engine module that the
// application opens only when it is not headless. It pumps the window's events into
// the input system (Input stage) and draws every camera, then the overlay passes
// (the interface), then shows the frame (Render stage).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Texture.h"

struct SDL_Window;

namespace Nabtopia::Platform {

class Camera;
class InputSystem;

struct WindowOptions {
    std::string title = "nabtopia";
    int width = 450;    // window points; portrait 9:16
    int height = 800;
    bool hidden = false;
    bool resizable = true;
    // Without a display, fall back to SDL's offscreen (EGL) driver (tests, tools).
    bool offscreenFallback = false;
};

// What an overlay pass draws into: the frame's framebuffer, bound, with its size in
// pixels and the logical screen it shows.
struct OverlayContext {
    unsigned framebuffer = 0;
    int width = 0, height = 0;
    int logicalWidth = 0, logicalHeight = 0;
};

class Graphics final : public EngineModule {
public:
    explicit Graphics(Engine& engine);
    ~Graphics() override;

    // The engine's graphics when a window is open, else null.
    static Graphics* Of(Engine* engine);

    // Opens the window and the GL context; false (with the reason in error()) when
    // that is not possible.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return device_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& glRenderer() const { return glRenderer_; }
    const std::string& videoDriver() const { return videoDriver_; }

    // Interface drawing after the 3D cameras; lower order draws first.
    int AddOverlayPass(std::function<void(const OverlayContext&)> draw, int order = 0);
    void RemoveOverlayPass(int id);

    // One frame: cameras, overlays, then (if `present`) the window.
    void RenderFrame(bool present = true);
    // Off: the frame loop draws nothing and only captures draw (a hidden window that
    // is looked at only in its pictures).
    void SetDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }
    // Draws a frame now and returns its pixels (bottom row first).
    TexturePtr CaptureScreen();
    // The same as a PNG file; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& path);
    // Draws one camera on its own and returns what it sees: its whole target texture,
    // or its rectangle of the screen in logical pixels. Null when nothing was drawn.
    TexturePtr CaptureCamera(Camera& camera);
    bool SaveCameraPicture(Camera& camera, const std::filesystem::path& path);

    void PumpEvents();
    void SetWindowSize(int width, int height);
    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;

    GlDevice* device() const { return device_.get(); }
    // Counters of the last frame drawn.
    const RenderStats& lastFrameStats() const { return lastStats_; }

    // Window position (points, top-left origin) to logical screen pixels.
    Vector2 ToLogical(int x, int y) const;

private:
    struct Overlay {
        int id;
        int order;
        std::function<void(const OverlayContext&)> draw;
    };
    // The logical screen follows the window, unless the window has the size that the
    // game's own request gave it (then the request's exact size stands).
    void UpdateScreenSize();
    // The game asked for a screen of w x h: the window takes that shape at its current
    // height, shrunk to fit the desktop.
    void FitWindowTo(int w, int h);
    // The context, the window and the video subsystem, whichever exist.
    void DestroyWindow();
    void OpenController(int deviceIndex);

    Engine* engine_;
    InputSystem* input_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    std::vector<Overlay> overlays_;
    int nextOverlay_ = 1;
    int inputSystem_ = 0;
    int renderSystem_ = 0;
    bool drawsEveryFrame_ = true;
    int fittedWidth_ = 0, fittedHeight_ = 0;  // the window size FitWindowTo last set
    bool sdlVideo_ = false;
    bool sdlControllers_ = false;
    std::vector<void*> controllers_;
    std::string error_;
    std::string glRenderer_;
    std::string videoDriver_;
    RenderStats lastStats_;
};

}  // namespace Nabtopia::Platform
