/*
 * Tells the player how a share, a folder or an address worked out, on one message panel that is
 * reused. The static functions compose the text and pass it to Show, which stores text and folder
 * and redraws the panel; the folder button works from the stored folder. A folder that does not
 * open leads back to ShowAddressNotOpened, which replaces the message with the path.
 */
#include "ui/ServiceMessage.h"

#include <filesystem>

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/ui/Text.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;
using ServiceTexts::Key;

namespace {
constexpr const char* kTemplate = "Prefabs/Ui/ServiceMessage";

int Language() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->user.language : 1;
}

std::string Line(Key key) { return std::string(ServiceTexts::Text(key, Language())); }
}  // namespace

ServiceMessage* ServiceMessage::Require() { return instance_ ? instance_ : MakeFromTemplate<ServiceMessage>(kTemplate); }

void ServiceMessage::ShowShareOutcome(const ShareOutcome& outcome, bool picture) {
    std::string text;
    std::string folder;
    if (picture && !outcome.ok) {
        text = Line(Key::PictureNotSaved);
        if (!outcome.error.empty()) text += "\n" + outcome.error;
    } else if (picture) {
        text = Line(Key::PictureSavedTo) + "\n" + outcome.picturePath;
        // The folder is cut from the path: "shots/a.png" gives "shots". A path without a folder
        // gives "", which hides the button.
        folder = std::filesystem::path(outcome.picturePath).parent_path().string();
    }
    if (outcome.copiedToClipboard) text += (text.empty() ? "" : "\n\n") + Line(Key::TextCopied);
    // A share without a picture that copied nothing has nothing to report, so no panel is made.
    if (text.empty()) return;
    if (ServiceMessage* m = Require()) m->Show(std::move(text), std::move(folder));
}

void ServiceMessage::ShowAddressNotOpened(const std::string& address) {
    // Copied first, so the address is on the clipboard even when the panel cannot be made.
    Services::Current().clipboard().SetText(address);
    if (ServiceMessage* m = Require()) m->Show(Line(Key::AddressNotOpened) + "\n" + address, "");
}

void ServiceMessage::Awake() { instance_ = this; }

void ServiceMessage::OnDestroy() {
    // Another copy being destroyed must not unregister the current one.
    if (instance_ == this) instance_ = nullptr;
}

Text* ServiceMessage::TextAt(std::string_view path) const {
    GameObject* o = gameObject().Find(path);
    return o ? o->GetComponent<Text>() : nullptr;
}

void ServiceMessage::Show(std::string text, std::string folder) {
    text_ = std::move(text);
    folder_ = std::move(folder);
    gameObject().SetActive(true);
    UiManager::RouteBackKeyTo(*this, [this] { return IsOpen(); }, [this] { OnButton("close", -1); });
    if (Text* t = TextAt("Panel/Text")) t->SetText(text_);
    if (GameObject* b = gameObject().Find("Panel/OpenFolder")) b->SetActive(!folder_.empty());
    if (Text* t = TextAt("Panel/OpenFolder/Text_Label")) t->SetText(Line(Key::OpenFolder));
    if (Text* t = TextAt("Panel/Close/Text_Label")) t->SetText(Line(Key::Close));
}

void ServiceMessage::Close() { gameObject().SetActive(false); }

bool ServiceMessage::IsOpen() const { return gameObject().activeSelf(); }

void ServiceMessage::OnButton(std::string_view action, int) {
    if (action == "close") {
        Close();
    } else if (action == "openFolder" && !folder_.empty()) {
        // The folder is captured by value because another Show may replace folder_ before the
        // answer comes; the static function called there needs no live panel.
        Services::Current().share().OpenFolder(folder_, [folder = folder_](bool opened) {
            if (!opened) ShowAddressNotOpened(folder);
        });
    }
}

}  // namespace Nabtopia::Game
