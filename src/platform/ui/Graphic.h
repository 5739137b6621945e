#pragma once
// Graphics: the elements that draw (images, raw images, texts) and catch the pointer.

#include <memory>

#include "platform/anim/Tween.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

class UiMeshContext;

class Graphic : public UiBehaviour, public ColorTarget {
public:
    Color color_{1, 1, 1, 1};
    // Off: the element lets the pointer through.
    bool raycastTarget = true;

    UiKind uiKind() const override { return UiKind::Graphic; }
    Color color() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }
    RectTransform& rectTransform() const;

    // Adds the element's quads; the context maps its rectangle to the screen.
    virtual void PopulateMesh(UiMeshContext& mesh) const = 0;
    // Everything its quads depend on besides the element's place, alpha and clip: equal
    // values mean equal quads, so they are kept. A graphic that does not say (the
    // default) makes its quads every frame.
    virtual uint64_t ContentHash() const;

protected:
    template <class T>
    static void DescribeGraphic(Fields<T>& f) {
        f.Field("color", &Graphic::color_);
        f.Field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    friend class UiSystem;
    mutable UiQuadCache quads_;
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };
// Where a fill starts: 0 left or bottom, 1 right or top.
enum class FillOrigin { LeftOrBottom = 0, RightOrTop = 1 };

class Image : public Graphic {
    NAB_COMPONENT(Image)
public:
    SpritePtr sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    static void Describe(Fields<Image>& f);
    // Sizes the rectangle to the sprite's pixels (scaled by its pixels per unit).
    void SetNativeSize();
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    void PopulateMesh(UiMeshContext& mesh) const override;
    uint64_t ContentHash() const override;
};

// A texture (or a camera's render texture) through a uv rectangle; the rectangle may
// run past 0..1 to tile a repeating texture.
class RawImage : public Graphic {
    NAB_COMPONENT(RawImage)
public:
    TexturePtr texture;
    RenderTexturePtr renderTexture;  // drawn instead of `texture` when set
    Rect uvRect{0, 0, 1, 1};

    static void Describe(Fields<RawImage>& f);
    void SetNativeSize();
    void PopulateMesh(UiMeshContext& mesh) const override;
    uint64_t ContentHash() const override;
};

}  // namespace Nabtopia::Platform
