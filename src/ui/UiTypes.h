#pragma once
// The interface shell's plain records: each bundles one element's component with its
// rectangle, as the shell and the screens built on it keep them.

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {

class NabTopiaButton;

struct UiCanvasG {
    Platform::Ref<Platform::RectTransform> rectT;
    Platform::Ref<Platform::CanvasGroup> canvasG;
};

struct UiCanvasR {
    Platform::Ref<Platform::RectTransform> rectT;
    Platform::Ref<Platform::CanvasRenderer> canvasR;
};

struct UiImage {
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::RectTransform> rectT;
};

struct UiText {
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::RectTransform> rectT;
};

struct UiNabTopiaButton {
    Platform::Ref<Platform::RectTransform> rectT;
    Platform::Ref<NabTopiaButton> button;
    Platform::Ref<Platform::Text> label;
    Platform::Ref<Platform::Image> icon;
};

struct UiButton {
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::RectTransform> rectT;
};

struct UiObject {
    Platform::Ref<Platform::GameObject> go;
    Platform::Ref<Platform::RectTransform> rectT;
};

// The combo panel of the HUD.
struct ComboWidgets {
    Platform::Ref<Platform::GameObject> root;
    Platform::Ref<Platform::CanvasGroup> comboGroup;
    Platform::Ref<Platform::CanvasGroup> resultGroup;
    Platform::Ref<Platform::RectTransform> comboRect;
    Platform::Ref<Platform::GameObject> badge;
    Platform::Ref<Platform::RectTransform> badgeRect;
    UiText countText;
    UiText resultText;
};

// Makes the interface shell's components known to data files.
void RegisterUiShellTypes(Platform::TypeRegistry& registry);

}  // namespace Nabtopia::Game
