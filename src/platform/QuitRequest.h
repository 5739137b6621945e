#pragma once
// Closing the window, SIGTERM and SIGINT are one request to quit. Once the game has said
// that its save is loaded, a request runs the game's handler (its save-and-quit path,
// which ends the run with Engine::Quit when it has saved, or stays when it could not).
// Before that, or while no handler is set, a request ends the run at once and nothing is
// written: a save written before the old one was read would replace it with a fresh one.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Engine.h"

namespace Nabtopia::Platform {

class QuitRequest final : public EngineModule {
public:
    explicit QuitRequest(Engine& engine);
    ~QuitRequest() override;

    static QuitRequest& Of(Engine& engine) { return engine.Module<QuitRequest>(); }

    // The game's answer to a request. It may be called again when the player asks again
    // before the run has ended (a save that failed is tried once more). Its owner clears
    // it when it goes.
    //
    // The game's side, in short: at creation SetHandler(save-and-quit); when the save has
    // been read at start-up (or there was none) SetSaveLoaded(true); in the handler, save
    // (with the cabinet's prizes when inside a machine) and call Engine::Quit on success.
    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void ClearHandler() { handler_ = nullptr; }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    // The game says its save has been read (or that there was none to read). Until then a
    // request quits without running the handler.
    void SetSaveLoaded(bool loaded) { saveLoaded_ = loaded; }
    bool saveLoaded() const { return saveLoaded_; }

    // A request from the window or a signal; `why` goes to the log.
    void Request(std::string_view why);
    int requestCount() const { return requests_; }

    // SIGTERM and SIGINT only set a flag (async-signal-safe); every engine's frame reads
    // it in its input stage and turns it into a Request. The application installs them.
    static void InstallSignalHandlers();
    static void RestoreSignalHandlers();
    // Reads the flag now (the input stage does this each frame).
    void PollSignals();

private:
    Engine* engine_;
    int system_ = 0;
    std::function<void()> handler_;
    bool saveLoaded_ = false;
    int requests_ = 0;
};

}  // namespace Nabtopia::Platform
