#pragma once
// Canvases and the components that shape how their elements draw and catch the pointer:
// canvas groups (alpha, interactable, blocks raycasts, inherited by children), canvas
// renderers (an alpha of one element's own graphic) and clipping masks.
//
// Every canvas is an overlay over the 3D view. A root canvas covers the logical screen
// (720 wide, as high as the window's aspect makes it): its rectangle is driven to the
// screen, so layout follows the screen whatever the window size. Canvases draw by
// sortingOrder, then in hierarchy order; a nested canvas draws with its parent unless
// it overrides the sorting. A disabled canvas hides its elements and they catch no
// pointer.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Platform {

enum class UiKind { Canvas, Group, Renderer, Graphic, Clip, Other };

// Base of the toolkit's components, so one pass over an object's components finds them.
class UiBehaviour : public Component {
public:
    virtual UiKind uiKind() const { return UiKind::Other; }
};

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public UiBehaviour {
    NAB_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // A nested canvas with this set draws at its own sortingOrder.
    bool overrideSorting = false;

    static void Describe(Fields<Canvas>& f);
    UiKind uiKind() const override { return UiKind::Canvas; }
    void OnEnable() override;
    void OnDisable() override;

    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The logical screen's scale of this canvas (1: a canvas unit is a logical pixel).
    float scaleFactor() const { return 1.0f; }
};

class CanvasGroup : public UiBehaviour, public AlphaTarget {
    NAB_COMPONENT(CanvasGroup)
public:
    // Off: the elements below still catch the pointer but get no events.
    bool interactable = true;
    // Off: the elements below let the pointer through.
    bool blocksRaycasts = true;

    static void Describe(Fields<CanvasGroup>& f);
    UiKind uiKind() const override { return UiKind::Group; }
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

// The alpha of the graphic on its own object (not its children's).
class CanvasRenderer : public UiBehaviour, public AlphaTarget {
    NAB_COMPONENT(CanvasRenderer)
public:
    static void Describe(Fields<CanvasRenderer>& f);
    UiKind uiKind() const override { return UiKind::Renderer; }
    float GetAlpha() const { return alpha_; }
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

// Clips the children to the element's rectangle (its screen bounds), for drawing and
// for the pointer.
class RectMask2D : public UiBehaviour {
    NAB_COMPONENT(RectMask2D)
public:
    static void Describe(Fields<RectMask2D>& f);
    UiKind uiKind() const override { return UiKind::Clip; }
};

// The same clipping by the element's rectangle; the element's own graphic is drawn
// only with showMaskGraphic.
class Mask : public UiBehaviour {
    NAB_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;

    static void Describe(Fields<Mask>& f);
    UiKind uiKind() const override { return UiKind::Clip; }
};

}  // namespace Nabtopia::Platform
