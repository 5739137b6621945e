/*
 * Owns the SDL window, its OpenGL context and the GlDevice that draws with it, and ties them to
 * the engine loop. Open builds them in that order and adds two systems: one drains SDL's events
 * into input_, the other draws a frame while drawsEveryFrame_ is set. A frame passes from the
 * cameras through the overlay passes into the device's own framebuffer, then to the window or, for
 * a capture, into a Texture. Close takes everything down in an order that keeps the context alive
 * until the device is gone.
 */
#include "platform/render/Graphics.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Input.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Platform {

namespace {

// Scancodes name physical key positions, so W, A, S and D stay in the same place on other keyboard
// layouts. None marks a key that PumpEvents drops.
KeyCode KeyFromSdl(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // a phone-style back key
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_W: return KeyCode::W;
        default: return KeyCode::None;
    }
}

KeyCode PadButton(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::JoystickDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::JoystickDpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::JoystickDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::JoystickDpadDown;
        default: return KeyCode::None;
    }
}

// SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly below -1 and has
// to be clamped; the highest gives exactly 1.
float StickAxis(int16_t v) { return std::max(-1.0f, v / 32767.0f); }

}  // namespace

// input_ is a plain pointer to the engine's module, and Close uses engine_ again, so the engine
// must outlive this object's use of both.
Graphics::Graphics(Engine& engine) : engine_(&engine) {
    engine.Module<RenderScene>();
    input_ = &engine.Module<InputSystem>();
}

Graphics::~Graphics() { Close(); }

// Gives null for a missing engine, a missing module and a closed window alike, so callers need to
// test only one pointer.
Graphics* Graphics::Of(Engine* engine) {
    if (!engine) return nullptr;
    Graphics* g = engine->FindModule<Graphics>();
    return g && g->isOpen() ? g : nullptr;
}

// Does nothing but return true when already open. On failure it returns false with the reason in
// error_ and the window, context and video subsystem taken down again, so it can be called once
// more.
bool Graphics::Open(const WindowOptions& options) {
    if (isOpen()) return true;
    error_.clear();
    auto tryOpen = [&]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no video device: ") + SDL_GetError();
            return false;
        }
        // Set as soon as the subsystem is up, so that DestroyWindow balances it even when the
        // window or context fails afterwards.
        sdlVideo_ = true;
        // The context attributes must be set before the window is created, since SDL chooses the
        // window's pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                   std::max(1, options.height), flags);
        if (!window_) {
            error_ = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    // Retries without a display only if the caller allows it and the environment names no video
    // driver; an explicit choice there is respected. The first attempt must be torn down before
    // this, because SDL picks its driver when the video subsystem starts.
    if (!ok && options.offscreenFallback && !std::getenv("SDL_VIDEODRIVER")) {
        DestroyWindow();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ok = tryOpen();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    if (!ok) {
        DestroyWindow();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // The frame loop keeps the frame rate; the swap never waits for the display.
    SDL_GL_SetSwapInterval(0);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    Texture::LimitMaxSize(maxTexture);
    videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRenderer_ = renderer ? renderer : "";
    // The device needs the context made current above and throws when its shaders fail. Its
    // message becomes error_, and the caller sees the same false as for a missing window.
    try {
        device_ = std::make_unique<GlDevice>(engine_->Module<RenderScene>());
    } catch (const std::exception& e) {
        error_ = e.what();
        DestroyWindow();
        return false;
    }
    // Controllers are optional: a failure here is only logged and the window stays open.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        sdlControllers_ = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    } else {
        Log::Info("no game controller support: ", SDL_GetError());
    }
    // Small enough for any desktop, large enough that buttons stay buttons.
    SDL_SetWindowMinimumSize(window_, 90, 160);
    // The callback captures this, so Close must clear it before the object goes.
    Screen::SetWindowSizer([this](int w, int h) { FitWindowTo(w, h); });
    UpdateScreenSize();
    Log::Info("window open: ", glRenderer_, " (", videoDriver_, ")");
    inputSystem_ = engine_->AddSystem(LoopStage::Input, [this] { PumpEvents(); }, -100);
    // The flag is read on each run, so drawing can be switched on or off without registering the
    // system again.
    renderSystem_ = engine_->AddSystem(LoopStage::Render, [this] {
        if (drawsEveryFrame_) RenderFrame(true);
    }, 0);
    return true;
}

// Each step checks its own state, so this can run twice, or after an Open that failed. The device
// goes while its context is current, because GL objects can be deleted only through a context that
// holds them; the context and window follow in DestroyWindow.
void Graphics::Close() {
    if (window_) Screen::SetWindowSizer(nullptr);
    if (inputSystem_) engine_->RemoveSystem(inputSystem_);
    if (renderSystem_) engine_->RemoveSystem(renderSystem_);
    inputSystem_ = renderSystem_ = 0;
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    controllers_.clear();
    if (sdlControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdlControllers_ = false;
    if (context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    device_.reset();
    DestroyWindow();
}

// Works on a half-built window too: context first, then window, then the subsystem both depend on.
// The cleared members let Open start over, and error_ is left alone so that the reason for a
// failure survives.
void Graphics::DestroyWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    sdlVideo_ = false;
}

// deviceIndex is only a position in SDL's current device list and can shift as pads come and go.
// The instance id stays with a pad while it is connected, so the comparison uses that.
void Graphics::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Starting the subsystem also announces the pads already plugged in: open each once.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (void* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        Log::Info("game controller: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
    }
}

// Keeps overlays_ sorted by order, lowest drawn first. upper_bound places a new pass behind those
// of equal order: with orders 0, 0 and 5, another 0 goes in at index 2. The returned id, not the
// position, is what RemoveOverlayPass takes.
int Graphics::AddOverlayPass(std::function<void(const OverlayContext&)> draw, int order) {
    int id = nextOverlay_++;
    Overlay o{id, order, std::move(draw)};
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order, [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void Graphics::RemoveOverlayPass(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }), overlays_.end());
}

void Graphics::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

// Counts in pixels, while WindowSize counts in window coordinates; on a high-DPI display the two
// differ. Rendering uses this one, mouse input the other.
void Graphics::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

// Clears the fitted size first, so that UpdateScreenSize passes this size on to Screen even if it
// equals the last fitted one.
void Graphics::SetWindowSize(int w, int h) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    fittedWidth_ = fittedHeight_ = 0;
    UpdateScreenSize();
}

// Only the ratio of w to h matters; the window keeps its height unless the display is too small.
// For a 1:2 request in a window 1840 high the size is 920 x 1840. If the usable area is 1920 x
// 1000, the height limit is 0.92 * 1000 = 920, the scale becomes 0.5 and the window ends at 460 x
// 920. The scale never exceeds 1, so fitting does not enlarge beyond the current height.
void Graphics::FitWindowTo(int w, int h) {
    if (!window_ || w <= 0 || h <= 0) return;
    int current, height;
    WindowSize(current, height);
    const double shape = static_cast<double>(h) / w;
    double width = height / shape, high = height;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A little room for the window's frame.
        const double scale = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.92 / high});
        width *= scale;
        high *= scale;
    }
    // Recorded before the resize, because SDL reports the new size as an event and
    // UpdateScreenSize has to recognise it as this one.
    fittedWidth_ = std::max(1, static_cast<int>(std::lround(width)));
    fittedHeight_ = std::max(1, static_cast<int>(std::lround(high)));
    SDL_SetWindowSize(window_, fittedWidth_, fittedHeight_);
}

// A size equal to the fitted one comes from FitWindowTo and is not passed on; otherwise Screen
// would be told to follow a window that was just shaped to suit it. Any other size ends the fitted
// state.
void Graphics::UpdateScreenSize() {
    int w, h;
    WindowSize(w, h);
    if (w == fittedWidth_ && h == fittedHeight_) return;
    fittedWidth_ = fittedHeight_ = 0;
    Screen::FollowWindow(w, h);
}

// Maps the centre of a window pixel to logical coordinates and turns y upwards. In a 540 x 960
// window with a 1080 x 1920 screen, the top left pixel (0, 0) becomes (1, 1919). A window without
// size gives the zero vector instead of a division by zero.
Vector2 Graphics::ToLogical(int x, int y) const {
    int w, h;
    WindowSize(w, h);
    if (w <= 0 || h <= 0) return {};
    return {(x + 0.5f) * Screen::width() / w, (h - y - 0.5f) * Screen::height() / h};
}

// Empties the whole SDL queue on each call and hands the events to input_ in the order they
// arrived; only a close request waits until the end.
void Graphics::PumpEvents() {
    if (!window_) return;
    SDL_Event e;
    // Closing the last window sends both a window close and a quit: one request.
    bool closeRequested = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closeRequested = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: input_->OnFocusChanged(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: input_->OnFocusChanged(true); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: input_->OnMinimized(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: input_->OnMinimized(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_->PushMouseButton(e.type == SDL_MOUSEBUTTONDOWN, ToLogical(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: input_->PushMouseMove(ToLogical(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key gives one press and one release.
                if (e.key.repeat == 0) {
                    KeyCode k = KeyFromSdl(e.key.keysym.scancode);
                    if (k != KeyCode::None) input_->PushKey(k, e.type == SDL_KEYDOWN);
                }
                break;
            // Here which is a device index, but in the removal and axis events below it is an
            // instance id, hence the different lookups.
            case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (size_t i = 0; i < controllers_.size(); ++i) {
                    auto* c = static_cast<SDL_GameController*>(controllers_[i]);
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                        SDL_GameControllerClose(c);
                        controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
                        // SDL lets go of its buttons itself, before this event.
                        input_->SetStick({});
                        // Has to leave the loop here: the erase has shifted the remaining entries,
                        // and an instance id matches one pad at most.
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    // Read both axes of the pad that moved; SDL's y grows downwards.
                    for (void* c : controllers_) {
                        auto* pad = static_cast<SDL_GameController*>(c);
                        // The stick follows whichever pad moved last; the positions of several
                        // pads are not mixed.
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.caxis.which) continue;
                        input_->SetStick({StickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                          -StickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))});
                    }
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                KeyCode k = PadButton(e.cbutton.button);
                if (k != KeyCode::None) input_->PushKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
    if (closeRequested) input_->OnQuitRequested();
}

// Draws cameras first and overlays on top, all into the device's framebuffer. With present false
// the window is left untouched and the finished picture stays there for ReadFrame. Without a
// device it does nothing.
void Graphics::RenderFrame(bool present) {
    if (!device_) return;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    int dw, dh;
    DrawableSize(dw, dh);
    device_->ResetStats();
    device_->BeginFrame(dw, dh);
    device_->RenderCameras();
    OverlayContext ctx{device_->frameBuffer(), device_->frameWidth(), device_->frameHeight(), Screen::width(), Screen::height()};
    // Goes by index and reads the size again each time, since an insertion or removal during a
    // pass would invalidate iterators.
    for (size_t i = 0; i < overlays_.size(); ++i) {
        auto draw = overlays_[i].draw;  // a pass may add or remove passes
        // Set again before each pass, because the one before may have left another framebuffer or
        // viewport bound.
        glBindFramebuffer(GL_FRAMEBUFFER, ctx.framebuffer);
        glViewport(0, 0, ctx.width, ctx.height);
        if (draw) draw(ctx);
    }
    // Copied after the overlays, so anything that changed the device's counters during a pass is
    // included.
    lastStats_ = device_->stats();
    if (present) {
        device_->PresentToDefault(dw, dh);
        SDL_GL_SwapWindow(window_);
    }
}

// Draws a new frame rather than reading the last one, so it also works while drawsEveryFrame_ is
// off. The overlay passes run once more for it.
TexturePtr Graphics::CaptureScreen() {
    if (!device_) return nullptr;
    RenderFrame(false);
    return device_->ReadFrame();
}

// Turns a missing picture or a TextureError into false, and logs the latter; other exceptions pass
// through.
static bool SavePicture(const TexturePtr& t, const std::filesystem::path& path) {
    if (!t) return false;
    try {
        t->SavePng(path);
        return true;
    } catch (const TextureError& e) {
        Log::Error(e.what());
        return false;
    }
}

bool Graphics::SaveScreenshot(const std::filesystem::path& path) { return SavePicture(CaptureScreen(), path); }

// Draws one camera without overlays. A camera with its own target yields that whole texture; one
// that draws on the screen yields only its pixelRect, so a camera covering half the screen's width
// gives a picture half as wide. Null means no device, nothing drawn, an empty area or a failed
// read.
TexturePtr Graphics::CaptureCamera(Camera& camera) {
    if (!device_) return nullptr;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    RenderTexturePtr own = camera.targetTexture;
    // A camera that draws on the screen draws into a target of the screen's size
    // instead, so the picture has logical pixels whatever the window's size.
    RenderTexturePtr target = own ? own : std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 24);
    camera.targetTexture = target;
    bool drawn = device_->RenderCamera(camera);
    // pixelRect is asked while the temporary target is still attached, so the rectangle belongs to
    // the surface that was drawn.
    Rect r = own ? Rect{0, 0, static_cast<float>(own->width()), static_cast<float>(own->height())} : camera.pixelRect();
    camera.targetTexture = own;
    RectInt source{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
                   static_cast<int>(std::lround(r.height))};
    TexturePtr picture;
    if (drawn && source.width > 0 && source.height > 0) {
        picture = std::make_shared<Texture>(source.width, source.height, camera.gameObject().name());
        if (!device_->ReadPixels(*target, source, *picture, 0, 0)) picture = nullptr;
    }
    // Only the temporary target is released; the camera's own one stays in use.
    if (!own) target->Release();
    return picture;
}

bool Graphics::SaveCameraPicture(Camera& camera, const std::filesystem::path& path) { return SavePicture(CaptureCamera(camera), path); }

}  // namespace Nabtopia::Platform
