// The game manager's calls into the outside services, with scripted back ends that record
// what reached them, and the configuration the real scene gives them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/AdMobManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "localization/LocalizeTextManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/app/PlatformTypes.h"
#include "platform/services/Ads.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

struct RecordingOpener final : UrlOpener {
    std::vector<std::string> opened;
    void Open(const std::string& address, std::function<void(bool)> done) override {
        opened.push_back(address);
        // The callback may be empty, and calling an empty std::function throws. Success is
        // reported at once, before Open returns.
        if (done) done(true);
    }
};

struct RecordingShare final : ShareService {
    // Both kinds of sharing add their subject and text here, so back() is the latest share of
    // either kind.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<size_t> pictures;
    void PostText(const std::string& subject, const std::string& text, Done) override { texts.emplace_back(subject, text); }
    void SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                      Done) override {
        texts.emplace_back(subject, text);
        // Only the size of the picture is kept, which is enough to see that the bytes arrived.
        pictures.push_back(png.size());
    }
    void OpenFolder(const std::string&, std::function<void(bool)>) override {}
};

struct ScriptedAds final : InterstitialAds {
    // Load only counts and does not change this; the test sets it by hand to decide when an ad is
    // ready.
    bool loaded = false;
    int loads = 0, shows = 0;
    // Show stores the callback instead of calling it, so the test chooses the moment the ad
    // closes.
    std::function<void()> closed;
    void Load(const std::string&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show(std::function<void()> c) override {
        ++shows;
        closed = std::move(c);
    }
};

class GameServicesTest : public ::testing::Test {
protected:
    GameServicesTest() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        RegisterPlatformTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
        GameObject* object = GameObject::Create("GameManager");
        // The object stays inactive while the ids and addresses are filled in, so it becomes
        // active with its configuration complete.
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        ads = object->AddComponent<AdMobManager>();
        // Uneven on purpose: two ids for machine 0, none for machine 1 and one for machine 2, so
        // an index that fits one machine is out of range for another.
        gm->achievementIds = {{{"m0a", "m0b"}}, {{}}, {{"m2a"}}};
        gm->leaderboardIds = {"score", "combo"};
        gm->storePageAddress = "https://store.example/nabtopia";
        gm->supportMailAddress = "help@example.org";
        object->SetActive(true);
        GameObject::Create("Texts")->AddComponent<LocalizeTextManager>();
        auto service = std::make_unique<LocalGameService>(Services::Of(engine), "", "");
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The same
        // holds for the three back ends below.
        games = service.get();
        Services::Of(engine).InstallGameService(std::move(service));
        auto o = std::make_unique<RecordingOpener>();
        opener = o.get();
        Services::Of(engine).InstallUrlOpener(std::move(o));
        auto s = std::make_unique<RecordingShare>();
        share = s.get();
        Services::Of(engine).InstallShare(std::move(s));
        auto a = std::make_unique<ScriptedAds>();
        interstitials = a.get();
        Services::Of(engine).InstallInterstitials(std::move(a));
    }
    ~GameServicesTest() override {
        Log::SetCapture(false);
        Log::SetQuiet(false);
    }

    Engine engine;
    GameManager* gm = nullptr;
    AdMobManager* ads = nullptr;
    // These four point to back ends handed over to the services, so the fixture must not delete
    // them.
    LocalGameService* games = nullptr;
    RecordingOpener* opener = nullptr;
    RecordingShare* share = nullptr;
    ScriptedAds* interstitials = nullptr;
};

TEST_F(GameServicesTest, AnAchievementUnlocksAtOneHundredForAPairInsideTheTables) {
    struct Case {
        int machine, achievement, value;
        const char* id;
        bool unlocked;
    };
    // Value 99 stays locked, one short of 100. The cases without an id miss the tables: machine 2
    // has only achievement 0, machine 3 does not exist, machine 1 has an empty list, and the
    // others use a negative index.
    const Case cases[] = {
        {0, 1, 100, "m0b", true}, {2, 0, 100, "m2a", true},  {0, 0, 99, "m0a", false},
        {2, 1, 100, "", false},   {3, 0, 100, "", false},    {-1, 0, 100, "", false},
        {0, -1, 100, "", false},  {1, 0, 100, "", false},
    };
    for (const Case& c : cases) gm->UnlockAchievement(c.machine, c.achievement, c.value);
    for (const Case& c : cases) {
        // Without an id there is nothing to look up; for these cases the test is that the call
        // above returns normally.
        if (!*c.id) continue;
        EXPECT_EQ(games->Achievements({c.id})[0].unlocked, c.unlocked) << c.id;
    }
}

TEST_F(GameServicesTest, ScoresGoToTheirBoardAndOtherBoardsAreIgnored) {
    gm->ReportScore(0, 120);
    gm->ReportScore(1, 6);
    // There are two boards, 0 and 1, so 2 and -1 have nowhere to go. A 999 sent to the score board
    // by mistake would show up in the checks below.
    gm->ReportScore(2, 999);
    gm->ReportScore(-1, 999);
    ASSERT_EQ(games->Leaderboard("score").size(), 1u);
    EXPECT_EQ(games->Leaderboard("score")[0].value, 120);
    EXPECT_EQ(games->Leaderboard("combo")[0].value, 6);
    EXPECT_TRUE(gm->SignIn());
}

TEST_F(GameServicesTest, EscapedTextsKeepSpacesAsPercentTwentyAndEncodeEverythingElse) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on UTF-8 bytes: the two Korean letters are three bytes each and give six
    // escapes. A real plus becomes %2B, so it cannot be taken for a space, and letters, digits and
    // - _ . ~ pass unchanged.
    const Case cases[] = {
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"line\nnext", "line%0Anext"},
        {"버그", "%EB%B2%84%EA%B7%B8"},
        {"a&b=c?d", "a%26b%3Dc%3Fd"},
        {"Az09-_.~", "Az09-_.~"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::EscapeUrl(c.text), c.escaped) << c.text;
}

TEST_F(GameServicesTest, TheSupportMailCarriesTheVersionAndSystemButNoPlus) {
    gm->SendSupportMail();
    ASSERT_EQ(opener->opened.size(), 1u);
    const std::string& mail = opener->opened[0];
    // rfind with position 0 can only match at the very start, so this checks the beginning of the
    // address. The escaped part is the Korean word from the cases above, followed by a space.
    EXPECT_EQ(mail.rfind("mailto:help@example.org?subject=%EB%B2%84%EA%B7%B8%20", 0), 0u) << mail;
    EXPECT_NE(mail.find("&body="), std::string::npos);
    // The body is escaped as well, so the expected text has to go through the same function before
    // it can be found.
    EXPECT_NE(mail.find(GameManager::EscapeUrl("Device Model : Nabtopia ")), std::string::npos);
    EXPECT_NE(mail.find(GameManager::EscapeUrl("Device OS : ")), std::string::npos);
    // Mail programs may show a plus in a mailto address as it is, so spaces have to travel as %20.
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_EQ(mail.find(' '), std::string::npos);
    EXPECT_TRUE(IsOpenableAddress(mail));

    gm->OpenStorePage();
    EXPECT_EQ(opener->opened.back(), "https://store.example/nabtopia");
}

TEST_F(GameServicesTest, TheStoreLinkTextFollowsTheDesktopLanguageKoreanOrEnglish) {
    const LocalizeTextManager& texts = *LocalizeTextManager::Instance();
    struct Case {
        const char* locale;
        int column;
    };
    const Case cases[] = {{"ko_KR.UTF-8", 0}, {"ja_JP.UTF-8", 1}, {"en_GB.UTF-8", 1}};
    // Copied into a string, because the setenv calls in the loop may invalidate the pointer from
    // getenv.
    std::string old = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.locale, 1);
        gm->ShareStoreLink();
        ASSERT_FALSE(share->texts.empty());
        EXPECT_EQ(share->texts.back().first, "https://store.example/nabtopia");
        // Column 0 is used for Korean and 1 for everything else. Japanese gets column 1 too,
        // although first play knows it as a language of its own.
        EXPECT_EQ(share->texts.back().second, texts.popupMessages(47, c.column)) << c.locale;
    }
    ::setenv("LC_ALL", old.c_str(), 1);
    // A screenshot goes out with a fixed text that does not depend on the language; the three
    // bytes stand for the picture.
    gm->ShareScreenshot({1, 2, 3});
    EXPECT_EQ(share->texts.back().second, "Roru Ve Voz");
    EXPECT_EQ(share->pictures, (std::vector<size_t>{3}));
}

TEST_F(GameServicesTest, InterstitialsAreRequestedAtStartShownWhenLoadedAndRequestedAgainAfterClosing) {
    // With noAds set not even a request goes out, so the load count stays at zero.
    gm->user.noAds = true;
    ads->InitInterstitial();
    EXPECT_EQ(interstitials->loads, 0);
    gm->user.noAds = false;
    ads->InitInterstitial();
    EXPECT_EQ(interstitials->loads, 1);
    ads->ShowInterstitial();  // still loading: asked again, nothing shown
    EXPECT_EQ(interstitials->loads, 2);
    EXPECT_EQ(interstitials->shows, 0);
    interstitials->loaded = true;
    ads->ShowInterstitial();
    ASSERT_EQ(interstitials->shows, 1);
    // Plays the part of the player closing the ad. The loads then add up to three: one at the
    // start, one from showing too early and one after closing.
    interstitials->closed();
    EXPECT_EQ(interstitials->loads, 3);
    // Can be read because the fixture turned log capture on in its constructor.
    EXPECT_NE(Log::Captured().find("HandleOnInterstitialAdClosed event received."), std::string::npos);
}

TEST(GameServicesSceneTest, TheSceneConfiguresEveryAchievementBothBoardsAndTheAdManager) {
    Log::SetQuiet(true);
    RegisterPlatformTypes(TypeRegistry::Global());
    RegisterGameTypes(TypeRegistry::Global());
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    engine.LoadScene("scenes/Main");
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // The outer list is indexed by machine, so it needs one entry for each machine in the scene.
    ASSERT_EQ(gm->achievementIds.size(), gm->machines.size());
    std::set<std::string> distinct;
    for (const auto& machine : gm->achievementIds) {
        EXPECT_EQ(machine.ids.size(), 18u);
        distinct.insert(machine.ids.begin(), machine.ids.end());
    }
    // Three machines with 18 ids each make 54. A set drops duplicates, so the full number proves
    // that no id is used twice, within a machine or between two.
    EXPECT_EQ(distinct.size(), 54u);
    EXPECT_EQ(gm->leaderboardIds.size(), 2u);
    EXPECT_TRUE(IsOpenableAddress(gm->storePageAddress));
    // The field holds the bare address, so the scheme is added before the check.
    EXPECT_TRUE(IsOpenableAddress("mailto:" + gm->supportMailAddress));
    // Stops the test when the reference is not set, before the next line goes through it.
    ASSERT_TRUE(gm->adManager);
    EXPECT_FALSE(gm->adManager->interstitialUnitId.empty());
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Game
