#pragma once
// The interface of one engine: its canvases, the per-frame layout pass, the graphics in
// draw order with what they inherit (alpha, raycast blocking, clipping), the quads they
// draw, and the screen mapping of rectangles. Everything here works headless; drawing
// with GL happens in the renderer's overlay pass when a window is open.
//
// Screen coordinates are logical pixels from the bottom-left corner, as the input
// system reports the pointer. A root canvas's local origin is the screen's centre.

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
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
class UiBehaviour;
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
    uint64_t content = 0;         // the graphic's ContentHash when last checked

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
    // Changes whenever the quads are made again (0: unknown, upload always).
    uint64_t version = 0;
    void Clear() {
        vertices.clear();
        batches.clear();
    }
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};

// A hash of plain values, eight bytes at a time: what a graphic's quads depend on.
struct UiHash {
    uint64_t value = 14695981039346656037ull;
    void Mix(uint64_t w) {
        value = (value ^ w) * 0x9E3779B97F4A7C15ull;
        value ^= value >> 29;
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            Mix(w);
        }
        if (n) {
            uint64_t w = 0;
            std::memcpy(&w, b, n);
            Mix(w ^ (static_cast<uint64_t>(n) << 56));
        }
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    UiHash& Add(const T& v) {
        Bytes(&v, sizeof v);
        return *this;
    }
    UiHash& Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
        return *this;
    }
};

// The quads one graphic made last, with what they were made from.
struct UiQuadCache {
    UiMesh quads;  // firstQuad counts from the graphic's first quad
    uint64_t key = 0;
    bool valid = false;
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

    // Lays out every canvas for the current screen and brings the draw list up to date.
    // Only what changed is done again: a still interface costs one light pass over its
    // elements; a graphic whose content changed (text, colour, sprite, fill) makes its
    // quads again; a change of layout, activity, enabling, groups, clipping, sorting or
    // the hierarchy walks the tree again, reusing the quads of every element whose
    // place, alpha, clip and content stayed.
    void Refresh();
    // Forgets what is known: the next Refresh and BuildMesh do everything again.
    void Invalidate();
    // Brings every root canvas and what it holds in line with the logical screen (the
    // Interface stage of each frame does this).
    void LayoutRoots();
    const std::vector<UiItem>& items() const { return items_; }
    // The topmost element that catches the pointer at a screen point (null: none), from
    // the draw list of the last Refresh.
    const UiItem* Raycast(Vector2 screen) const;
    // Every element under the point that catches it, topmost first.
    void RaycastAll(Vector2 screen, std::vector<const UiItem*>& out) const;

    // The quads of the last Refresh (`mesh` is left alone when nothing changed since it
    // was built).
    void BuildMesh(UiMesh& mesh, float pixelScale) const;

    // Local space of an element to screen pixels, through its canvas.
    static Matrix4x4 ToScreenMatrix(const RectTransform& rt);
    // The root canvas's local space to the screen.
    static Matrix4x4 CanvasToScreen(const Canvas* rootCanvas);

private:
    // What an element inherits from above.
    struct State {
        Matrix4x4 canvasToScreen;
        Rect parentRect;  // what the anchors of the next element refer to
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true;
        bool clipped = false;
        Rect clip;
        bool operator==(const State& o) const;
    };
    // What the last walk read of one object, to tell whether it changed since.
    struct Watch {
        std::shared_ptr<Object::Handle> handle;  // held, so that a new object never passes for it
        uint64_t version = 0;                    // of its transform's world pose
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        uint32_t firstComponent = 0, componentCount = 0, childCount = 0;
        bool active = false;
        bool descended = false;  // its children follow it in the list
        // To walk its subtree again on its own: what it inherited, and the ranges of
        // watches, component watches and items that the subtree holds.
        State inherited;
        Canvas* drawCanvas = nullptr;
        bool drawRoot = false;
        uint32_t end = 0, componentEnd = 0, itemBegin = 0, itemEnd = 0;
    };
    struct ComponentWatch {
        std::shared_ptr<Object::Handle> handle;
        const UiBehaviour* ui = nullptr;  // null: not part of the toolkit
        uint64_t state = 0;
        int item = -1;  // its entry in items_ when it is drawn
    };
    struct RootWatch {
        Canvas* canvas;
        std::shared_ptr<Object::Handle> handle;
        State state;
    };
    enum class Change { None, Content, Partial, Layout };

    void CollectRoots(std::vector<Canvas*>& out) const;
    State RootState(Canvas* root) const;
    Change Check();
    bool CheckNode(const GameObject& g, size_t& cursor, bool& contentChanged);
    void WalkAgain(size_t watch);
    void Walk(GameObject& g, State s, Canvas* drawCanvas, bool isDrawRoot);
    void WalkNode(GameObject& g, State s, Canvas* drawCanvas, bool isDrawRoot, size_t watch);
    void Draw(const struct OverlayContext& ctx);

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<UiItem> items_;
    std::vector<Watch> watches_;
    std::vector<ComponentWatch> componentWatches_;
    std::vector<RootWatch> rootWatches_;
    std::vector<Canvas*> rootScratch_;
    std::vector<size_t> changedSubtrees_;  // watches whose subtrees the check found changed
    Vector2 watchedRootSize_;
    bool watched_ = false;
    // Mesh state: what the last BuildMesh made, and whether the items changed since.
    mutable bool itemsChanged_ = true;
    mutable const UiMesh* builtMesh_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
    mutable float builtScale_ = 0;
    mutable uint64_t builtGeneration_ = 0;
    mutable uint64_t nextMeshVersion_ = 1;
    uint64_t cacheEpoch_ = 0;  // bumped by Invalidate: no stored quads match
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
