/*
 * Registers canvases with the interface system while they are enabled, answers where a canvas
 * stands in the hierarchy, and names the fields through which the interface components are
 * described. The hierarchy is walked afresh on each query, so moving an object needs no update
 * here.
 */
#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::OnEnable() {
    if (Engine* e = gameObject().engine()) UiSystem::Of(*e).AddCanvas(this);
}

void Canvas::OnDisable() {
    // Both the engine and the module are tested, so a canvas can be disabled when either is gone.
    if (Engine* e = gameObject().engine())
        if (UiSystem* ui = e->FindModule<UiSystem>()) ui->RemoveCanvas(this);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps overwriting `top` on the way up, so the result is the outermost canvas, not the nearest; a
// canvas with none above it returns itself.
Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top;
}

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha_);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void CanvasRenderer::Describe(Fields<CanvasRenderer>& f) { f.Field("alpha", &CanvasRenderer::alpha_); }

void RectMask2D::Describe(Fields<RectMask2D>&) {}

void Mask::Describe(Fields<Mask>& f) { f.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace Nabtopia::Platform
