/*
 * Turns the active canvas hierarchies into a draw-ordered list of items, answers pointer hits from
 * that list and builds batched quads in screen space from it. Refresh lays out the root canvases,
 * compares the tree with flat pre-order watch lists left by the last walk, and then does nothing,
 * updates content hashes, walks some subtrees again or walks everything. BuildMesh follows
 * Refresh: it joins the quads cached on each graphic and asks a graphic for new ones only when its
 * key differs. The watches, component watches and items refer to one another by index, so they
 * must change together. Draw runs this sequence from the overlay pass and hands the mesh to the GL
 * side.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGl.h"

namespace Nabtopia::Platform {

namespace {

// Twice the signed area of triangle a, b, p: positive when p lies left of the line from a to b.
// With a = (0,0), b = (1,0), p = (0,1) it gives 1, and with p = (0,-1) it gives -1.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The upright box around four corners. For a rotated quad it is larger than the quad itself, which
// matters where it serves as a clip.
Rect Bounds(const Vector2 c[4]) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The logical screen with its origin at the centre: a size of 800 by 600 gives {-400, -300, 800,
// 600}.
Rect ScreenRect() {
    Vector2 size = RectTransform::RootSize();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

// Rectangles that don't meet give a zero size, not a negative one: spans 0..10 and 20..30 give x =
// 20 and width max(0, 10 - 20) = 0. BuildMesh skips items whose clip is that empty.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Sibling indices from the scene root, to order canvases as the hierarchy does.
std::vector<int> HierarchyPath(const GameObject& g) {
    std::vector<int> path;
    for (const GameObject* o = &g; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
    // The root's index must come first, so that comparing two paths decides at the highest level
    // where they differ.
    std::reverse(path.begin(), path.end());
    return path;
}

// Keeps overwriting the result on the way up, so the outermost canvas wins, `g` itself included.
// Whether a canvas is enabled plays no part; null means there is none.
Canvas* TopCanvas(const GameObject& g) {
    Canvas* top = nullptr;
    for (const GameObject* o = &g; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

// The corner order is the one AddRect uses, going round the rectangle, which Contains needs to
// treat neighbours as edges.
void Corners(const Matrix4x4& m, const Rect& r, Vector2 out[4]) {
    const Vector3 p[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i) {
        Vector3 s = m.MultiplyPoint3x4(p[i]);
        out[i] = {s.x, s.y};
    }
}

}  // namespace

// Whether quads of `b`'s kind can go on in the mesh's last batch.
static bool JoinsLast(const UiMesh& mesh, const UiBatch& b) {
    // Only the last batch is a candidate: joining an earlier one would draw the new quads beneath
    // those that came between.
    if (mesh.batches.empty()) return false;
    const UiBatch& l = mesh.batches.back();
    // The clip rectangles count only when both are clipped; an unclipped batch may carry any
    // rectangle without splitting the run.
    return l.kind == b.kind && l.texture == b.texture && l.renderTexture == b.renderTexture && l.clipped == b.clipped &&
           (!b.clipped || l.clip == b.clip);
}

bool UiItem::Contains(Vector2 p) const {
    if (clipped && !clip.Contains(p)) return false;
    // Inside the convex quad: on the same side of all four edges.
    float d0 = Cross(corners[0], corners[1], p), d1 = Cross(corners[1], corners[2], p);
    float d2 = Cross(corners[2], corners[3], p), d3 = Cross(corners[3], corners[0], p);
    // A point exactly on an edge gives zero, which is neither sign, so edges count as inside.
    // Testing for mixed signs and not for one fixed sign also accepts quads that a negative scale
    // has mirrored.
    bool neg = d0 < 0 || d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d0 > 0 || d1 > 0 || d2 > 0 || d3 > 0;
    if (neg && pos) return false;
    // A collapsed quad holds nothing.
    return Cross(corners[0], corners[1], corners[2]) != 0 || Cross(corners[0], corners[2], corners[3]) != 0;
}

// ---- mesh ----

Color32 UiMeshContext::Tint(const Color& c) const {
    // Clamps before scaling and rounds to nearest: 0.5 becomes 127.5 and then 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    // Inherited alpha is folded in here, before rounding: 0.5 under an item alpha of 0.5 is 0.25,
    // stored as 64. PopulateMesh code that passes a colour without Tint doesn't get this fade.
    return {b(c.r), b(c.g), b(c.b), b(c.a * item_.alpha)};
}

void UiMeshContext::AddQuad(const Vector2 local[4], const Vector2 uv[4], Color32 color, UiTextureKind kind,
                            const Texture* texture, const RenderTexture* renderTexture) {
    // A fully transparent quad leaves neither vertices nor a batch, so it can't split a run of
    // quads that would otherwise join.
    if (color.a == 0) return;
    UiBatch b;
    b.kind = kind;
    b.texture = texture;
    b.renderTexture = renderTexture;
    b.clip = item_.clip;
    b.clipped = item_.clipped;
    if (!JoinsLast(mesh_, b)) {
        // Read before the vertices are appended, while the count still equals the index of the
        // quad about to be added.
        b.firstQuad = mesh_.quadCount();
        mesh_.batches.push_back(b);
    }
    // Vertices are stored in screen space already, so cached quads are tied to the item's matrix;
    // that is why toScreen is part of the key in BuildMesh.
    const Matrix4x4& m = item_.toScreen;
    for (int i = 0; i < 4; ++i) {
        Vector3 s = m.MultiplyPoint3x4({local[i].x, local[i].y, 0});
        mesh_.vertices.push_back({s.x, s.y, uv[i].x, uv[i].y, color});
    }
    ++mesh_.batches.back().quadCount;
}

void UiMeshContext::AddRect(const Rect& r, const Rect& uv, Color32 color, UiTextureKind kind, const Texture* texture,
                            const RenderTexture* renderTexture) {
    const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 t[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    AddQuad(p, t, color, kind, texture, renderTexture);
}

// ---- the system ----

bool UiSystem::State::operator==(const State& o) const {
    // The matrix is compared by its bytes, so 0.0 and -0.0 count as different. Such a mismatch
    // costs only an extra walk. The clip is ignored when neither state is clipped.
    return std::memcmp(&canvasToScreen, &o.canvasToScreen, sizeof canvasToScreen) == 0 && parentRect == o.parentRect &&
           alpha == o.alpha && blocks == o.blocks && interactable == o.interactable && clipped == o.clipped &&
           (!clipped || clip == o.clip);
}

namespace {

// What a toolkit component contributes to the walk (not a graphic's content).
uint64_t UiState(const UiBehaviour& ui) {
    // Has to cover each component value that WalkNode reads for inheritance or item flags; a value
    // left out could change without causing a new walk. What a graphic shows is kept apart in
    // ContentHash, so that new text or colour doesn't force one.
    UiHash h;
    UiKind kind = ui.uiKind();
    h.Add(kind).Add(ui.enabled());
    switch (kind) {
        case UiKind::Canvas: {
            auto& c = static_cast<const Canvas&>(ui);
            h.Add(c.sortingOrder).Add(c.overrideSorting);
            break;
        }
        case UiKind::Group: {
            auto& g = static_cast<const CanvasGroup&>(ui);
            h.Add(g.alpha()).Add(g.blocksRaycasts).Add(g.interactable);
            break;
        }
        case UiKind::Renderer: h.Add(static_cast<const CanvasRenderer&>(ui).alpha()); break;
        // raycastTarget is copied into the item during the walk, so a change needs the walk again
        // even though the quads stay the same.
        case UiKind::Graphic: h.Add(static_cast<const Graphic&>(ui).raycastTarget); break;
        case UiKind::Clip:
            if (auto* mask = dynamic_cast<const Mask*>(&ui)) h.Add(mask->showMaskGraphic);
            break;
        case UiKind::Other: break;
    }
    return h.value;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // Made first, so they outlive this module (the renderer's GL context with them).
    Graphics& graphics = engine.Module<Graphics>();
    engine.Module<EventSystem>();
    // Both callbacks capture this object, so the ids are kept for the destructor to remove them.
    overlayPass_ = graphics.AddOverlayPass([this](const OverlayContext& ctx) { Draw(ctx); }, 0);
    interfaceSystem_ = engine.AddSystem(LoopStage::Interface, [this] { LayoutRoots(); });
}

void UiSystem::LayoutRoots() {
    Vector2 size = RectTransform::RootSize();
    const Rect screen{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    for (Canvas* c : canvases_) {
        RectTransform* rt = c->gameObject().rectTransform();
        // Nested canvases keep their own rectangle; only a root canvas is forced to the screen.
        if (!rt || !c->isRootCanvas()) continue;
        // A root canvas covers the logical screen.
        rt->anchorMin = {0, 0};
        // Anchors at opposite corners with a zero size delta stretch the rectangle to the whole
        // screen. These values are written on each layout, so settings made elsewhere on a root
        // canvas's rectangle don't last.
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
        rt->SyncLayout(screen);
    }
}

UiSystem::~UiSystem() {
    // Unhooked before the members go, since the callbacks use them.
    engine_.RemoveSystem(interfaceSystem_);
    Graphics* graphics = engine_.FindModule<Graphics>();
    if (graphics) graphics->RemoveOverlayPass(overlayPass_);
    // Its names live in the context of the device that made them, if that one is still open.
    if (gl_) gl_->Release(graphics && graphics->device() == gl_->device() ? gl_->device() : nullptr);
}

void UiSystem::AddCanvas(Canvas* c) {
    // Adding a canvas twice keeps one entry, so it can't be drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    watched_ = false;
}

void UiSystem::RemoveCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
    // Component watches still hold indices into the emptied list. Clearing watched_ makes Check
    // return before it follows them, and the next Refresh rebuilds all the lists.
    items_.clear();  // may point into it
    watched_ = false;
    itemsChanged_ = true;
}

void UiSystem::Invalidate() {
    watched_ = false;
    itemsChanged_ = true;
    // The epoch is part of each quad key, so the quads stored on the graphics stop matching
    // without having to visit them.
    ++cacheEpoch_;
}

Matrix4x4 UiSystem::CanvasToScreen(const Canvas* root) {
    // Moves the origin from the screen's centre to its bottom-left corner: on an 800 by 600
    // screen, (0, 0) becomes (400, 300).
    Vector2 size = RectTransform::RootSize();
    Matrix4x4 toScreen = Matrix4x4::Translate({size.x * 0.5f, size.y * 0.5f, 0});
    if (!root) return toScreen;
    // The right-hand matrix applies first: world to canvas space, then the shift. Without a root,
    // world space itself is taken as the centred space.
    return toScreen * root->transform().worldToLocalMatrix();
}

Matrix4x4 UiSystem::ToScreenMatrix(const RectTransform& rt) {
    return CanvasToScreen(TopCanvas(rt.gameObject())) * rt.localToWorldMatrix();
}

// The canvases that draw on their own, in drawing order.
void UiSystem::CollectRoots(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_) {
        GameObject& g = c->gameObject();
        // Inactive or disabled canvases drop out here, so switching one on or off shows up in
        // Check as a different set of roots.
        if (!c->isActiveAndEnabled() || !g.activeInHierarchy()) continue;
        bool nested = false, hidden = false;
        for (GameObject* o = g.parent(); o; o = o->parent())
            if (auto* pc = o->GetComponent<Canvas>()) {
                nested = true;
                // A disabled canvas anywhere above hides this one, even if it overrides sorting.
                if (!pc->enabled()) hidden = true;
            }
        if (hidden) continue;
        // A nested canvas without its own sorting is left out because the walk of the canvas above
        // reaches it.
        if (!nested || c->overrideSorting) out.push_back(c);
    }
    if (out.size() < 2) return;
    std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
    for (Canvas* c : out) keyed.emplace_back(c, HierarchyPath(c->gameObject()));
    // Lower orders come first and are drawn beneath. Ties follow the hierarchy: {0, 2} sorts
    // before {0, 2, 1}, which sorts before {1}, so a parent comes before its descendants. Equal
    // keys keep the order in which the canvases were added.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].first;
}

UiSystem::State UiSystem::RootState(Canvas* root) const {
    State s;
    GameObject& g = root->gameObject();
    // An overriding nested canvas still uses the space of its outermost canvas. No clip is set in
    // this state, so clipping objects above such a canvas don't cut it.
    s.canvasToScreen = CanvasToScreen(TopCanvas(g));
    if (RectTransform* rt = g.rectTransform()) s.parentRect = rt->parentRect();
    else s.parentRect = ScreenRect();
    // A nested canvas drawn on its own still takes the groups above it.
    for (GameObject* o = g.parent(); o; o = o->parent())
        for (auto* group : o->GetComponents<CanvasGroup>())
            if (group->isActiveAndEnabled()) {
                // Only groups above the root are applied here; those on the root object itself are
                // applied by WalkNode, and counting them here too would fade it twice.
                s.alpha *= group->alpha();
                s.blocks = s.blocks && group->blocksRaycasts;
                s.interactable = s.interactable && group->interactable;
            }
    return s;
}

// Checks one object and what it holds against its watch. A change of its own (pose,
// rectangle, activity, components) marks its subtree to be walked again; false means
// that it is not the object watched there, which its parent's subtree must settle.
bool UiSystem::CheckNode(const GameObject& g, size_t& cursor, bool& contentChanged) {
    if (cursor >= watches_.size()) return false;
    const size_t index = cursor;
    const Watch& w = watches_[index];
    if (w.handle.get() != g.handle().get()) return false;
    auto changed = [&] {
        // Records the subtree and jumps past its watches, so that checking goes on at the next
        // sibling. It returns true because the object is still the expected one; only what it
        // holds has to be walked again.
        changedSubtrees_.push_back(index);
        cursor = w.end;
        return true;
    };
    bool active = g.activeInHierarchy();
    if (active != w.active) return changed();
    cursor = index + 1;
    // The walk stores a single watch for an inactive object and none for its children, so there is
    // nothing further to compare.
    if (!active) return true;
    if (g.transform().version() != w.version) return changed();
    if (const RectTransform* rt = g.rectTransform()) {
        if (rt->anchorMin != w.anchorMin || rt->anchorMax != w.anchorMax || rt->pivot != w.pivot ||
            rt->sizeDelta != w.sizeDelta)
            return changed();
    }
    const auto& components = g.components();
    // Equal counts make the indexing below stay within this object's own run of component watches.
    if (components.size() != w.componentCount) return changed();
    for (size_t i = 0; i < components.size(); ++i) {
        const ComponentWatch& cw = componentWatches_[w.firstComponent + i];
        if (components[i]->handle().get() != cw.handle.get()) return changed();
        // The stored pointer is used only after the handle check above has shown that the
        // component is still the same one.
        if (cw.ui && UiState(*cw.ui) != cw.state) return changed();
    }
    // A second loop, so that items are touched only once all components have passed; a changed
    // object gets its items replaced anyway.
    for (size_t i = 0; i < components.size(); ++i) {
        const ComponentWatch& cw = componentWatches_[w.firstComponent + i];
        if (cw.item < 0) continue;
        UiItem& item = items_[static_cast<size_t>(cw.item)];
        uint64_t content = item.graphic->ContentHash();
        if (content != item.content) {
            // Updated in place: BuildMesh then sees a different key for this graphic, and no walk
            // is needed.
            item.content = content;
            contentChanged = true;
        }
    }
    if (!w.descended) return true;
    if (g.children().size() != w.childCount) return changed();
    // Remembers how many marks existed before the children. If a child doesn't match, marks made
    // inside this subtree are dropped, because walking the whole subtree covers them. Marked
    // subtrees therefore never overlap, and their indices rise.
    const size_t marked = changedSubtrees_.size();
    for (auto& child : g.children()) {
        if (!CheckNode(*child, cursor, contentChanged)) {
            // Children added, removed or reordered: this whole subtree again.
            changedSubtrees_.resize(marked);
            return changed();
        }
    }
    return true;
}

// Walks the subtree of one watch again from what it inherited, and puts its watches
// and items in place of the old ones.
void UiSystem::WalkAgain(size_t index) {
    // A copy, since the list it lives in is swapped out below.
    const Watch old = watches_[index];
    GameObject& g = *static_cast<GameObject*>(old.handle->target);
    std::vector<Watch> watches;
    std::vector<ComponentWatch> components;
    std::vector<UiItem> items;
    // Walk appends to the member lists, so they are exchanged for empty ones while it runs. The
    // new entries then count from zero, and the second swap puts the full lists back.
    watches_.swap(watches);
    componentWatches_.swap(components);
    items_.swap(items);
    Walk(g, old.inherited, old.drawCanvas, old.drawRoot);
    watches_.swap(watches);
    componentWatches_.swap(components);
    items_.swap(items);

    const uint32_t at = static_cast<uint32_t>(index), compAt = old.firstComponent, itemAt = old.itemBegin;
    // Moves the new entries' indices from zero-based to where the subtree sits in the full lists.
    for (Watch& w : watches) {
        w.end += at;
        w.firstComponent += compAt;
        w.componentEnd += compAt;
        w.itemBegin += itemAt;
        w.itemEnd += itemAt;
    }
    for (ComponentWatch& c : components)
        if (c.item >= 0) c.item += static_cast<int>(itemAt);
    // Growth of each list, negative when the subtree shrank. If watches 5 to 8 (end 9) become six,
    // dWatch is 2, and an enclosing subtree that ended at 12 now ends at 14.
    const int64_t dWatch = static_cast<int64_t>(watches.size()) - (old.end - at);
    const int64_t dComp = static_cast<int64_t>(components.size()) - (old.componentEnd - compAt);
    const int64_t dItem = static_cast<int64_t>(items.size()) - (old.itemEnd - itemAt);
    auto shift = [](uint32_t& v, int64_t d) { v = static_cast<uint32_t>(static_cast<int64_t>(v) + d); };
    // The subtrees that hold it end later or earlier; everything after it moves.
    for (size_t i = 0; i < index; ++i) {
        Watch& w = watches_[i];
        // An earlier subtree that ends at or before this one is a finished neighbour; one that
        // ends later encloses it, so only its ends move and its beginnings stay.
        if (w.end <= at) continue;
        shift(w.end, dWatch);
        shift(w.componentEnd, dComp);
        shift(w.itemEnd, dItem);
    }
    for (size_t i = old.end; i < watches_.size(); ++i) {
        Watch& w = watches_[i];
        shift(w.end, dWatch);
        shift(w.firstComponent, dComp);
        shift(w.componentEnd, dComp);
        shift(w.itemBegin, dItem);
        shift(w.itemEnd, dItem);
    }
    // Component watches before the replaced run need no change, as their items also come before
    // the replaced items.
    for (size_t i = old.componentEnd; i < componentWatches_.size(); ++i)
        if (componentWatches_[i].item >= 0) componentWatches_[i].item += static_cast<int>(dItem);

    // The splicing comes last because the loops above address the lists by their old positions.
    watches_.erase(watches_.begin() + at, watches_.begin() + old.end);
    watches_.insert(watches_.begin() + at, std::make_move_iterator(watches.begin()), std::make_move_iterator(watches.end()));
    componentWatches_.erase(componentWatches_.begin() + compAt, componentWatches_.begin() + old.componentEnd);
    componentWatches_.insert(componentWatches_.begin() + compAt, std::make_move_iterator(components.begin()),
                             std::make_move_iterator(components.end()));
    items_.erase(items_.begin() + itemAt, items_.begin() + old.itemEnd);
    items_.insert(items_.begin() + itemAt, items.begin(), items.end());
}

// Compares the interface with what the last walk read of it.
UiSystem::Change UiSystem::Check() {
    changedSubtrees_.clear();
    // Anchors depend on the screen size, so a resize is treated like having no watches at all.
    if (!watched_ || RectTransform::RootSize() != watchedRootSize_) return Change::Layout;
    CollectRoots(rootScratch_);
    if (rootScratch_.size() != rootWatches_.size()) return Change::Layout;
    size_t cursor = 0;
    bool contentChanged = false;
    for (size_t k = 0; k < rootScratch_.size(); ++k) {
        const RootWatch& r = rootWatches_[k];
        Canvas* c = rootScratch_[k];
        // The handle is compared as well as the address, since a new canvas may be allocated where
        // an old one was. The state comparison catches changes above the root, such as a group's
        // alpha, which no watch covers for a nested canvas.
        if (c != r.canvas || c->handle().get() != r.handle.get() || !(RootState(c) == r.state)) return Change::Layout;
        if (!CheckNode(c->gameObject(), cursor, contentChanged)) return Change::Layout;
    }
    // Watches left over belong to objects that the check didn't reach, so the lists no longer
    // describe the tree.
    if (cursor != watches_.size()) return Change::Layout;
    // Each subtree walked again moves the watches after it; past a few, walk everything.
    constexpr size_t kMostSubtrees = 16;
    if (changedSubtrees_.size() > kMostSubtrees) return Change::Layout;
    // Partial takes precedence over Content; hashes that changed elsewhere are already stored in
    // their items.
    if (!changedSubtrees_.empty()) return Change::Partial;
    return contentChanged ? Change::Content : Change::None;
}

void UiSystem::Refresh() {
    // Layout must come first, because the check compares the values that it writes.
    LayoutRoots();
    Change change = Check();
    if (change == Change::None) return;
    itemsChanged_ = true;
    // CheckNode has already stored the new hashes, so only the mesh has to be made again.
    if (change == Change::Content) return;
    if (change == Change::Partial) {
        // From the last, so that the watches before each one stay where they are.
        for (auto it = changedSubtrees_.rbegin(); it != changedSubtrees_.rend(); ++it) WalkAgain(*it);
        return;
    }

    items_.clear();
    watches_.clear();
    componentWatches_.clear();
    rootWatches_.clear();
    CollectRoots(rootScratch_);
    for (Canvas* c : rootScratch_) {
        State s = RootState(c);
        // Roots are recorded and walked in drawing order, which puts the items of a later canvas
        // after, and so above, those of an earlier one.
        rootWatches_.push_back({c, c->handle(), s});
        Walk(c->gameObject(), s, c, true);
    }
    watchedRootSize_ = RectTransform::RootSize();
    watched_ = true;
}

void UiSystem::Walk(GameObject& g, State s, Canvas* drawCanvas, bool isDrawRoot) {
    const size_t wi = watches_.size();
    // The watch goes in before its children, giving a pre-order list. A parent with two leaf
    // children gets ends 3, 2 and 3, so skipping a subtree means jumping to its end.
    watches_.push_back({});
    {
        Watch& w = watches_[wi];
        w.handle = g.handle();
        w.active = g.activeInHierarchy();
        w.inherited = s;
        w.drawCanvas = drawCanvas;
        w.drawRoot = isDrawRoot;
        w.firstComponent = static_cast<uint32_t>(componentWatches_.size());
        w.itemBegin = static_cast<uint32_t>(items_.size());
    }
    WalkNode(g, s, drawCanvas, isDrawRoot, wi);
    // Fetched again by index, because watches added for the children may have moved the list's
    // storage.
    Watch& w = watches_[wi];
    w.end = static_cast<uint32_t>(watches_.size());
    w.componentEnd = static_cast<uint32_t>(componentWatches_.size());
    w.itemEnd = static_cast<uint32_t>(items_.size());
}

// `s` is a copy: what this object adds reaches its own children but not its siblings.
void UiSystem::WalkNode(GameObject& g, State s, Canvas* drawCanvas, bool isDrawRoot, size_t wi) {
    if (!g.activeInHierarchy()) return;
    Graphic* graphic = nullptr;
    CanvasRenderer* renderer = nullptr;
    int graphicWatch = -1;
    bool clips = false, hideOwn = false, skip = false;
    const uint32_t firstComponent = static_cast<uint32_t>(componentWatches_.size());
    for (auto& comp : g.components()) {
        auto* ui = dynamic_cast<UiBehaviour*>(comp.get());
        // Components are recorded even after the object has been skipped, so that a later change
        // in one of them is still noticed.
        componentWatches_.push_back({comp->handle(), ui, ui ? UiState(*ui) : 0, -1});
        if (!ui || skip) continue;
        switch (ui->uiKind()) {
            case UiKind::Canvas:
                // A disabled canvas stops the walk here, and nothing below it is drawn or watched.
                if (!ui->enabled()) skip = true;
                // Drawn in its own place in the order.
                if (!isDrawRoot && static_cast<Canvas*>(ui)->overrideSorting) skip = true;
                break;
            case UiKind::Group:
                if (ui->enabled()) {
                    auto* group = static_cast<CanvasGroup*>(ui);
                    // Groups multiply: 0.5 inside 0.5 leaves 0.25. The item is made after this
                    // loop, so a group also affects the graphic on its own object, whatever the
                    // component order.
                    s.alpha *= group->alpha();
                    s.blocks = s.blocks && group->blocksRaycasts;
                    s.interactable = s.interactable && group->interactable;
                }
                break;
            case UiKind::Renderer: renderer = static_cast<CanvasRenderer*>(ui); break;
            case UiKind::Graphic:
                // Only the first enabled graphic on an object is drawn.
                if (ui->enabled() && !graphic) {
                    graphic = static_cast<Graphic*>(ui);
                    graphicWatch = static_cast<int>(componentWatches_.size() - 1);
                }
                break;
            case UiKind::Clip:
                if (ui->enabled()) {
                    clips = true;
                    if (auto* mask = dynamic_cast<Mask*>(ui); mask && !mask->showMaskGraphic) hideOwn = true;
                }
                break;
            case UiKind::Other: break;
        }
    }
    RectTransform* rt = g.rectTransform();
    {
        Watch& w = watches_[wi];
        w.version = g.transform().version();
        if (rt) {
            w.anchorMin = rt->anchorMin;
            w.anchorMax = rt->anchorMax;
            w.pivot = rt->pivot;
            w.sizeDelta = rt->sizeDelta;
        }
        w.firstComponent = firstComponent;
        w.componentCount = static_cast<uint32_t>(componentWatches_.size() - firstComponent);
        w.childCount = static_cast<uint32_t>(g.children().size());
        // Tells CheckNode whether child watches follow; without it, the children of a skipped
        // object would be compared with unrelated watches.
        w.descended = !skip;
    }
    if (skip) return;
    const Rect own = rt ? rt->RectIn(s.parentRect) : Rect{};
    // An object without a rectangle can neither draw nor clip, but its children are still walked.
    if (rt && (graphic || clips)) {
        UiItem item;
        item.toScreen = s.canvasToScreen * rt->localToWorldMatrix();
        item.rect = own;
        Corners(item.toScreen, own, item.corners);
        if (graphic) {
            item.graphic = graphic;
            item.canvas = drawCanvas;
            // The renderer's alpha fades this graphic alone, whereas group alpha stays in the
            // state and is passed on.
            item.alpha = s.alpha * (renderer ? renderer->alpha() : 1.0f);
            // Taken before this object's own clip is added below, so a clipping object doesn't cut
            // its own graphic.
            item.clip = s.clip;
            item.clipped = s.clipped;
            item.visible = !hideOwn;
            item.blocksRaycasts = graphic->raycastTarget && s.blocks;
            item.interactable = s.interactable;
            item.content = graphic->ContentHash();
            // Set before the push, while the list's size is still the index the new item will get.
            componentWatches_[static_cast<size_t>(graphicWatch)].item = static_cast<int>(items_.size());
            items_.push_back(item);
        }
        if (clips) {
            Rect b = Bounds(item.corners);
            // Nested clips can only shrink the area: x spans 0..100 and 50..200 leave 50..100.
            // Clips are upright boxes, so a rotated one cuts along its bounding box.
            s.clip = s.clipped ? Intersect(s.clip, b) : b;
            s.clipped = true;
        }
    }
    // Below an object without a rectangle, anchors refer to the logical screen.
    s.parentRect = rt ? own : ScreenRect();
    for (auto& child : g.children()) Walk(*child, s, drawCanvas, false);
}

// Goes backwards, since the last item drawn lies on top. Visibility, alpha and `interactable`
// aren't consulted; a caller reads them from the item. The pointer leads into items_ and doesn't
// outlast a change of that list.
const UiItem* UiSystem::Raycast(Vector2 p) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->blocksRaycasts && it->Contains(p)) return &*it;
    return nullptr;
}

void UiSystem::RaycastAll(Vector2 p, std::vector<const UiItem*>& out) const {
    out.clear();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->blocksRaycasts && it->Contains(p)) out.push_back(&*it);
}

void UiSystem::BuildMesh(UiMesh& mesh, float pixelScale) const {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Address and version must both match, so another mesh, or this one with a different version,
    // is filled again.
    if (!itemsChanged_ && &mesh == builtMesh_ && mesh.version == builtVersion_ && pixelScale == builtScale_ &&
        atlas.generation() == builtGeneration_)
        return;
    // An atlas emptied half-way would leave stale glyphs: build once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        mesh.Clear();
        uint64_t generation = atlas.generation();
        for (const UiItem& item : items_) {
            if (!item.visible || item.alpha <= 0.0f) continue;
            if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
            // The quads depend on the element's place, alpha and clip, its content and the raster.
            UiHash key;
            // Anything that PopulateMesh reads from the item and that can change must be in this
            // key or in the content hash, or stale quads would be reused.
            key.Add(item.toScreen).Add(item.rect).Add(item.alpha).Add(item.clipped).Add(item.content);
            if (item.clipped) key.Add(item.clip);
            key.Add(pixelScale).Add(generation).Add(cacheEpoch_);
            UiQuadCache& cache = item.graphic->quads_;
            // The key was made before PopulateMesh runs. If adding glyphs empties the atlas, the
            // second pass uses the new generation, and quads stored under the old one no longer
            // match.
            if (!cache.valid || cache.key != key.value) {
                cache.quads.Clear();
                UiMeshContext ctx(cache.quads, item, pixelScale);
                item.graphic->PopulateMesh(ctx);
                cache.key = key.value;
                cache.valid = true;
            }
            for (const UiBatch& b : cache.quads.batches) {
                // Batches also join across graphics, so neighbours with the same texture and clip
                // end up in one draw.
                if (JoinsLast(mesh, b)) {
                    mesh.batches.back().quadCount += b.quadCount;
                } else {
                    UiBatch joined = b;
                    // The cached index counts within the graphic's own quads, so it is replaced by
                    // the position in the whole mesh.
                    joined.firstQuad = mesh.quadCount();
                    mesh.batches.push_back(joined);
                }
                // Four vertices to a quad: a batch starting at quad 3 begins at vertex 12.
                auto first = cache.quads.vertices.begin() + b.firstQuad * 4;
                mesh.vertices.insert(mesh.vertices.end(), first, first + b.quadCount * 4);
            }
        }
        if (atlas.generation() == generation) break;
    }
    // Numbers start at 1, which keeps 0 free for its meaning of unknown.
    mesh.version = nextMeshVersion_++;
    builtMesh_ = &mesh;
    builtVersion_ = mesh.version;
    builtScale_ = pixelScale;
    builtGeneration_ = atlas.generation();
    itemsChanged_ = false;
}

void UiSystem::Draw(const OverlayContext& ctx) {
    Refresh();
    // Framebuffer pixels per logical pixel: 1600 over 800 gives 2. A logical width of zero falls
    // back to 1 and avoids the division.
    float scale = ctx.logicalWidth > 0 ? static_cast<float>(ctx.width) / static_cast<float>(ctx.logicalWidth) : 1.0f;
    BuildMesh(mesh_, scale);
    Graphics* graphics = engine_.FindModule<Graphics>();
    if (!graphics || !graphics->device()) return;
    if (!gl_ || gl_->device() != graphics->device()) {
        // A new context: the old one's names went with it.
        if (gl_) gl_->Forget();
        gl_ = std::make_unique<UiGl>(graphics->device());
    }
    gl_->Draw(mesh_, ctx);
}

// ---- screen points ----

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera*, Vector2& local) {
    Matrix4x4 inv = UiSystem::ToScreenMatrix(rect).Inverse();
    // The ray into the screen at that point, met with the rectangle's plane z = 0.
    Vector3 o = inv.MultiplyPoint3x4({screen.x, screen.y, 0});
    Vector3 d = inv.MultiplyVector({0, 0, 1});
    // The view direction runs along the plane, so t can't be computed. The point is accepted only
    // if it already lies in the plane, within a small tolerance.
    if (std::fabs(d.z) < 1e-6f) {
        if (std::fabs(o.z) > 1e-4f) return false;
        local = {o.x, o.y};
        return true;
    }
    // Solves o.z + d.z * t = 0. With o = (10, 20, 4) and d = (0.5, 0, 1), t is -4 and the local
    // point is (8, 20).
    float t = -o.z / d.z;
    local = {o.x + d.x * t, o.y + d.y * t};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    Rect r = rect.rect();
    // All four edges count as inside. No clip, mask or canvas order is considered, unlike in
    // Raycast.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace RectTransformUtility

}  // namespace Nabtopia::Platform
