#pragma once
// Meshes, textures and materials named by data files, loaded once and shared.
//
//   mesh:     "box", "sphere", "spherePatch", "capsule", "cylinder", "roundedBox", "torus",
//             "quad", "plane" (unit primitives), {"primitive": "roundedBox", "size": [1, 2, 1],
//             "radius": 0.1} (with parameters: size, radius, height, tube, segments,
//             rings, sides, and arc [width, height] in degrees for the patch), or a glTF
//             file under assets ("meshes/Claw.glb")
//   texture:  a PNG file under assets ("textures/Body_Red.png")
//   material: a material file under assets ("materials/Body" = assets/materials/Body.json)
//             or the same description inline:
//             {"shader": "Lit", "renderQueue": 2000, "_Color": [1, 0, 0],
//              "_MainTex": "textures/a.png" or {"texture": "...", "offset": [0, 0], "scale": [1, 1]},
//              "_EmissionLM": 0.6, "_EmissionColor": "#ffe0a0"}
//             Keys starting with "_" are properties: a number is a float, three or four
//             numbers or "#rrggbb" a colour, any other string or {"texture"} a texture.
// Every path is relative to the assets folder and may not leave it.

#include <string>

#include "platform/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

// The shared asset; throws DataError naming the path.
MeshPtr LoadMeshAsset(const std::string& assetsDir, const std::string& relativePath);
MeshPtr PrimitiveMesh(const std::string& name);  // null for an unknown name
TexturePtr LoadTextureAsset(const std::string& assetsDir, const std::string& relativePath);
MaterialPtr LoadMaterialAsset(const std::string& assetsDir, const std::string& resourcePath);
// A new material from its description (textures resolved under assetsDir).
MaterialPtr MaterialFromJson(const Json& j, const std::string& assetsDir, const std::string& nameForMessages);

// The assets folder a data file is loaded against.
std::string AssetsDirOf(const LoadContext& ctx);

template <>
struct FieldTraits<MeshPtr> {
    static void Load(const Json& j, MeshPtr& out, LoadContext& ctx);
    static void Copy(const MeshPtr& from, MeshPtr& to, CopyContext&) { to = from; }
};
template <>
struct FieldTraits<TexturePtr> {
    static void Load(const Json& j, TexturePtr& out, LoadContext& ctx);
    static void Copy(const TexturePtr& from, TexturePtr& to, CopyContext&) { to = from; }
};
// Copies share the material, as instances of a template share their materials.
template <>
struct FieldTraits<MaterialPtr> {
    static void Load(const Json& j, MaterialPtr& out, LoadContext& ctx);
    static void Copy(const MaterialPtr& from, MaterialPtr& to, CopyContext&) { to = from; }
};

}  // namespace Nabtopia::Platform
