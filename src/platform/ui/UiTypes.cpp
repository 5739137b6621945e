/*
 * Adds the canvas, masking, image, text and scrolling components to the registry it is given. A
 * new component of this toolkit gets its own line here, so that data files can name it.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Platform {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<CanvasRenderer>();
    registry.Register<RectMask2D>();
    registry.Register<Mask>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    registry.Register<Text>();
    registry.Register<ScrollRect>();
}

}  // namespace Nabtopia::Platform
