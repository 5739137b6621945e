#pragma once
// A short message of the desktop's service stand-ins: where a shared picture went (with a
// button that opens its folder), that a text is on the clipboard, that an address could
// not be opened (the address shown, and put on the clipboard). Made from
// "Prefabs/Ui/ServiceMessage" on first use.

#include <string>
#include <string_view>

#include "ui/ServicePanel.h"

namespace Nabtopia::Platform {
struct ShareOutcome;
class Text;
}  // namespace Nabtopia::Platform

namespace Nabtopia::Game {

class ServiceMessage : public ServicePanel {
    NAB_COMPONENT(ServiceMessage)
public:
    static ServiceMessage* Instance() { return instance_; }
    static ServiceMessage* Require();
    static void Describe(Platform::Fields<ServiceMessage>& f) {}

    // The outcome of a share in the player's language.
    static void ShowShareOutcome(const Platform::ShareOutcome& outcome, bool picture);
    // The address goes to the clipboard so the player can open it by hand.
    static void ShowAddressNotOpened(const std::string& address);

    void Awake() override;
    void OnDestroy() override;
    // `folder` "" shows no folder button.
    void Show(std::string text, std::string folder);
    void Close();
    bool IsOpen() const;
    void OnButton(std::string_view action, int index) override;

    const std::string& text() const { return text_; }
    const std::string& folder() const { return folder_; }

private:
    Platform::Text* TextAt(std::string_view path) const;

    std::string text_;
    std::string folder_;
    static inline ServiceMessage* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
