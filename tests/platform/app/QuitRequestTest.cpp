// Closing the window, SIGTERM and SIGINT: one request, answered by the game's handler
// only once its save has loaded; before that the run ends at once and writes nothing.

#include "platform/QuitRequest.h"

#include <gtest/gtest.h>

#include <csignal>

#include "AppTestUtil.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Input.h"

namespace Nabtopia::Platform {
namespace {

TEST(QuitRequest, HandlerRunsOnlyOnceTheSaveHasLoaded) {
    struct Case {
        const char* label;
        bool handler;
        bool saveLoaded;
        bool quitsAtOnce;
    };
    const Case cases[] = {
        {"no handler yet", false, false, true},
        {"no handler, save loaded", false, true, true},
        {"handler during start-up", true, false, true},
        {"handler after the load", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        QuitRequest& quit = QuitRequest::Of(engine);
        int answered = 0;
        if (c.handler) quit.SetHandler([&] { ++answered; });
        quit.SetSaveLoaded(c.saveLoaded);
        // The window's close goes the same way as a signal.
        engine.Module<InputSystem>().OnQuitRequested();
        EXPECT_EQ(engine.quitRequested(), c.quitsAtOnce);
        EXPECT_EQ(answered, c.quitsAtOnce ? 0 : 1);
    }
}

TEST(QuitRequest, AHandlerThatStaysIsAskedAgainAndEndsTheRunWhenItQuits) {
    Engine engine;
    QuitRequest& quit = QuitRequest::Of(engine);
    bool saveWorks = false;
    int answered = 0;
    // The game's save-and-quit: stays when the save failed, so the progress is not lost.
    quit.SetHandler([&] {
        ++answered;
        if (saveWorks) engine.Quit();
    });
    quit.SetSaveLoaded(true);
    quit.Request("test");
    EXPECT_FALSE(engine.quitRequested());
    saveWorks = true;
    quit.Request("test");
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(QuitRequest, SignalsBecomeARequestInTheNextFrame) {
    Log::SetCapture(true);
    QuitRequest::InstallSignalHandlers();
    {
        Engine engine;
        QuitRequest::Of(engine);
        std::raise(SIGTERM);  // the process lives: the handler only sets a flag
        EXPECT_FALSE(engine.quitRequested());
        engine.RunFrame(0.01);
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_NE(Log::Captured().find("quit requested (SIGTERM) before the save was loaded"), std::string::npos);
    }
    {
        Engine engine;
        QuitRequest& quit = QuitRequest::Of(engine);
        int answered = 0;
        quit.SetHandler([&] { ++answered; });
        quit.SetSaveLoaded(true);
        std::raise(SIGINT);
        engine.RunFrame(0.01);
        engine.RunFrame(0.01);  // read once, not again
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(engine.quitRequested());
    }
    QuitRequest::RestoreSignalHandlers();
    Log::SetCapture(false);
}

// Sends SIGTERM to its own process in its third frame, as `kill` from outside would.
class SelfTerminator : public Component {
    NAB_COMPONENT(SelfTerminator)
public:
    static void Describe(Fields<SelfTerminator>&) {}
    void Update() override {
        if (++frames == 3) std::raise(SIGTERM);
    }
    int frames = 0;
};

TEST(QuitRequest, TheApplicationEndsCleanlyOnSigterm) {
    Testing::AppFolder folder("nab_quit_app_test");
    folder.SetScene(R"({"objects": [{"name": "A", "components": [{"type": "SelfTerminator"}]}]})");
    auto registration = [](TypeRegistry& r) {
        if (!r.Find("SelfTerminator")) r.Register<SelfTerminator>();
    };
    EXPECT_EQ(RunApplication(folder.Options(100000), registration), 0);
    const std::string log = folder.Log();
    EXPECT_NE(log.find("quit requested (SIGTERM) before the save was loaded: nothing is written"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 4 frames"), std::string::npos) << log;
    // The default action is back once the run is over.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Minimises the window in its third frame, then is sent SIGTERM while the game is away.
class Minimiser : public Component {
    NAB_COMPONENT(Minimiser)
public:
    static void Describe(Fields<Minimiser>&) {}
    void Update() override {
        ++updates;
        if (updates == 3) {
            gameObject().engine()->Module<InputSystem>().OnMinimized(true);
            std::raise(SIGTERM);
        }
    }
    static inline int updates = 0;
};

TEST(QuitRequest, APausedWindowedGameRunsNoFramesAndStillQuitsOnASignal) {
    Testing::AppFolder folder("nab_quit_paused_test");
    folder.SetScene(R"({"objects": [{"name": "A", "components": [{"type": "Minimiser"}]}]})");
    auto registration = [](TypeRegistry& r) {
        if (!r.Find("Minimiser")) r.Register<Minimiser>();
    };
    AppOptions options = folder.Options(100000);
    options.headless = false;
    Minimiser::updates = 0;
    const int code = RunApplication(options, registration);
    if (code == 1 && folder.Log().find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no display";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Minimiser::updates, 3) << "frames ran while the game was away";
    EXPECT_NE(folder.Log().find("quit requested (SIGTERM)"), std::string::npos) << folder.Log();
}

}  // namespace
}  // namespace Nabtopia::Platform
