#pragma once
// Materials: a shader kind and named properties, as the game sets them ("_Color",
// "_MainTex" with its offset and scale, "_EmissionColor", "_EmissionLM", ...).
// Renderers share a material unless one asks for its own instance.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

enum class ShaderKind {
    Lit,          // diffuse + a little specular, shadows, lightmaps, projectors
    Unlit,        // colour x texture, no lighting (backdrops, signs)
    Transparent,  // lit glass: alpha from _Color, rim and highlight, drawn after opaques
    Emission,     // lit plus _EmissionColor x _EmissionLM (claw lights)
    Cutout,       // lit, drawn only where the texture's alpha x _Color's reaches _Cutoff (default 0.5):
                  // pictures with holes (faces on heads); opaque otherwise, after the other opaques;
                  // its shadow is its whole mesh's
};

const char* ShaderKindName(ShaderKind kind);
// "Lit", "Unlit", "Transparent" (or "Glass"), "Emission"; case-insensitive.
bool ParseShaderKind(std::string_view name, ShaderKind& out);

struct TextureSlot {
    TexturePtr texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    // A copy with its own property values (the per-renderer instance).
    Material(const Material& other) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind kind);
    // 2000 for opaques, 2450 for cutouts, 3000 for transparents unless set; lower draws first.
    int renderQueue() const {
        if (renderQueue_ >= 0) return renderQueue_;
        return shader_ == ShaderKind::Transparent ? 3000 : shader_ == ShaderKind::Cutout ? 2450 : 2000;
    }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool transparent() const { return renderQueue() >= 2500; }

    bool HasProperty(std::string_view prop) const;
    Color GetColor(std::string_view prop) const;
    void SetColor(std::string_view prop, const Color& c);
    float GetFloat(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v);
    TexturePtr GetTexture(std::string_view prop) const;
    void SetTexture(std::string_view prop, TexturePtr texture);
    Vector2 GetTextureOffset(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, Vector2 offset);
    Vector2 GetTextureScale(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, Vector2 scale);

    // The "_Color" and "_MainTex" shorthands.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }
    // Bumped on every property change (renderers that cache uniforms compare it).
    uint64_t version() const { return version_; }

private:
    ShaderKind shader_;
    int renderQueue_ = -1;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Nabtopia::Platform
