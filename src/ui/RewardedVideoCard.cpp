/*
 * Plays the part of a rewarded video with a countdown card. Register hooks the card into the
 * countdown service, whose requests arrive in Present; from there a routine counts down and End
 * reports the result through the stored callback. That callback, finish_, is also the state of the
 * card: while it is set the card is showing, and End empties it, so a request is answered once.
 */
#include "ui/RewardedVideoCard.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "localization/RewardedVideoTexts.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/Services.h"
#include "ui/NoticeCard.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr const char* kTemplate = "Prefabs/Ui/RewardedVideoCard";

int PlayerLanguage() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->user.language : 1;
}

bool IsWithin(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void RewardedVideoCard::Describe(Fields<RewardedVideoCard>& f) {
    f.Field("title", &RewardedVideoCard::title)
        .Field("message", &RewardedVideoCard::message)
        .Field("countdown", &RewardedVideoCard::countdown)
        .Field("closeButton", &RewardedVideoCard::closeButton);
}

void RewardedVideoCard::Awake() { gameObject().SetActive(false); }

RewardedVideoCard* RewardedVideoCard::Ensure() {
    GameObject* made = NoticeCard::FindOrMakeCard("RewardedVideoCard", kTemplate);
    return made ? made->GetComponent<RewardedVideoCard>() : nullptr;
}

void RewardedVideoCard::Register() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    auto* video = dynamic_cast<CountdownRewardedVideo*>(&Services::Of(*engine).rewardedVideo());
    if (!video) return;
    // The card is looked up at each request instead of being captured, so registering does not
    // need the interface to exist yet.
    video->SetPresenter([](float seconds, std::function<void(VideoResult)> finish) {
        if (RewardedVideoCard* card = Ensure()) {
            card->Present(seconds, std::move(finish));
            return;
        }
        // Without a card there is no video to watch.
        finish(VideoResult::Failed);
    });
}

void RewardedVideoCard::Present(float seconds, std::function<void(VideoResult)> finish) {
    if (IsShowing()) {
        // One video at a time; the second asker gets nothing.
        finish(VideoResult::Failed);
        return;
    }
    // From here IsShowing() is true, which turns away further requests until End takes the
    // callback out again.
    finish_ = std::move(finish);
    const int language = PlayerLanguage();
    UiManager* ui = UiManager::Instance();
    if (ui) {
        ui->inputEnabled = false;
        ui->backKeyBlocked = true;
    }
    auto setLabel = [&](Text* text, int row) {
        if (!text) return;
        text->SetText(std::string(RewardedVideoTexts::Get(row, language)));
        if (ui && !ui->fonts.empty()) {
            const int slot = UiManager::FontSlot(language);
            if (slot >= 0 && slot < static_cast<int>(ui->fonts.size())) text->font = ui->fonts[static_cast<size_t>(slot)];
        }
    };
    setLabel(title.get(), 0);
    setLabel(message.get(), 1);
    // This gives the countdown its font; the raw text with its "{0}" is overwritten by ShowSeconds
    // further down.
    setLabel(countdown.get(), 2);
    gameObject().SetActive(true);
    gameObject().transform().SetAsLastSibling();
    // The back key skips, as the close button does.
    UiManager::RouteBackKeyTo(*this, [this] { return IsShowing(); }, [this] { End(VideoResult::Skipped); });
    // A negative, zero, infinite or NaN wait becomes 0: the routine then skips its loop and ends
    // with Finished.
    const float wait = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    ShowSeconds(static_cast<int>(std::ceil(wait)));
    countdown_ = Routines::Start(CountdownRoutine(wait), Phase::Frame, *this, "video card");
}

void RewardedVideoCard::ShowSeconds(int seconds) {
    if (!countdown) return;
    std::string text(RewardedVideoTexts::Get(2, PlayerLanguage()));
    // A translation without "{0}" is shown as it stands, without the number.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    countdown->SetText(text);
}

Routine RewardedVideoCard::CountdownRoutine(float seconds) {
    float left = seconds;
    while (left > 0) {
        // The last step may be shorter than a second. For 2.5 s the steps are 1, 1 and 0.5, and
        // the card reads 3 at first, then 2, 1 and 0.
        const float step = std::min(1.0f, left);
        co_await WaitForSeconds(step);
        left -= step;
        ShowSeconds(static_cast<int>(std::ceil(left)));
    }
    End(VideoResult::Finished);
}

void RewardedVideoCard::OnPointerClick(PointerEventData& data) {
    if (!IsShowing() || !closeButton) return;
    if (IsWithin(data.rawPointerPress.get(), closeButton.get())) End(VideoResult::Skipped);
}

void RewardedVideoCard::End(VideoResult result) {
    // The countdown, the close button and the back key all end here; whichever comes first wins
    // and the later ones find no callback.
    if (!finish_) return;
    if (countdown_.IsRunning()) countdown_.Kill();
    // Input stays off: the result's handler gives it back with what it shows next.
    auto finish = std::move(finish_);
    // A moved-from std::function has no specified content, so it is emptied explicitly. This
    // happens before the call, so the handler sees the card as free and may present again.
    finish_ = nullptr;
    gameObject().SetActive(false);
    finish(result);
}

}  // namespace Nabtopia::Game
