#include "platform/QuitRequest.h"

#include <csignal>

#include "platform/Log.h"

namespace Nabtopia::Platform {

namespace {

// The last signal received, 0 when none is waiting. Written only by the signal handler
// and cleared by the frame that reads it.
volatile std::sig_atomic_t g_signal = 0;

struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};
bool g_installed = false;

extern "C" void OnQuitSignal(int signal) { g_signal = signal; }

}  // namespace

QuitRequest::QuitRequest(Engine& engine) : engine_(&engine) {
    // Before everything else in the frame, so a request is answered in the frame it is seen.
    system_ = engine.AddSystem(LoopStage::Input, [this] { PollSignals(); }, -200);
}

QuitRequest::~QuitRequest() { engine_->RemoveSystem(system_); }

void QuitRequest::Request(std::string_view why) {
    ++requests_;
    if (!handler_ || !saveLoaded_) {
        Log::Info("quit requested (", why, ")", saveLoaded_ ? "" : " before the save was loaded: nothing is written");
        engine_->Quit();
        return;
    }
    Log::Info("quit requested (", why, ")");
    // Copy: the handler may replace itself.
    auto handler = handler_;
    handler();
}

void QuitRequest::PollSignals() {
    const int signal = g_signal;
    if (signal == 0) return;
    g_signal = 0;
    Request(signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "signal");
}

void QuitRequest::InstallSignalHandlers() {
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and sleeps carry on; the frame loop reads the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
    g_installed = true;
}

void QuitRequest::RestoreSignalHandlers() {
    if (!g_installed) return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_installed = false;
    g_signal = 0;
}

}  // namespace Nabtopia::Platform
