/*
 * Draws a RenderScene with OpenGL 3.3 into an offscreen frame or a camera's render texture. A
 * frame runs BeginFrame, RenderCameras, then PresentToDefault or ReadFrame. For each camera,
 * RenderCamera draws the shadow map, clears, paints the sky, gathers and sorts the visible
 * submeshes and passes them to DrawItems. Meshes, textures and targets carry a GpuHandle holding
 * this device's id and GL names; the Bind methods create or refresh those on first use or when the
 * version changes. Names to be freed wait in a queue until the next BeginFrame or the destructor.
 * The GL context must be current throughout.
 */
#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Platform {

// Owns one linked GL program. The Set methods write to whichever program is in use, so
// glUseProgram must select this one first.
struct GlDevice::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    ~Program() {
        if (id) glDeleteProgram(id);
    }
    // Caches -1 too for a uniform the linker dropped or never saw; GL silently ignores writes to
    // location -1, so callers may set names a variant lacks.
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, const Vector3& v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    void Set(const char* n, const Color& c) { glUniform4f(Loc(n), c.r, c.g, c.b, c.a); }
    void Set3(const char* n, const Color& c) { glUniform3f(Loc(n), c.r, c.g, c.b); }
    void Set(const char* n, const Vector4& v) { glUniform4f(Loc(n), v.x, v.y, v.z, v.w); }
    // GL_FALSE means no transpose: m.m[0] is sent as the first column.
    void Set(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, &m.m[0][0]); }
};

namespace {

// GLSL wants #version ahead of everything else, so the defines that pick a variant go between it
// and the source.
std::unique_ptr<GlDevice::Program> Link(const char* vs, const char* fs, const std::string& defines, const char* what) {
    std::string head = "#version 330 core\n" + defines;
    auto p = std::make_unique<GlDevice::Program>();
    p->id = LinkGlProgram(head + vs, head + fs, std::string("shader ") + what);
    return p;
}

// The default minifying filter expects mipmaps, and this texture has a single level; without the
// explicit filter it would be incomplete and sample as black.
GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    uint8_t px[4] = {r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

// Six planes taken from the rows of the view-projection matrix. A point is inside when -w <= x, y,
// z <= w in clip space, so x >= -w becomes (r3 + r0) . p >= 0, and likewise for the rest. The
// planes are not normalised, which is enough for a sign test.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // For each plane, tests the box corner farthest along its normal; if even that one is behind,
    // the whole box is outside. A box near a frustum corner may pass though it is not visible,
    // which only costs a draw.
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 v{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
};

// The brightest directional light; on equal intensity the earlier one in the scene's list stays.
// Null when there is none.
Light* MainDirectionalLight(const RenderScene& scene) {
    Light* best = nullptr;
    for (Light* l : scene.lights())
        if (l->lightType == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace

// Registers first to get the id that marks GPU handles as this device's, and becomes the scene's
// backend last, once every GL object exists.
GlDevice::GlDevice(RenderScene& scene) : scene_(scene) {
    id_ = RegisterGpuDevice(this);
    try {
        // The position here is the ShaderKind value: ProgramFor indexes programs_ with it, so a
        // new kind must be added at the same place in both.
        const std::string kinds[4] = {"#define LIT\n", "#define UNLIT\n", "#define TRANSPARENT\n", "#define EMISSION\n"};
        for (int i = 0; i < 4; ++i)
            programs_.push_back(Link(GlShaders::kMeshVertex, GlShaders::kMeshFragment, kinds[i], ShaderKindName(static_cast<ShaderKind>(i))));
        shadowProgram_ = Link(GlShaders::kShadowVertex, GlShaders::kShadowFragment, "", "shadow");
        skyProgram_ = Link(GlShaders::kSkyVertex, GlShaders::kSkyFragment, "", "sky");
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the registration has to be
        // undone here.
        UnregisterGpuDevice(id_);
        throw;
    }
    glGenVertexArrays(1, &emptyVao_);
    whiteTex_ = SolidTexture(255, 255, 255, 255);
    blackTex_ = SolidTexture(0, 0, 0, 255);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one and returns the result; with linear
    // filtering GL may blend neighbouring comparisons, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth only. Without these two calls it would name a colour attachment
    // that does not exist.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_.SetBackend(this);
}

// Detaches from the scene only if another backend has not taken over. The queue is drained after
// unregistering, so releases queued up to then are still deleted. The programs are freed with the
// members afterwards, so the context must outlive the whole destructor.
GlDevice::~GlDevice() {
    if (scene_.backend() == this) scene_.SetBackend(nullptr);
    UnregisterGpuDevice(id_);
    FlushReleases();
    glDeleteVertexArrays(1, &emptyVao_);
    GLuint texs[] = {whiteTex_, blackTex_, shadowTex_, frameColor_};
    glDeleteTextures(4, texs);
    glDeleteFramebuffers(1, &shadowFbo_);
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
}

// Only records the names and makes no GL call; FlushReleases does the deleting.
void GlDevice::QueueRelease(GpuKind kind, const GpuHandle& handle) { releases_.emplace_back(kind, handle); }

// The layout of names must match what the creating code stored: vertex array, vertex buffer and
// index buffer for a mesh (BindMesh), framebuffer, colour texture and depth renderbuffer for a
// target (TargetFbo).
void GlDevice::FlushReleases() {
    for (auto& [kind, h] : releases_) {
        switch (kind) {
            case GpuKind::Mesh:
                glDeleteVertexArrays(1, &h.names[0]);
                glDeleteBuffers(2, &h.names[1]);
                break;
            case GpuKind::Texture: glDeleteTextures(1, &h.names[0]); break;
            case GpuKind::RenderTarget:
                glDeleteFramebuffers(1, &h.names[0]);
                glDeleteTextures(1, &h.names[1]);
                glDeleteRenderbuffers(1, &h.names[2]);
                break;
        }
    }
    releases_.clear();
}

// Leaves the mesh's vertex array bound, ready for glDrawElements. A handle from another device is
// dropped and rebuilt, since its names mean nothing here.
void GlDevice::BindMesh(const Mesh& mesh) {
    GpuHandle& h = mesh.gpu();
    if (h.device != id_) {
        h = GpuHandle{};
        h.device = id_;
        glGenVertexArrays(1, &h.names[0]);
        glGenBuffers(2, &h.names[1]);
        glBindVertexArray(h.names[0]);
        glBindBuffer(GL_ARRAY_BUFFER, h.names[1]);
        // The index buffer binding is stored in the vertex array, so that must be bound first.
        // This is also why the upload below binds only the vertex buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.names[2]);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv2)));
    } else {
        glBindVertexArray(h.names[0]);
    }
    // Edits to vertices or indices reach the GPU only once the mesh's version has changed.
    if (h.version != mesh.version()) {
        glBindBuffer(GL_ARRAY_BUFFER, h.names[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
        h.version = mesh.version();
    }
}

// Leaves `unit` active, so callers that go on to touch another unit must select it themselves.
// Null binds the 1x1 white texture, and shaders can sample without a special case.
void GlDevice::BindTexture(const Texture* texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, whiteTex_);
        return;
    }
    GpuHandle& h = texture->gpu();
    if (h.device != id_) {
        h = GpuHandle{};
        h.device = id_;
        glGenTextures(1, &h.names[0]);
    }
    glBindTexture(GL_TEXTURE_2D, h.names[0]);
    if (h.version != texture->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        // Mipmaps are made only for bilinear textures; point filtering uses nearest both ways.
        // Filter and wrap are set together with the pixels, so changing them shows only after a
        // version change.
        bool mips = texture->mipmaps && texture->filter == TextureFilter::Bilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = texture->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        h.version = texture->version();
    }
}

// Creates the target if needed, so a target no camera has drawn to yet still gives a usable
// texture name.
unsigned GlDevice::RenderTargetTexture(const RenderTexture& target) {
    TargetFbo(target);
    return target.gpu().names[1];
}

// Creates the framebuffer on first use and afterwards just returns its name. Creation leaves the
// new framebuffer and texture bound while a later call binds nothing, so callers bind what they
// need themselves.
unsigned GlDevice::TargetFbo(const RenderTexture& target) {
    GpuHandle& h = target.gpu();
    if (h.device == id_) return h.names[0];
    h = GpuHandle{};
    h.device = id_;
    glGenFramebuffers(1, &h.names[0]);
    glGenTextures(1, &h.names[1]);
    glBindTexture(GL_TEXTURE_2D, h.names[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, h.names[0]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.names[1], 0);
    if (target.depthBits() > 0) {
        glGenRenderbuffers(1, &h.names[2]);
        glBindRenderbuffer(GL_RENDERBUFFER, h.names[2]);
        // Asking for 16 bits or fewer gives a 16-bit buffer and anything above gives 24; at 0 the
        // target has no depth buffer and draws to it go untested.
        glRenderbufferStorage(GL_RENDERBUFFER, target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, target.width(),
                              target.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, h.names[2]);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render target is incomplete");
    return h.names[0];
}

// Sizes below 1 become 1, so a minimised window still has a valid frame. Storage is reallocated
// only when the size changes, under the same GL names.
void GlDevice::BeginFrame(int width, int height) {
    FlushReleases();
    width = std::max(1, width);
    height = std::max(1, height);
    if (!frameFbo_ || width != frameW_ || height != frameH_) {
        if (!frameFbo_) {
            glGenFramebuffers(1, &frameFbo_);
            glGenTextures(1, &frameColor_);
            glGenRenderbuffers(1, &frameDepth_);
        }
        frameW_ = width;
        frameH_ = height;
        glBindTexture(GL_TEXTURE_2D, frameColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
    // glClear obeys the scissor box and the depth mask, so both are reset or part of the last
    // frame would survive.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlDevice::RenderCameras() {
    // The cameras share one frame, so a later one draws over what earlier ones left, according to
    // its clear flags.
    for (Camera* c : scene_.SortedCameras()) RenderCamera(*c);
}

// Stretches the frame over the window, filtering only when the sizes differ. The window's
// framebuffer stays bound afterwards.
void GlDevice::PresentToDefault(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      frameW_ == windowWidth && frameH_ == windowHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the frame to the CPU, bottom row first as GL delivers it. This waits for the GPU to
// finish drawing.
std::shared_ptr<Texture> GlDevice::ReadFrame() {
    auto t = std::make_shared<Texture>(std::max(1, frameW_), std::max(1, frameH_), "screen");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameW_, frameH_, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    t->Apply();
    return t;
}

// Copies part of a target into dest at (dx, dy). Returns false and leaves dest alone when the
// target has no framebuffer on this device, dx or dy is negative after clipping, or nothing
// overlaps.
bool GlDevice::ReadPixels(const RenderTexture& target, const RectInt& source, Texture& dest, int dx, int dy) {
    if (target.gpu().device != id_) return false;
    // Clip the copy to both pictures.
    int x0 = std::max(source.x, 0), y0 = std::max(source.y, 0);
    int x1 = std::min(source.x + source.width, target.width()), y1 = std::min(source.y + source.height, target.height());
    // Whatever is cut from the left or bottom of the source moves the destination by as much.
    // Source x -2, width 10, dx 0 and an 8 wide dest: x0 is 0, dx becomes 2 and x1 drops from 8 to
    // 6, so six columns land in 2 to 7.
    dx += x0 - source.x;
    dy += y0 - source.y;
    x1 = std::min(x1, x0 + dest.width() - dx);
    y1 = std::min(y1, y0 + dest.height() - dy);
    if (dx < 0 || dy < 0 || x1 <= x0 || y1 <= y0) return false;
    int w = x1 - x0, h = y1 - y0;
    std::vector<Color32> buf(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.gpu().names[0]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // Row by row, since dest is usually wider than the copied block.
    for (int y = 0; y < h; ++y)
        std::memcpy(&dest.pixels()[static_cast<size_t>(dy + y) * dest.width() + dx], &buf[static_cast<size_t>(y) * w], w * sizeof(Color32));
    dest.Apply();
    return true;
}

GlDevice::Program& GlDevice::ProgramFor(const Material& m) { return *programs_[static_cast<int>(m.shader())]; }

// Fits an orthographic box around the casters as seen along the light and draws their depth.
// Casters outside the camera's view count too, as their shadows may fall into it. shadowValid_
// turns true only at the end; with no casters it stays false and DrawItems switches shadows off.
// Leaves the shadow framebuffer and viewport set, so the caller must restore its own.
void GlDevice::RenderShadowMap(const Camera& camera, const Vector3& lightDir) {
    // Only what the camera draws casts shadows: the preview models keep clear of the cabinet's.
    const std::vector<Renderer*>& casters = scene_.renderers();
    shadowValid_ = false;
    // Looking along the up vector leaves the rotation undefined, so a nearly vertical light uses
    // the forward axis instead.
    Quaternion rot = Quaternion::LookRotation(lightDir, std::fabs(lightDir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    Matrix4x4 lightView = Matrix4x4::Rotate(rot).Inverse();
    Bounds ls;
    bool any = false;
    for (Renderer* r : casters) {
        Bounds b;
        if (!r->castShadows || !camera.DrawsLayer(r->gameObject().layer()) || !r->GetWorldBounds(b)) continue;
        Bounds l = b.Transformed(lightView);
        ls.min = any ? Vector3::Min(ls.min, l.min) : l.min;
        ls.max = any ? Vector3::Max(ls.max, l.max) : l.max;
        any = true;
    }
    if (!any) return;
    // Depth reaches past the casters so that receivers behind them compare correctly.
    float pad = 0.01f + (ls.max.x - ls.min.x + ls.max.y - ls.min.y) * 0.01f;
    Matrix4x4 proj = Matrix4x4::Orthographic(ls.min.x - pad, ls.max.x + pad, ls.min.y - pad, ls.max.y + pad, ls.min.z - 1.0f,
                                             ls.max.z + 50.0f);
    Matrix4x4 vp = proj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_->id);
    shadowProgram_->Set("uViewProj", vp);
    for (Renderer* r : casters) {
        Mesh* mesh = r->drawnMesh();
        if (!r->castShadows || !camera.DrawsLayer(r->gameObject().layer()) || !mesh || mesh->indices.empty()) continue;
        // One opaque material is enough for the whole mesh to cast, as it is drawn here in a
        // single call over all submeshes.
        bool opaque = false;
        for (auto& m : r->materials) opaque |= m && !m->transparent();
        if (!opaque) continue;
        BindMesh(*mesh);
        shadowProgram_->Set("uModel", r->transform().localToWorldMatrix());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMatrix_ = vp;
    shadowValid_ = true;
}

// Paints the background behind everything. Depth is neither tested nor written, so the scene drawn
// later covers it. Uses the viewport and scissor box set by RenderCamera and changes texture units
// 0 and 1.
void GlDevice::DrawSky(const Camera& camera) {
    const SkyState& sky = scene_.sky;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_->id);
    Program& p = *skyProgram_;
    p.Set("uInvViewProj", camera.viewProjectionMatrix().Inverse());
    p.Set("uCameraPos", camera.transform().position());
    p.Set3("uTop", sky.topColor);
    p.Set3("uHorizon", sky.horizonColor);
    p.Set3("uGround", sky.groundColor);
    p.Set("uHasTexA", sky.texture ? 1 : 0);
    p.Set("uHasTexB", sky.blendTexture ? 1 : 0);
    BindTexture(sky.texture.get(), 0);
    BindTexture(sky.blendTexture.get(), 1);
    p.Set("uTexA", 0);
    p.Set("uTexB", 1);
    p.Set("uBlend", sky.blendTexture || sky.texture ? sky.blend : 0.0f);
    p.Set("uExposure", sky.exposure);
    p.Set("uRotation", sky.rotation * Mathf::Deg2Rad);
    // The three vertices have no attributes, but the core profile still refuses to draw without a
    // bound vertex array.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Can be called within a frame or on its own; without a frame it begins one. Returns false when
// the camera's rectangle rounds to nothing.
bool GlDevice::RenderCamera(Camera& camera) {
    ++stats_.cameras;
    Rect pr = camera.pixelRect();
    GLint vx, vy, vw, vh;
    if (camera.targetTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo(*camera.targetTexture));
        vx = static_cast<GLint>(std::lround(pr.x));
        vy = static_cast<GLint>(std::lround(pr.y));
        vw = static_cast<GLint>(std::lround(pr.width));
        vh = static_cast<GLint>(std::lround(pr.height));
    } else {
        if (!frameFbo_) BeginFrame(Screen::width(), Screen::height());
        // Camera rectangles are in logical pixels while the frame may be larger: an 800 wide
        // screen on a 1600 wide frame gives sx 2.
        float sx = static_cast<float>(frameW_) / Screen::width(), sy = static_cast<float>(frameH_) / Screen::height();
        vx = static_cast<GLint>(std::lround(pr.x * sx));
        vy = static_cast<GLint>(std::lround(pr.y * sy));
        // Rounding the edges and not the width keeps neighbouring cameras flush. Two halves of 101
        // pixels meet at 50.5, which rounds to 51, giving widths 51 and 50; rounded widths would
        // add up to 102.
        vw = static_cast<GLint>(std::lround((pr.x + pr.width) * sx)) - vx;
        vh = static_cast<GLint>(std::lround((pr.y + pr.height) * sy)) - vy;
    }
    if (vw <= 0 || vh <= 0) return false;

    // Shadow map first: it binds its own target.
    Light* sun = MainDirectionalLight(scene_);
    shadowValid_ = false;
    if (sun && sun->shadows != LightShadows::None && sun->shadowStrength > 0) {
        RenderShadowMap(camera, sun->transform().forward());
        glBindFramebuffer(GL_FRAMEBUFFER, camera.targetTexture ? TargetFbo(*camera.targetTexture) : frameFbo_);
    }

    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box is what keeps this camera from wiping the
    // others' parts of the frame.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const SkyState& sky = scene_.sky;
    bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && sky.visible;
    // A skybox camera clears to its colour as well, which is what shows when the sky is hidden.
    // Depth and Nothing keep the picture drawn before.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        // A picture drawn for the interface keeps its background's alpha, so a clear
        // background lets the page show through; the screen itself stays opaque.
        glClearColor(bg.r, bg.g, bg.b, camera.targetTexture ? bg.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (drawSky) DrawSky(camera);

    // Gather what this camera sees.
    Matrix4x4 vp = camera.viewProjectionMatrix();
    Frustum frustum(vp);
    Vector3 camPos = camera.transform().position();
    Vector3 camFwd = camera.transform().forward();
    items_.clear();
    for (Renderer* r : scene_.renderers()) {
        if (!camera.DrawsLayer(r->gameObject().layer())) continue;
        Mesh* mesh = r->drawnMesh();
        Bounds b;
        if (!mesh || !r->GetWorldBounds(b) || !frustum.Intersects(b)) continue;
        ++stats_.objects;
        // Depth along the view direction to the centre of the bounds, shared by all submeshes of
        // the renderer.
        float dist = Vector3::Dot(b.center() - camPos, camFwd);
        int n = mesh->subMeshCount();
        for (int i = 0; i < n; ++i) {
            // When there are fewer materials than submeshes the last one is reused: three
            // submeshes with two materials take 0, 1, 1.
            Material* m = r->materials.empty() ? nullptr : r->materials[std::min<size_t>(i, r->materials.size() - 1)].get();
            if (!m) continue;
            items_.push_back({r, mesh, i, m, dist, m->renderQueue()});
        }
    }
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // The queues are equal from here on, so looking at one item is enough. Remaining ties keep
        // the order of gathering because the sort is stable.
        bool transparent = a.queue >= 2500;
        // Opaques near to far so that hidden fragments fail the depth test before
        // shading (the software rasteriser gains most from it); transparents far to near.
        if (transparent) return a.distance > b.distance;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.material->shader() < b.material->shader();
    });

    // Per-camera uniforms, once per program.
    Color ambSky = sky.ambientSky, ambEq = sky.ambientEquator, ambGround = sky.ambientGround;
    // At most four, taken in scene order and not by distance or brightness.
    std::vector<Light*> points;
    for (Light* l : scene_.lights())
        if (l->lightType == LightType::Point && points.size() < 4) points.push_back(l);
    std::vector<Projector*> projectors;
    for (Projector* p : scene_.projectors())
        if (projectors.size() < 4) projectors.push_back(p);
    // GL keeps uniform values in each program, so every one must be given the camera's values
    // before DrawItems switches between them.
    for (auto& prog : programs_) {
        Program& p = *prog;
        glUseProgram(p.id);
        p.Set("uViewProj", vp);
        p.Set("uCameraPos", camPos);
        p.Set3("uAmbientSky", ambSky);
        p.Set3("uAmbientEquator", ambEq);
        p.Set3("uAmbientGround", ambGround);
        p.Set("uHasDirLight", sun ? 1 : 0);
        if (sun) {
            p.Set("uLightDir", sun->transform().forward());
            p.Set3("uLightColor", sun->color * sun->intensity);
        }
        p.Set("uShadowMatrix", shadowMatrix_);
        p.Set("uShadowStrength", sun ? Mathf::Clamp01(sun->shadowStrength) : 0.0f);
        p.Set("uShadowBias", sun ? sun->shadowBias : 0.0f);
        p.Set("uShadowTexel", 1.0f / shadowSize_);
        // Texture units are fixed: 0 for the material, 1 for the shadow map, 2 for the lightmap.
        // DrawItems binds to 0 and 2 accordingly.
        p.Set("uMainTex", 0);
        p.Set("uShadowMap", 1);
        p.Set("uLightmap", 2);
        p.Set("uPointCount", static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            Vector3 pos = points[i]->transform().position();
            std::string idx = "[" + std::to_string(i) + "]";
            p.Set(("uPointPosRange" + idx).c_str(), Vector4{pos.x, pos.y, pos.z, points[i]->range});
            p.Set3(("uPointColor" + idx).c_str(), points[i]->color * points[i]->intensity);
        }
        p.Set("uProjectorCount", static_cast<int>(projectors.size()));
        for (size_t i = 0; i < projectors.size(); ++i) {
            Projector* pj = projectors[i];
            std::string idx = "[" + std::to_string(i) + "]";
            Vector3 f = pj->transform().forward();
            p.Set(("uProjector" + idx).c_str(), pj->worldToProjectorMatrix());
            p.Set(("uProjectorParams" + idx).c_str(), Vector4{pj->orthographicSize, pj->aspectRatio, pj->nearClipPlane, pj->farClipPlane});
            p.Set(("uProjectorColor" + idx).c_str(), pj->color);
            p.Set(("uProjectorExtra" + idx).c_str(), Vector4{pj->softness, f.x, f.y, f.z});
        }
    }
    // Must come after DrawSky, which puts its blend texture on unit 1. DrawItems leaves that unit
    // alone, so one binding serves all items.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);

    glEnable(GL_DEPTH_TEST);
    // Undoes the shadow pass's GL_LESS and the sky's disabled depth test.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    DrawItems(camera, items_);

    // The last item may have been transparent, leaving blending on and depth writes off, which
    // would spoil the next clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (camera.targetTexture) {
        camera.targetTexture->hasContents = true;
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    }
    // Keeps later index buffer bindings from landing in the last mesh's vertex array.
    glBindVertexArray(0);
    return true;
}

// Draws the items in the order given, setting program and material state only when it changes.
// Relies on RenderCamera for the per-camera uniforms, the shadow map on unit 1 and the depth and
// winding state.
void GlDevice::DrawItems(const Camera& camera, std::vector<DrawItem>& items) {
    Program* current = nullptr;
    const Material* boundMaterial = nullptr;
    uint64_t boundVersion = 0;
    Light* sun = MainDirectionalLight(scene_);
    for (DrawItem& it : items) {
        Program& p = ProgramFor(*it.material);
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
            // Material uniforms belong to the program, so after a switch they must be sent again
            // even for the same material.
            boundMaterial = nullptr;
        }
        const Material& m = *it.material;
        // The version catches a material that was edited since it was bound.
        if (&m != boundMaterial || m.version() != boundVersion) {
            p.Set("uColor", m.color());
            TexturePtr tex = m.mainTexture();
            BindTexture(tex.get(), 0);
            Vector2 off = m.GetTextureOffset("_MainTex"), sc = m.GetTextureScale("_MainTex");
            p.Set("uMainST", Vector4{sc.x, sc.y, off.x, off.y});
            if (m.shader() == ShaderKind::Emission) {
                p.Set("uEmissionColor", m.GetColor("_EmissionColor"));
                p.Set("uEmissionLM", m.GetFloat("_EmissionLM"));
            }
            // Transparent surfaces do not write depth, so others behind or between them are not
            // cut off, and both of their sides are drawn.
            if (m.transparent()) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            boundMaterial = &m;
            boundVersion = m.version();
        }
        Renderer& r = *it.renderer;
        const Matrix4x4& model = r.transform().localToWorldMatrix();
        p.Set("uModel", model);
        // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched
        // by 2 along x needs its normals scaled by 0.5 there.
        p.Set("uNormalMat", model.Inverse().Transposed());
        // 0 is no shadow, 1 hard and 2 soft.
        p.Set("uShadowOn", r.receiveShadows && shadowValid_ && sun ? (sun->shadows == LightShadows::Soft ? 2 : 1) : 0);
        const TexturePtr* lm = nullptr;
        // An index out of range or an empty slot simply means no lightmap.
        if (r.lightmapIndex >= 0 && r.lightmapIndex < static_cast<int>(scene_.lightmaps.size()) && scene_.lightmaps[r.lightmapIndex].lightmapColor)
            lm = &scene_.lightmaps[r.lightmapIndex].lightmapColor;
        p.Set("uHasLightmap", lm ? 1 : 0);
        if (lm) {
            BindTexture(lm->get(), 2);
            glActiveTexture(GL_TEXTURE0);
        }
        // A scale of zero in both axes counts as unset and becomes the whole lightmap.
        p.Set("uLightmapST", r.lightmapScaleOffset.x == 0 && r.lightmapScaleOffset.y == 0 ? Vector4{1, 1, 0, 0}
                                                                                           : Vector4{r.lightmapScaleOffset.x, r.lightmapScaleOffset.y,
                                                                                                     r.lightmapScaleOffset.z, r.lightmapScaleOffset.w});
        // Projected blobs skip the ignored layers.
        bool ignored = false;
        for (Projector* pj : scene_.projectors())
            if ((static_cast<uint32_t>(pj->ignoreLayers) >> r.gameObject().layer()) & 1u) ignored = true;
        // Replaces the count set per camera, so it is sent for every item; the limit of 4 must
        // match the one in RenderCamera.
        p.Set("uProjectorCount", ignored ? 0 : static_cast<int>(std::min<size_t>(scene_.projectors().size(), 4)));
        BindMesh(*it.mesh);
        Mesh::SubMesh sm = it.mesh->GetSubMesh(it.subMesh);
        // With an index buffer bound the last argument is a byte offset: firstIndex 36 becomes
        // 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    (void)camera;
}

}  // namespace Nabtopia::Platform
