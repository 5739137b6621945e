#include "ui/NoticeCard.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr const char* kTemplate = "Prefabs/Ui/NoticeCard";
constexpr const char* kParent = "UiCamera/Canvas/Canvas_SubPopup";
}  // namespace

void NoticeCard::Describe(Fields<NoticeCard>& f) {
    f.Field("message", &NoticeCard::message).Field("closeButton", &NoticeCard::closeButton);
}

void NoticeCard::Awake() { gameObject().SetActive(false); }

NoticeCard* NoticeCard::Show(const std::string& text) {
    Engine* engine = Engine::Current();
    GameObject* parent = engine ? engine->Find(kParent) : nullptr;
    if (!parent) return nullptr;
    NoticeCard* card = nullptr;
    if (GameObject* made = parent->Find("NoticeCard")) card = made->GetComponent<NoticeCard>();
    if (!card) {
        const GameObject* source = Resources::Load(kTemplate);
        if (!source) {
            Log::Error("the notice card \"", kTemplate, "\" cannot be made");
            return nullptr;
        }
        GameObject* made = Instantiate(*source, parent);
        made->SetName("NoticeCard");
        card = made->GetComponent<NoticeCard>();
        if (!card) return nullptr;
    }
    UiManager* ui = UiManager::Instance();
    if (card->message) {
        card->message->SetText(text);
        GameManager* gm = GameManager::Instance();
        const int language = gm ? gm->user.language : 1;
        const int slot = UiManager::FontSlot(language);
        if (ui && slot >= 0 && slot < static_cast<int>(ui->fonts.size())) card->message->font = ui->fonts[static_cast<size_t>(slot)];
    }
    card->gameObject().SetActive(true);
    card->transform().SetAsLastSibling();
    return card;
}

void NoticeCard::Close() { gameObject().SetActive(false); }

void NoticeCard::OnPointerClick(PointerEventData& data) {
    for (const GameObject* o = data.rawPointerPress.get(); o; o = o->parent())
        if (o == closeButton.get()) {
            Close();
            return;
        }
}

}  // namespace Nabtopia::Game
