#pragma once
// The interface of one engine: its canvases, the per-frame layout pass, the graphics in
// draw order with what they inherit (alpha, raycast blocking, clipping), the quads they
// draw, and the screen mapping of rectangles. Everything here works headless; drawing
// with GL happens in the renderer's overlay pass when a window is open.
//
// Screen coordinates are logical pixels from the bottom-left corner, as the input
// system reports the pointer. A root canvas's local origin is the screen's centre.

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

class Canvas;
class Camera;
class Graphic;
class RectTransform;
class UiGl;

// One graphic to draw, in draw order.
struct UiItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;     // the canvas it draws with (root or overriding)
    Matrix4x4 toScreen;           // its local space to screen pixels
    Rect rect;                    // its rectangle in local space, as laid out
    Vector2 corners[4];           // its rectangle on screen: bottom-left, top-left, top-right, bottom-right
    float alpha = 1.0f;           // canvas groups times its canvas renderer
    Rect clip;                    // screen rectangle it is clipped to, when `clipped`
    bool clipped = false;
    bool visible = true;          // a mask that hides its own graphic still clips and catches the pointer
    bool blocksRaycasts = false;  // a raycast target under groups that block
    bool interactable = true;

    bool Contains(Vector2 screen) const;
};

struct UiVertex {
    float x, y, u, v;
    Color32 color;
};

// Glyph quads carry atlas pixel coordinates as uv (the atlas may grow while a frame's
// quads are made); the others carry normalised uv.
enum class UiTextureKind { White, Texture, RenderTexture, Glyphs };

struct UiBatch {
    UiTextureKind kind = UiTextureKind::White;
    const Texture* texture = nullptr;
    const RenderTexture* renderTexture = nullptr;
    Rect clip;
    bool clipped = false;
    int firstQuad = 0;
    int quadCount = 0;
};

// The quads of one frame, four vertices each, in batches that share a texture and clip.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        batches.clear();
    }
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};

// What a graphic needs to add its quads.
class UiMeshContext {
public:
    UiMeshContext(UiMesh& mesh, const UiItem& item, float pixelScale) : mesh_(mesh), item_(item), pixelScale_(pixelScale) {}

    const UiItem& item() const { return item_; }
    // Framebuffer pixels per logical pixel (glyphs are rasterised at this scale).
    float pixelScale() const { return pixelScale_; }
    Color32 Tint(const Color& c) const;
    // A quad given in the element's local space (bottom-left, top-left, top-right,
    // bottom-right) with its uv corners in the same order.
    void AddQuad(const Vector2 local[4], const Vector2 uv[4], Color32 color, UiTextureKind kind,
                 const Texture* texture = nullptr, const RenderTexture* renderTexture = nullptr);
    // An axis-aligned rectangle in local space with a uv rectangle.
    void AddRect(const Rect& local, const Rect& uv, Color32 color, UiTextureKind kind, const Texture* texture = nullptr,
                 const RenderTexture* renderTexture = nullptr);

private:
    UiMesh& mesh_;
    const UiItem& item_;
    float pixelScale_;
};

class UiSystem final : public EngineModule {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    static UiSystem& Of(Engine& engine) { return engine.Module<UiSystem>(); }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Lays out every canvas for the current screen and rebuilds the draw list.
    void Refresh();
    // Brings every root canvas and what it holds in line with the logical screen (the
    // Interface stage of each frame does this).
    void LayoutRoots();
    const std::vector<UiItem>& items() const { return items_; }
    // The topmost element that catches the pointer at a screen point (null: none), from
    // the draw list of the last Refresh.
    const UiItem* Raycast(Vector2 screen) const;
    // Every element under the point that catches it, topmost first.
    void RaycastAll(Vector2 screen, std::vector<const UiItem*>& out) const;

    // The quads of the last Refresh.
    void BuildMesh(UiMesh& mesh, float pixelScale) const;

    // Local space of an element to screen pixels, through its canvas.
    static Matrix4x4 ToScreenMatrix(const RectTransform& rt);
    // The root canvas's local space to the screen.
    static Matrix4x4 CanvasToScreen(const Canvas* rootCanvas);

private:
    struct State;
    void Walk(GameObject& g, State s, Canvas* drawCanvas, bool isDrawRoot);
    void Draw(const struct OverlayContext& ctx);

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<UiItem> items_;
    int overlayPass_ = 0;
    int interfaceSystem_ = 0;
    std::unique_ptr<UiGl> gl_;
    UiMesh mesh_;
};

// Screen points and rectangles. The camera is the one of a screen-space camera canvas;
// every canvas here is an overlay, so it may be null and is not used.
namespace RectTransformUtility {
// The point of the rectangle's plane under the screen point, in its local space (origin
// at the pivot). False when the plane is edge-on to the screen.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera = nullptr);
}  // namespace RectTransformUtility

}  // namespace Nabtopia::Platform
