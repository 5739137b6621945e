/*
 * Shares by putting text on the clipboard and writing pictures to a folder. The work happens
 * inside the call; its outcome is then copied into a callback that Services::Deliver runs later.
 * Folder and time stamp come from replaceable functions that are asked anew for each picture.
 */
#include "platform/services/Share.h"

#include <filesystem>

#include "platform/FileIo.h"
#include "platform/Log.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Services.h"
#include "platform/services/SystemInfo.h"
#include "platform/services/UrlOpener.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;

namespace {

// A new name for each picture, so a second one in the same second never replaces the first.
bool WriteUniquePicture(const fs::path& folder, const std::string& base, const std::vector<uint8_t>& bytes,
                        std::string& pathOut, std::string& error) {
    // Tries "base.png", then "base-2.png" up to "base-999.png". Only an existing name moves on to
    // the next number; any other failure ends the search, as a new name would not help.
    for (int n = 1; n < 1000; ++n) {
        fs::path p = folder / (n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png");
        switch (WriteNewFile(p.string(), bytes, &error)) {
            case NewFileResult::Exists: continue;
            case NewFileResult::Failed: return false;
            case NewFileResult::Written: pathOut = p.string(); return true;
        }
    }
    error = "too many pictures named " + base;
    return false;
}

}  // namespace

std::string ShareText(const std::string& subject, const std::string& text) {
    // A text that already contains the subject stays as it is, and an empty text gives the subject
    // alone, without a leading line break.
    if (subject.empty() || text.find(subject) != std::string::npos) return text;
    return text.empty() ? subject : text + "\n" + subject;
}

// The fallback is moved into the lambda, which outlives the constructor's parameter.
DesktopShare::DesktopShare(Services& services, std::string fallbackFolder)
    : picturesFolder([fallback = std::move(fallbackFolder)] { return PicturesFolder(fallback); }),
      stamp([] { return LocalTimeText("%Y%m%d-%H%M%S"); }),
      services_(services) {}

// For a text the clipboard is the only target, so its result is the result of the whole share.
void DesktopShare::PostText(const std::string& subject, const std::string& text, Done done) {
    ShareOutcome out;
    out.copiedToClipboard = services_.clipboard().SetText(ShareText(subject, text));
    out.ok = out.copiedToClipboard;
    if (!out.ok) out.error = "the clipboard is not available";
    services_.Deliver([done = std::move(done), out] {
        if (done) done(out);
    });
}

void DesktopShare::SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                                Done done) {
    ShareOutcome out;
    std::string folder = picturesFolder();
    if (png.empty()) {
        out.error = "there is no picture to share";
    } else if (folder.empty()) {
        out.error = "no folder for pictures can be written";
    } else if (WriteUniquePicture(folder, "Nabtopia-" + stamp(), png, out.picturePath, out.error)) {
        // The written file alone decides `ok`. A clipboard failure shows only in
        // copiedToClipboard, so the caller can still tell where the picture is.
        out.ok = true;
        out.copiedToClipboard = services_.clipboard().SetText(ShareText(subject, text));
        Log::Info("picture shared to ", out.picturePath);
    }
    if (!out.ok) Log::Warning("sharing a picture failed: ", out.error);
    services_.Deliver([done = std::move(done), out] {
        if (done) done(out);
    });
}

void DesktopShare::OpenFolder(const std::string& folder, std::function<void(bool)> done) {
    std::error_code ec;
    // With `ec` passed, a path that cannot be examined counts as no directory instead of throwing.
    // This branch answers `done` itself; otherwise `done` is handed on to LaunchWithOpeners.
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        services_.Deliver([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // A folder the game wrote itself, not an outside address: open it directly.
    LaunchWithOpeners(services_, DesktopOpeners(), fs::absolute(folder, ec).string(), std::move(done));
}

}  // namespace Nabtopia::Platform
