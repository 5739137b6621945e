/*
 * Turns images and raw images into tinted, textured quads, and hashes the inputs of those quads so
 * that unchanged ones can be kept. PopulateMesh starts from the rectangle of the context's item,
 * picks a texture or plain white, and adds one or more quads with matching uv coordinates.
 * ContentHash has to cover what PopulateMesh reads from the component, so the two change together.
 * SetNativeSize works apart from drawing and resizes the element's rectangle from its picture.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = gameObject().rectTransform();
    if (!rt) throw NullReferenceError("interface graphic on an object without a rectangle: " + gameObject().Path());
    return *rt;
}

uint64_t Graphic::ContentHash() const {
    // Never the same twice: made again every frame.
    static uint64_t counter = 0;
    return UiHash().Add(this).Add(++counter).value;
}

// ---- Image ----

void Image::Describe(Fields<Image>& f) {
    DescribeGraphic(f);
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::imageType);  // "type" names the component
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillAmount", &Image::fillAmount);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    // 100 pixels per unit is the neutral scale: a sprite 300 pixels wide at 200 gives unit 2 and a
    // width of 150.
    float unit = sprite->pixelsPerUnit / 100.0f;
    // Joined anchors make the size delta the whole size, with no stretch from the parent added to
    // it.
    rt.anchorMax = rt.anchorMin;
    rt.SetSizeDelta({sprite->rect.width / unit, sprite->rect.height / unit});
}

namespace {

Rect SpriteUv(const Sprite* s) {
    // Falling back to the full 0..1 range also keeps the divisions below away from a zero texture
    // size.
    if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {0, 0, 1, 1};
    float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
    return {s->rect.x / tw, s->rect.y / th, s->rect.width / tw, s->rect.height / th};
}

}  // namespace

void Image::PopulateMesh(UiMeshContext& mesh) const {
    Rect r = mesh.item().rect;
    Color32 c = mesh.Tint(color_);
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    UiTextureKind kind = tex ? UiTextureKind::Texture : UiTextureKind::White;
    Rect uv = SpriteUv(sprite.get());
    switch (imageType) {
        case ImageType::Filled: {
            // Clamped here as well because fillAmount is public and loaded from data, which
            // bypasses SetFillAmount.
            float a = Mathf::Clamp01(fillAmount);
            if (a <= 0) return;
            bool fromEnd = fillOrigin == static_cast<int>(FillOrigin::RightOrTop);
            if (fillMethod == FillMethod::Horizontal) {
                // The offset needs the full width, so it comes before the scaling. With width 200
                // and a = 0.25, x moves by 150 and 50 remain; the uv shrinks alike, so the picture
                // is cropped, not squeezed.
                if (fromEnd) {
                    r.x += r.width * (1 - a);
                    uv.x += uv.width * (1 - a);
                }
                r.width *= a;
                uv.width *= a;
            } else {
                if (fromEnd) {
                    r.y += r.height * (1 - a);
                    uv.y += uv.height * (1 - a);
                }
                r.height *= a;
                uv.height *= a;
            }
            mesh.AddRect(r, uv, c, kind, tex);
            return;
        }
        case ImageType::Sliced: {
            const Vector4& b = sprite ? sprite->border : Vector4{};
            // Without a texture or any border there is nothing to slice, and the single quad after
            // the switch is drawn.
            if (!tex || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) break;
            float unit = sprite->pixelsPerUnit / 100.0f;
            float bl = b.x / unit, bb = b.y / unit, br = b.z / unit, bt = b.w / unit;
            // Borders wider than the rectangle shrink together.
            if (bl + br > r.width && bl + br > 0) {
                // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and
                // the middle column vanishes.
                float k = r.width / (bl + br);
                bl *= k;
                br *= k;
            }
            if (bb + bt > r.height && bb + bt > 0) {
                float k = r.height / (bb + bt);
                bb *= k;
                bt *= k;
            }
            float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
            float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
            float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
            // The uv cuts use the unshrunk border in texture pixels, so a shrunk border still
            // shows its whole strip of the sprite.
            float us[4] = {uv.x, uv.x + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
            float vs[4] = {uv.y, uv.y + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    // Skips cells with no area, such as the column of a missing border or a
                    // collapsed middle.
                    if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                    mesh.AddRect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                                 {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c, kind, tex);
                }
            return;
        }
        case ImageType::Simple: break;
    }
    mesh.AddRect(r, uv, c, kind, tex);
}

uint64_t Image::ContentHash() const {
    UiHash h;
    h.Add(color_).Add(sprite.get()).Add(imageType).Add(fillMethod).Add(fillOrigin).Add(fillAmount);
    // The sprite's fields are hashed beside its pointer, since editing a sprite in place leaves
    // the pointer equal.
    if (sprite) h.Add(sprite->texture.get()).Add(sprite->rect).Add(sprite->border).Add(sprite->pixelsPerUnit);
    return h.value;
}

// ---- RawImage ----

void RawImage::Describe(Fields<RawImage>& f) {
    DescribeGraphic(f);
    f.Field("texture", &RawImage::texture);
    f.Field("uvRect", &RawImage::uvRect);
}

void RawImage::SetNativeSize() {
    // The render texture wins over the texture, as in PopulateMesh.
    int w = renderTexture ? renderTexture->width() : texture ? texture->width() : 0;
    int h = renderTexture ? renderTexture->height() : texture ? texture->height() : 0;
    if (w <= 0 || h <= 0) return;
    RectTransform& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    // A uvRect width of 2 on a 256 pixel texture gives 512; the absolute value keeps mirrored
    // (negative) uv sizes positive.
    rt.SetSizeDelta({w * std::fabs(uvRect.width), h * std::fabs(uvRect.height)});
}

void RawImage::PopulateMesh(UiMeshContext& mesh) const {
    Rect r = mesh.item().rect;
    Color32 c = mesh.Tint(color_);
    if (renderTexture) mesh.AddRect(r, uvRect, c, UiTextureKind::RenderTexture, nullptr, renderTexture.get());
    else if (texture) mesh.AddRect(r, uvRect, c, UiTextureKind::Texture, texture.get());
    else mesh.AddRect(r, uvRect, c, UiTextureKind::White);
}

uint64_t RawImage::ContentHash() const {
    return UiHash().Add(color_).Add(texture.get()).Add(renderTexture.get()).Add(uvRect).value;
}

}  // namespace Nabtopia::Platform
