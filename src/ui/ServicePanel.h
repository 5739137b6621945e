#pragma once
// A screen of the desktop's service stand-ins (saved games, achievements, messages): its
// buttons report their action and row to the panel above them.

#include <string_view>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace Nabtopia::Game {

class ServicePanel : public Platform::Component {
public:
    virtual void OnButton(std::string_view action, int index) = 0;

protected:
    // The screen made from its template as a hidden scene root; null (and logged) when
    // the template is missing.
    template <class T>
    static T* MakeFromTemplate(const char* path) {
        Platform::Engine* engine = Platform::Engine::Current();
        const Platform::GameObject* tpl = engine ? engine->resources().LoadTemplate(path) : nullptr;
        if (!tpl) {
            Platform::Log::Error("the screen template \"", path, "\" is missing");
            return nullptr;
        }
        Platform::GameObject* screen = Platform::Instantiate(*tpl);
        screen->SetActive(false);
        return screen->GetComponent<T>();
    }
};

}  // namespace Nabtopia::Game
