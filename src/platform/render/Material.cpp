/*
 * Keeps a material's colours, floats and texture slots in three maps keyed by property name, and
 * turns shader kinds into text and back. The getters never insert: a missing name yields a fixed
 * default. The setters create a missing entry, and each raises version_, even when the new value
 * equals the old one, so a cache that compares versions sees the change. The constructor and
 * SetShader also seed the properties that the emission and cutout kinds need.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cctype>

namespace Nabtopia::Platform {

const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return "Lit";
        case ShaderKind::Unlit: return "Unlit";
        case ShaderKind::Transparent: return "Transparent";
        case ShaderKind::Emission: return "Emission";
        case ShaderKind::Cutout: return "Cutout";
    }
    // Reached only for a value outside the enum; inside the switch every kind returns.
    return "Lit";
}

// On an unknown name it returns false and leaves out as it was, so a caller can preset a fallback.
bool ParseShaderKind(std::string_view name, ShaderKind& out) {
    std::string n(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "lit") out = ShaderKind::Lit;
    else if (n == "unlit") out = ShaderKind::Unlit;
    else if (n == "transparent" || n == "glass") out = ShaderKind::Transparent;
    else if (n == "emission") out = ShaderKind::Emission;
    else if (n == "cutout") out = ShaderKind::Cutout;
    else return false;
    return true;
}

Material::Material(ShaderKind shader, std::string n) : name(std::move(n)), shader_(shader) {
    colors_["_Color"] = Color::White();
    if (shader == ShaderKind::Emission) {
        colors_["_EmissionColor"] = Color::White();
        floats_["_EmissionLM"] = 1.0f;
    }
    if (shader == ShaderKind::Cutout) floats_["_Cutoff"] = 0.5f;
}

// try_emplace fills only what is missing and nothing is removed: a cutout with _Cutoff 0.3,
// switched to Lit and back, still has 0.3.
void Material::SetShader(ShaderKind kind) {
    shader_ = kind;
    if (kind == ShaderKind::Emission) {
        colors_.try_emplace("_EmissionColor", Color::White());
        floats_.try_emplace("_EmissionLM", 1.0f);
    }
    if (kind == ShaderKind::Cutout) floats_.try_emplace("_Cutoff", 0.5f);
    ++version_;
}

bool Material::HasProperty(std::string_view prop) const {
    return colors_.count(prop) || floats_.count(prop) || textures_.count(prop);
}

// Black can mean unset or really black; HasProperty tells the two apart.
Color Material::GetColor(std::string_view prop) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color::Black() : it->second;
}

void Material::SetColor(std::string_view prop, const Color& c) {
    auto it = colors_.find(prop);
    // The lookup works on the string_view itself; a key string is built only when the property is
    // first set.
    if (it == colors_.end()) colors_.emplace(std::string(prop), c);
    else it->second = c;
    ++version_;
}

float Material::GetFloat(std::string_view prop) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view prop, float v) {
    auto it = floats_.find(prop);
    if (it == floats_.end()) floats_.emplace(std::string(prop), v);
    else it->second = v;
    ++version_;
}

TexturePtr Material::GetTexture(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second.texture;
}

namespace {
// Finds or creates a slot, so offset or scale may be set before the texture. HasProperty is then
// true while GetTexture still returns null.
TextureSlot& Slot(std::map<std::string, TextureSlot, std::less<>>& m, std::string_view prop) {
    auto it = m.find(prop);
    if (it == m.end()) it = m.emplace(std::string(prop), TextureSlot{}).first;
    return it->second;
}
}  // namespace

void Material::SetTexture(std::string_view prop, TexturePtr texture) {
    Slot(textures_, prop).texture = std::move(texture);
    ++version_;
}

Vector2 Material::GetTextureOffset(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view prop, Vector2 offset) {
    Slot(textures_, prop).offset = offset;
    ++version_;
}

// The default is 1, not 0, so an unset texture shows once across the uv range.
Vector2 Material::GetTextureScale(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(std::string_view prop, Vector2 scale) {
    Slot(textures_, prop).scale = scale;
    ++version_;
}

}  // namespace Nabtopia::Platform
