/*
 * Keeps a single reusable notice card under the sub-popup canvas. Show finds or creates the card,
 * sets its text and language font, raises it above its siblings and hands it the back key. Closing
 * only deactivates the object, so the next Show finds it again. FindOrMakeCard also serves other
 * modal cards, each under its own name.
 */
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

GameObject* NoticeCard::FindOrMakeCard(const char* name, const char* templatePath) {
    Engine* engine = Engine::Current();
    GameObject* parent = engine ? engine->Find(kParent) : nullptr;
    if (!parent) return nullptr;
    if (GameObject* made = parent->Find(name)) return made;
    const GameObject* source = Resources::Load(templatePath);
    if (!source) {
        Log::Error("the card \"", templatePath, "\" cannot be made");
        return nullptr;
    }
    GameObject* made = Instantiate(*source, parent);
    // The name is the key for reuse: without it the Find above would miss this object next time
    // and a second card would be made.
    made->SetName(name);
    return made;
}

NoticeCard* NoticeCard::Show(const std::string& text) {
    GameObject* made = FindOrMakeCard("NoticeCard", kTemplate);
    NoticeCard* card = made ? made->GetComponent<NoticeCard>() : nullptr;
    if (!card) return nullptr;
    UiManager* ui = UiManager::Instance();
    if (card->message) {
        card->message->SetText(text);
        GameManager* gm = GameManager::Instance();
        const int language = gm ? gm->user.language : 1;
        const int slot = UiManager::FontSlot(language);
        // An unknown font slot leaves the template's font in place.
        if (ui && slot >= 0 && slot < static_cast<int>(ui->fonts.size())) card->message->font = ui->fonts[static_cast<size_t>(slot)];
    }
    card->gameObject().SetActive(true);
    card->transform().SetAsLastSibling();
    UiManager::RouteBackKeyTo(*card, [card] { return card->IsOpen(); }, [card] { card->Close(); });
    return card;
}

void NoticeCard::Close() { gameObject().SetActive(false); }

void NoticeCard::OnPointerClick(PointerEventData& data) {
    // The press may land on a child of the button, such as its label, so the walk climbs the
    // parents until it meets the button itself.
    for (const GameObject* o = data.rawPointerPress.get(); o; o = o->parent())
        if (o == closeButton.get()) {
            Close();
            return;
        }
}

}  // namespace Nabtopia::Game
