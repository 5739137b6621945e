// The game manager's thin operations over the outside services: the game service's
// profile, achievements and boards, sharing, support mail and the store page.

#include <cstdio>

#include "core/GameManager.h"
#include "core/ShareIntent.h"
#include "core/SystemLanguage.h"
#include "localization/LocalizeTextManager.h"
#include "platform/Log.h"
#include "platform/services/GameService.h"
#include "platform/services/Services.h"
#include "platform/services/SystemInfo.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"
#include "ui/ServiceMessage.h"

#ifndef NAB_GAME_VERSION
#define NAB_GAME_VERSION "0"
#endif

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr const char* kPhotoShareText = "Roru Ve Voz";
constexpr const char* kSupportSubject = "버그 리포트 / 기타 문의사항";

}  // namespace

void MachineAchievements::Describe(Fields<MachineAchievements>& f) { f.Field("ids", &MachineAchievements::ids); }

bool GameManager::SignIn() {
    GameService& service = Services::Current().gameService();
    // The answer comes later and is not waited for; only a profile signed in already counts.
    service.SignIn([](bool ok) {
        if (!ok) Log::Warning("game service sign-in failed");
    });
    return service.IsSignedIn();
}

void GameManager::UnlockAchievement(int machine, int achievement, int value) {
    if (value <= 99) return;
    if (machine < 0 || machine >= static_cast<int>(achievementIds.size())) return;
    const auto& ids = achievementIds[static_cast<size_t>(machine)].ids;
    if (achievement < 0 || achievement >= static_cast<int>(ids.size())) return;
    Services::Current().gameService().ReportAchievementProgress(ids[static_cast<size_t>(achievement)], 100.0);
}

void GameManager::ReportScore(int board, int value) {
    if (board != 0 && board != 1) return;
    if (board >= static_cast<int>(leaderboardIds.size())) return;
    Services::Current().gameService().ReportScore(leaderboardIds[static_cast<size_t>(board)], value);
}

void GameManager::ShareStoreLink() {
    // The store text goes out in Korean or English by the desktop's language, not the game's.
    int language = DesktopLanguage() == SystemLanguage::Korean ? 0 : 1;
    std::string text;
    if (LocalizeTextManager* texts = LocalizeTextManager::Instance()) text = texts->popupMessages(47, language);
    ShareIntent().PostText(storePageAddress, text, [](const ShareOutcome& o) { ServiceMessage::ShowShareOutcome(o, false); });
}

void GameManager::ShareScreenshot(const std::vector<uint8_t>& png) {
    ShareIntent().SharePicture(storePageAddress, kPhotoShareText, png,
                               [](const ShareOutcome& o) { ServiceMessage::ShowShareOutcome(o, true); });
}

std::string GameManager::EscapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            // A form writes a space as "+", which mail clients would show as a plus.
            out += "%20";
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void GameManager::SendSupportMail() {
    // What a support answer needs, and nothing that identifies the player or the computer.
    std::string body = std::string("이 곳에 내용을 작성해주세요.\n\n\n\n________Device Model : ") +
                       "Nabtopia " NAB_GAME_VERSION " (Linux desktop)" + "\n\nDevice OS : " + OperatingSystemName() +
                       "\n\n________";
    std::string address =
        "mailto:" + supportMailAddress + "?subject=" + EscapeUrl(kSupportSubject) + "&body=" + EscapeUrl(body);
    Services::Current().urlOpener().Open(address, [address](bool opened) {
        if (opened) return;
        Log::Warning("the mail program could not be opened for ", address);
        ServiceMessage::ShowAddressNotOpened(address);
    });
}

void GameManager::OpenStorePage() {
    Services::Current().urlOpener().Open(storePageAddress, [address = storePageAddress](bool opened) {
        if (opened) return;
        Log::Warning("the store page could not be opened: ", address);
        ServiceMessage::ShowAddressNotOpened(address);
    });
}

}  // namespace Nabtopia::Game
