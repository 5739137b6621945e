/*
 * Turns a command line into a run of the game and an exit status. The argc/argv form of
 * RunApplication parses into AppOptions and passes them to the second form, which prepares the
 * data folder, locks it, opens the log, builds the engine, loads the scene and steps frames until
 * a quit request or the frame limit. The lock comes before the log file, and the window before the
 * scene. Lock, log guard and engine are locals, so an early return takes down what exists by then
 * in reverse order.
 */
#include "platform/app/Application.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"
#include "platform/QuitRequest.h"
#include "platform/app/DataFolderLock.h"
#include "platform/render/Graphics.h"
#include "platform/render/Input.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;

std::string UsageText() {
    return "usage: nabtopia [options]\n"
           "  --headless        run without a window, GL or sound device\n"
           "  --frames N        stop after N frames\n"
           "  --data-dir DIR    persistent data folder (default $XDG_DATA_HOME/nabtopia)\n"
           "  --assets DIR      the game's assets folder\n"
           "  --help            show this text\n"
           "exit status: 0 a normal end, 1 a failure to start or run, 2 a bad command line,\n"
           "  3 another copy of the game is running on the data folder\n";
}

// An XDG_DATA_HOME that is unset, empty or relative is passed over, then HOME is tried, and the
// working directory is the last resort. With HOME=/home/u alone the result is
// /home/u/.local/share/nabtopia.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "nabtopia").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "nabtopia").string();
    return (fs::current_path() / ".nabtopia").string();
}

static std::string DefaultAssetsDir(const std::string& argv0) {
    // Next to the program first (installed layout), then the source tree it was built from.
    std::error_code ec;
    // Resolves the link to the real binary, so starting the game through a symlink still finds the
    // folder beside the program itself.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/nab/bin/nabtopia this tries /opt/nab/bin/assets, then /opt/nab/assets. The
        // "scenes" test keeps an unrelated folder named assets from being taken.
        for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::exists(p / "scenes")) return p.string();
    }
#ifdef NAB_DEFAULT_ASSETS_DIR
    return NAB_DEFAULT_ASSETS_DIR;
#else
    (void)argv0;
    return "assets";
#endif
}

std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own i, so the value is not read again as an option. It takes
        // whatever comes next, dashes or not: "--data-dir --headless" names a folder called
        // "--headless".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            // Empty text leaves end at the terminator, so it needs its own test; "12x" leaves end
            // at the x. A number too big for long comes back as LONG_MAX and fails the upper
            // limit, which also makes the cast to int fit. 0 is accepted and runs no frame.
            if (v->empty() || *end != '\0' || n < 0 || n > 100000000) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            // An empty value is a mistake (an unset shell variable), not a wish for the default.
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty text";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Done after the loop, so the environment and the disk are consulted only for what the command
    // line left empty.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.assetsDir.empty()) o.assetsDir = DefaultAssetsDir(args.empty() ? "" : args[0]);
    return o;
}

std::string DefaultAlreadyRunningText(const std::string& dataDir) {
    // The same text as the game's English one, for runs without the game's texts.
    return "NabTopia is already running.\nData folder: " + dataDir +
           "\nTwo copies would overwrite each other's saves,\nso please close the one that is running first.";
}

int RunApplication(int argc, char** argv, const TypeRegistration& registerGameTypes, const AppTexts& texts) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::cerr << "nabtopia: " << error << "\n" << UsageText();
        return 2;
    }
    // Reached only when the whole line parsed: "--help --bad" still ends with status 2. Nothing on
    // disk has been created yet.
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    return RunApplication(*options, registerGameTypes, texts);
}

namespace {

// The player sees this one even without a terminal.
void TellThePlayer(const AppOptions& options, const std::string& text) {
    std::cerr << text << "\n";
    // SDL allows this box before SDL_Init, which this early exit relies on.
    if (!options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "NabTopia", text.c_str(), nullptr);
}

// Ends the log and the signal handling however the run ends.
struct RunGuard {
    // The guard is declared before the engine and so destroyed after it; what the engine logs
    // while it goes down can still reach the file.
    ~RunGuard() {
        QuitRequest::RestoreSignalHandlers();
        Log::SetFile("");
    }
};

}  // namespace

int RunApplication(const AppOptions& options, const TypeRegistration& registerGameTypes, const AppTexts& texts) {
    std::error_code ec;
    // A folder that already exists is no error here, and missing parents are created too.
    fs::create_directories(options.dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data folder \"", options.dataDir, "\": ", ec.message());
        return 1;
    }
    // Before the log: a second copy must not write into the first one's files at all.
    DataFolderLock lock;
    // The lock above must live until this function returns, because its destructor lets the folder
    // go. Being declared before guard and engine, it outlives both.
    std::string lockDetail;
    switch (lock.Acquire(options.dataDir, lockDetail)) {
        case DataFolderLock::Result::Locked: break;
        case DataFolderLock::Result::HeldByAnother:
            Log::Error("another copy of the game", lockDetail.empty() ? "" : " (process " + lockDetail + ")",
                       " is running on the data folder \"", options.dataDir, "\"; this one does not start");
            TellThePlayer(options, texts.alreadyRunning ? texts.alreadyRunning(options.dataDir)
                                                        : DefaultAlreadyRunningText(options.dataDir));
            return kExitAlreadyRunning;
        // The run goes on without protection, so a folder that cannot be locked does not keep the
        // player out.
        case DataFolderLock::Result::NotLockable:
            Log::Warning("the data folder cannot be locked (", lockDetail, "); a second copy would not be stopped");
            break;
    }
    RunGuard guard;
    const std::string logPath = (fs::path(options.dataDir) / "nabtopia.log").string();
    if (!Log::SetFile(logPath))
        std::cerr << "nabtopia: cannot open the log file \"" << logPath << "\" (" << std::strerror(errno)
                  << "); the log goes to this terminal only\n";
    Log::Info("nabtopia starting", options.headless ? " (headless)" : "", "; data in ", options.dataDir);

    if (registerGameTypes) registerGameTypes(TypeRegistry::Global());

    EngineOptions eo;
    eo.assetsDir = options.assetsDir;
    eo.dataDir = options.dataDir;
    eo.headless = options.headless;
    Engine engine(eo);
    QuitRequest& quit = QuitRequest::Of(engine);
    QuitRequest::InstallSignalHandlers();
    // Stays null in a headless run. The paused branch below uses it unchecked, which holds because
    // the headless branch is tested first.
    Graphics* graphics = nullptr;
    if (!options.headless) {
        // The window comes before the scene so that the logical screen size is known
        // when the scene's components start.
        graphics = &engine.Module<Graphics>();
        if (!graphics->Open(WindowOptions{})) {
            Log::Error("cannot open the game window: ", graphics->error(), " (use --headless to run without one)");
            return 1;
        }
    }
    try {
        engine.LoadScene(options.scene);
    } catch (const DataError& e) {
        Log::Error("cannot load the scene: ", e.what());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    // Started after the scene has loaded, so the loading time does not show up as one huge first
    // frame.
    auto last = Clock::now();
    int frame = 0;
    while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
        // At a target of 60, 120 frames are exactly two simulated seconds, however long they take
        // to compute.
        if (options.headless) {
            // Simulated clock: exact frames at the target rate, as fast as they compute.
            int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
            engine.RunFrame(1.0 / fps);
        } else if (engine.applicationPaused()) {
            // A paused application does not run, as on a phone: the window is only kept
            // answering (events, a redraw while it can be seen) until it comes back or closes.
            graphics->PumpEvents();
            quit.PollSignals();
            // Asked again because the events just handled may have ended the pause; then the 100
            // ms wait is skipped.
            if (engine.applicationPaused()) {
                if (engine.Module<InputSystem>().windowShown()) graphics->RenderFrame(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // The time away is no frame time.
            last = Clock::now();
            // Skips the counter below, so time spent paused does not use up the --frames limit.
            continue;
        } else {
            auto now = Clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            engine.RunFrame(dt);
            int fps = engine.time().targetFrameRate;
            if (fps > 0) {
                // Counted from the start of the frame, not its end: at 60 a frame that took 5 ms
                // sleeps about 11.7 ms. For a frame that ran late the moment has passed, the sleep
                // returns at once, and the lost time is not made up.
                auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(next);
            }
        }
        ++frame;
    }
    Log::Info("nabtopia stopped after ", frame, " frames");
    // Runs while the log file is open and the folder still locked.
    engine.DestroyAll();
    return 0;
}

}  // namespace Nabtopia::Platform
