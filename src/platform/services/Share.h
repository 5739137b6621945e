#pragma once
// Sharing. The desktop has no share sheet: a text goes to the clipboard, a picture is
// written to the user's pictures folder under a new name and its text to the clipboard;
// the outcome says where, so the game can tell the player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nabtopia::Platform {

class Services;

struct ShareOutcome {
    bool ok = false;
    bool copiedToClipboard = false;
    std::string picturePath;   // where the picture was written
    std::string error;         // why it failed, for the log and the player's message
};

class ShareService {
public:
    virtual ~ShareService() = default;
    using Done = std::function<void(const ShareOutcome&)>;
    // `subject` is a link that travels with the text (the store page).
    virtual void PostText(const std::string& subject, const std::string& text, Done done) = 0;
    virtual void SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                              Done done) = 0;
    // Shows a folder that a picture went to in the desktop's file viewer.
    virtual void OpenFolder(const std::string& folder, std::function<void(bool opened)> done) = 0;
};

class DesktopShare final : public ShareService {
public:
    // `fallbackFolder` (the data folder) takes pictures when the user has no pictures folder.
    DesktopShare(Services& services, std::string fallbackFolder);

    void PostText(const std::string& subject, const std::string& text, Done done) override;
    void SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                      Done done) override;
    void OpenFolder(const std::string& folder, std::function<void(bool opened)> done) override;

    // Replaceable for tests.
    std::function<std::string()> picturesFolder;
    std::function<std::string()> stamp;   // "20261230-120000"

private:
    Services& services_;
};

// The clipboard text of a share: the text, then the link on its own line unless the text
// already carries it.
std::string ShareText(const std::string& subject, const std::string& text);

}  // namespace Nabtopia::Platform
