/*
 * Draws the interface mesh over a framebuffer with one shader program, one vertex array and a
 * texture copy of the glyph atlas. Each draw refreshes the vertex, index and atlas data only where
 * it has changed, sets the blending state, then issues one call per batch with that batch's clip
 * and texture. The OpenGL context must be current for construction, drawing and release.
 */
#include "platform/ui/UiGl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/GlDevice.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

namespace {

// Positions are in logical units from the bottom-left: on an 800-wide screen, x = 0, 400 and 800
// map to -1, 0 and 1. Mode 1 marks glyph quads, whose uv arrives in atlas pixels.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uAtlasSize;
uniform int uMode;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = uMode == 1 ? aUV / uAtlasSize : aUV;
    vColor = aColor;
}
)";

// The atlas has a single red channel holding coverage, so in mode 1 it scales the alpha and the
// colour comes from the vertex alone.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

UiGl::UiGl(GlDevice* device) : device_(device) {
    program_ = LinkGlProgram(kVertex, kFragment, "interface shader");
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uAtlasSize_ = glGetUniformLocation(program_, "uAtlasSize");
    uMode_ = glGetUniformLocation(program_, "uMode");
    uTex_ = glGetUniformLocation(program_, "uTex");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so Draw gets its indices back just by binding vao_.
    // The GL_ARRAY_BUFFER binding isn't recorded, which is why Draw binds vbo_ again before
    // uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    // Attributes 0, 1 and 2 must match the layout locations in the vertex shader; each pointer
    // captures the vbo_ bound above.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiGl::~UiGl() { Release(device_); }

// Ends in Forget, so a second call, or the destructor after an explicit release, finds program_ at
// 0 and deletes nothing.
void UiGl::Release(GlDevice* device) {
    if (device && program_) {
        glDeleteProgram(program_);
        glDeleteVertexArrays(1, &vao_);
        GLuint buffers[] = {vbo_, ebo_};
        glDeleteBuffers(2, buffers);
        glDeleteTextures(1, &atlas_);
    }
    Forget();
}

// Drops the names without any OpenGL call, which suits a context that is already gone. Draw
// returns at once from then on.
void UiGl::Forget() {
    program_ = vao_ = vbo_ = ebo_ = atlas_ = 0;
    device_ = nullptr;
}

void UiGl::UploadAtlas() {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Skips the upload while the version and both dimensions match the last one.
    if (atlas.version() == atlasVersion_ && atlas.width() == atlasW_ && atlas.height() == atlasH_) return;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are one byte per pixel and tightly packed. Under the default alignment of 4, a width of
    // 510 would be read as 512 bytes a row and the image would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the atlas is its top; glyph quads carry uv in atlas rows, so the texture
    // simply holds the rows in the same order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
    atlasW_ = atlas.width();
    atlasH_ = atlas.height();
    atlasVersion_ = atlas.version();
}

void UiGl::Draw(const UiMesh& mesh, const OverlayContext& ctx) {
    // The logical size is a divisor, in the scale below and in the shader, so an empty one draws
    // nothing.
    if (!program_ || mesh.vertices.empty() || ctx.logicalWidth <= 0 || ctx.logicalHeight <= 0) return;
    const size_t quads = mesh.vertices.size() / 4;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = mesh.vertices.size() * sizeof(UiVertex);
    // The same quads as last frame are in the buffer already.
    if (mesh.version == 0 || mesh.version != uploadedMesh_) {
        if (bytes > vertexCapacity_) {
            // At least doubles, so a slowly growing mesh seldom reallocates: from 1000 bytes, a
            // need for 1200 allocates 2000. The old contents are lost, and the upload below fills
            // the buffer again.
            vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.vertices.data());
        uploadedMesh_ = mesh.version;
    }
    // Indices depend only on the number of quads, so they are rebuilt only when a mesh needs more
    // than before. Quad 1 gets 4, 5, 6 and 4, 6, 7, two triangles sharing a diagonal.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q) {
            uint32_t b = q * 4;
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(b + k);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    // Must come before uAtlasSize is set, which reads the dimensions stored by the upload.
    UploadAtlas();

    glBindFramebuffer(GL_FRAMEBUFFER, ctx.framebuffer);
    glViewport(0, 0, ctx.width, ctx.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are not premultiplied, hence the source alpha factor. Alpha is blended apart so that
    // coverage adds up: 0.5 over 0.5 gives 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(ctx.logicalWidth), static_cast<float>(ctx.logicalHeight));
    glUniform2f(uAtlasSize_, static_cast<float>(std::max(1, atlasW_)), static_cast<float>(std::max(1, atlasH_)));
    glUniform1i(uTex_, 0);
    // Clips are in logical units but glScissor takes framebuffer pixels, so they are scaled by
    // these two ratios.
    const float sx = static_cast<float>(ctx.width) / static_cast<float>(ctx.logicalWidth);
    const float sy = static_cast<float>(ctx.height) / static_cast<float>(ctx.logicalHeight);
    // With the depth test off, the order of the batches decides what lies on top: later ones cover
    // earlier ones.
    for (const UiBatch& b : mesh.batches) {
        if (b.quadCount <= 0) continue;
        if (b.clipped) {
            // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 at scale
            // 1.5 is 15.6 to 30.3, which becomes 15 to 31.
            int x0 = static_cast<int>(std::floor(b.clip.xMin() * sx)), y0 = static_cast<int>(std::floor(b.clip.yMin() * sy));
            int x1 = static_cast<int>(std::ceil(b.clip.xMax() * sx)), y1 = static_cast<int>(std::ceil(b.clip.yMax() * sy));
            // An empty clip hides the whole batch, and glScissor rejects negative sizes.
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            // An earlier batch may have left its scissor on.
            glDisable(GL_SCISSOR_TEST);
        }
        int mode = 0;
        switch (b.kind) {
            case UiTextureKind::White: device_->BindTexture(nullptr, 0); break;
            case UiTextureKind::Texture: device_->BindTexture(b.texture, 0); break;
            case UiTextureKind::RenderTexture: {
                unsigned name = b.renderTexture ? device_->RenderTargetTexture(*b.renderTexture) : 0;
                // Making the target may have bound its framebuffer.
                glBindFramebuffer(GL_FRAMEBUFFER, ctx.framebuffer);
                glActiveTexture(GL_TEXTURE0);
                // A missing render texture, or one that yields no name, falls back to the null
                // texture used for white batches.
                if (name) glBindTexture(GL_TEXTURE_2D, name);
                else device_->BindTexture(nullptr, 0);
                // Bound again in case fetching the target's texture changed the vertex array, as
                // the draw below takes its indices from it.
                glBindVertexArray(vao_);
                break;
            }
            case UiTextureKind::Glyphs:
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, atlas_);
                mode = 1;
                break;
        }
        glUniform1i(uMode_, mode);
        // The last argument is a byte offset into the index buffer: a batch starting at quad 10
        // begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace Nabtopia::Platform
