/*
 * Routes text through SDL once its video subsystem is initialised, and through memory_ otherwise.
 */
#include "platform/services/Clipboard.h"

#include <SDL.h>

#include "platform/Log.h"

namespace Nabtopia::Platform {

bool DesktopClipboard::SetText(const std::string& text) {
    memory_ = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("cannot set the clipboard: ", SDL_GetError());
        return false;
    }
    return true;
}

std::string DesktopClipboard::Text() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return memory_;
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated the text, so it is freed with SDL_free after out has its own copy.
    SDL_free(t);
    return out;
}

}  // namespace Nabtopia::Platform
