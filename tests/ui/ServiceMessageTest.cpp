// The player's messages after sharing and after an address that would not open, from
// their template, over scripted share, opener and clipboard back ends.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"
#include "support/HeadlessScene.h"
#include "ui/ServiceButton.h"
#include "ui/ServiceMessage.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using ServiceTexts::Key;

// Checks the message shown after sharing or after a failed address, with the real game manager
// calling scripted back ends. This one answers every share at once with the outcome a test has put
// in it, and records the folders it is asked to open. Since done runs inside the call, the message
// is already open when ShareScreenshot returns and no frame has to be run. A test must therefore
// set the outcome before it shares.
struct ScriptedShare final : ShareService {
    ShareOutcome outcome;
    std::vector<std::string> openedFolders;
    void PostText(const std::string&, const std::string&, Done done) override { done(outcome); }
    void SharePicture(const std::string&, const std::string&, const std::vector<uint8_t>&, Done done) override {
        done(outcome);
    }
    void OpenFolder(const std::string& folder, std::function<void(bool)> done) override {
        openedFolders.push_back(folder);
        done(true);
    }
};

// Reports failure within the call, which sends the game down its fallback path: show the address
// and copy it.
struct FailingOpener final : UrlOpener {
    void Open(const std::string&, std::function<void(bool)> done) override { done(false); }
};

// Holds the last text set, so a test can read what the game copied without touching the desktop's
// clipboard.
struct MemoryClipboard final : Clipboard {
    std::string text;
    bool SetText(const std::string& t) override {
        text = t;
        return true;
    }
    std::string Text() const override { return text; }
};

class ServiceMessageTest : public ::testing::Test {
protected:
    ServiceMessageTest() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        Testing::RegisterAllTypes();
        gm = Testing::CreateGameManager([](GameManager& g) {
            g.storePageAddress = "https://store.example/nabtopia";
            g.supportMailAddress = "help@example.org";
        });
        gm->user.language = 1;
        auto s = std::make_unique<ScriptedShare>();
        // The raw pointers to the share and the clipboard are kept before each move; Services owns
        // the objects afterwards, so they are valid only while it holds them.
        share = s.get();
        Services::Of(engine).InstallShare(std::move(s));
        Services::Of(engine).InstallUrlOpener(std::make_unique<FailingOpener>());
        auto c = std::make_unique<MemoryClipboard>();
        clipboard = c.get();
        Services::Of(engine).InstallClipboard(std::move(c));
    }
    // Language 1 here must match the user's language set in the constructor, or the expected texts
    // would be in another language than the message.
    std::string Text(Key k) { return std::string(ServiceTexts::Text(k, 1)); }

    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    ScriptedShare* share = nullptr;
    MemoryClipboard* clipboard = nullptr;
};

TEST_F(ServiceMessageTest, PictureSavedShowsWhereAndOpensItsFolder) {
    share->outcome = {true, true, "/home/player/Pictures/Nabtopia-20261230-120000.png", ""};
    gm->ShareScreenshot({1, 2, 3});
    ServiceMessage* m = ServiceMessage::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsOpen());
    // The path stands on the line below the heading, and an empty line parts it from the note
    // about the copied text.
    EXPECT_EQ(m->text(), Text(Key::PictureSavedTo) + "\n/home/player/Pictures/Nabtopia-20261230-120000.png\n\n" +
                             Text(Key::TextCopied));
    GameObject* button = m->gameObject().Find("Panel/OpenFolder");
    ASSERT_TRUE(button->activeSelf());
    ASSERT_TRUE(button->GetComponent<ServiceButton>()->Click());
    // The folder is the saved path with its last part cut off:
    // /home/player/Pictures/Nabtopia-20261230-120000.png gives /home/player/Pictures.
    EXPECT_EQ(share->openedFolders, std::vector<std::string>{"/home/player/Pictures"});
}

TEST_F(ServiceMessageTest, FailedWriteSaysSoWithoutAFolder) {
    share->outcome = {false, false, "", "No space left on device"};
    gm->ShareScreenshot({1, 2, 3});
    ServiceMessage* m = ServiceMessage::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), Text(Key::PictureNotSaved) + "\nNo space left on device");
    // With no saved path there is no folder to open, so the button must be hidden.
    EXPECT_FALSE(m->gameObject().Find("Panel/OpenFolder")->activeSelf());
}

TEST_F(ServiceMessageTest, AddressThatWouldNotOpenIsShownAndCopied) {
    gm->OpenStorePage();
    ServiceMessage* m = ServiceMessage::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), Text(Key::AddressNotOpened) + "\nhttps://store.example/nabtopia");
    // The clipboard gets the bare address, without the heading that the message puts above it.
    EXPECT_EQ(clipboard->text, "https://store.example/nabtopia");
    EXPECT_FALSE(m->gameObject().Find("Panel/OpenFolder")->activeSelf());
    ASSERT_TRUE(m->gameObject().Find("Panel/Close")->GetComponent<ServiceButton>()->Click());
    EXPECT_FALSE(m->IsOpen());
    gm->SendSupportMail();
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix. What follows "subject=" is left open.
    EXPECT_EQ(clipboard->text.rfind("mailto:help@example.org?subject=", 0), 0u) << clipboard->text;
}

}  // namespace
}  // namespace Nabtopia::Game
