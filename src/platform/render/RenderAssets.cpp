/*
 * Turns JSON descriptions and asset paths into meshes, textures and materials. The FieldTraits
 * loaders choose between a primitive, a file and an inline description. The path loaders check the
 * path and then go through Cached, which returns the object still in use or makes a new one.
 * MeshError and TextureError are rethrown as DataError, so the field loaders have one type to
 * catch and report through the context. Loading a material file can load textures while the
 * material cache is locked, which works because each asset type has its own lock.
 */
#include "platform/render/RenderAssets.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;

namespace {

// Data files name assets inside the assets folder only.
fs::path SafeAssetPath(const std::string& assetsDir, const std::string& relative) {
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) throw DataError("\"" + relative + "\" is not a path inside the assets folder");
    // A ".." part is refused wherever it stands, even if the path would end up inside again:
    // "textures/../a.png" fails just as "../a.png" does.
    for (const auto& part : rel)
        if (part == "..") throw DataError("\"" + relative + "\" leaves the assets folder");
    // The absolute check has to come before this join, because fs::path's / drops the left side
    // when the right side is absolute.
    return fs::path(assetsDir) / rel;
}

// The cache holds weak references, so an asset lives as long as somebody uses it. Once the last
// shared_ptr is gone, the next request for the key makes it again.
template <class T>
std::shared_ptr<T> Cached(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
    // Each T gets its own mutex and map. The lock is held while make runs, so make must not ask
    // Cached for the same T: std::mutex is not recursive.
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<T>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock()) return live;
    // If make throws, nothing is stored and the next request tries again. A null result is not
    // remembered either, since its weak_ptr never locks.
    auto made = make();
    cache[key] = made;
    return made;
}

float NumberOr(const Json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw DataError(std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
}

int IntOr(const Json& j, const char* key, int fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer()) throw DataError(std::string("\"") + key + "\" must be a whole number");
    // Counts out of range are pulled in rather than refused: 0 gives 1 and 2000 gives 512. The
    // fallback is returned as it is.
    return Mathf::Clamp(j[key].get<int>(), 1, 512);
}

Vector3 Vec3Or(const Json& j, const char* key, Vector3 fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw DataError(std::string("\"") + key + "\" must be three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

MeshPtr BuildPrimitive(const std::string& name, const Json& p) {
    // One list serves all primitives, so a misspelt key is an error, but a known key that the
    // shape does not use is ignored: "radius" on a box changes nothing. "primitive" is listed
    // because an inline description arrives here whole.
    static const std::initializer_list<std::string_view> keys = {"primitive", "size", "radius", "height", "tube", "segments", "rings", "sides", "arc"};
    for (auto it = p.begin(); it != p.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) throw DataError("unknown primitive parameter \"" + it.key() + "\"");
    if (name == "box") return Mesh::Box(Vec3Or(p, "size", Vector3::One()));
    if (name == "sphere") return Mesh::Sphere(NumberOr(p, "radius", 0.5f), IntOr(p, "segments", 24), IntOr(p, "rings", 16));
    if (name == "spherePatch") {
        Vector2 arc{90, 90};
        if (p.contains("arc")) {
            const Json& a = p["arc"];
            if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number() || a[0].get<float>() <= 0 || a[1].get<float>() <= 0)
                throw DataError("\"arc\" must be two angles in degrees above 0 (width, height)");
            arc = {a[0].get<float>(), a[1].get<float>()};
        }
        return Mesh::SpherePatch(NumberOr(p, "radius", 0.5f), arc.x, arc.y, IntOr(p, "segments", 16), IntOr(p, "rings", 16));
    }
    // For a capsule, "rings" counts the rings of one cap, not of the whole shape.
    if (name == "capsule")
        return Mesh::Capsule(NumberOr(p, "radius", 0.5f), NumberOr(p, "height", 2.0f), IntOr(p, "segments", 24), IntOr(p, "rings", 8));
    if (name == "cylinder") return Mesh::Cylinder(NumberOr(p, "radius", 0.5f), NumberOr(p, "height", 2.0f), IntOr(p, "segments", 24));
    if (name == "roundedBox")
        return Mesh::RoundedBox(Vec3Or(p, "size", Vector3::One()), NumberOr(p, "radius", 0.1f), IntOr(p, "segments", 4));
    if (name == "torus")
        return Mesh::Torus(NumberOr(p, "radius", 0.5f), NumberOr(p, "tube", 0.15f), IntOr(p, "segments", 32), IntOr(p, "sides", 16));
    if (name == "quad") return Mesh::Quad(NumberOr(p, "size", 1.0f));
    if (name == "plane") return Mesh::Plane(NumberOr(p, "size", 10.0f));
    return nullptr;
}

}  // namespace

// The loading context's own resources come first, then the current engine's; without either, the
// folder is "assets" relative to the working directory.
std::string AssetsDirOf(const LoadContext& ctx) {
    if (ctx.resources) return ctx.resources->assetsDir();
    if (Engine* e = Engine::Current()) return e->resources().assetsDir();
    return "assets";
}

MeshPtr PrimitiveMesh(const std::string& name) {
    // These names must match the branches of BuildPrimitive. Checking them first keeps unknown
    // names out of the cache, and the null result tells the mesh field loader to try the string as
    // a file path.
    static const std::initializer_list<std::string_view> names = {"box", "sphere", "spherePatch", "capsule", "cylinder", "roundedBox", "torus", "quad", "plane"};
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return Cached<Mesh>("primitive:" + name, [&] { return BuildPrimitive(name, Json::object()); });
}

MeshPtr LoadMeshAsset(const std::string& assetsDir, const std::string& relativePath) {
    fs::path full = SafeAssetPath(assetsDir, relativePath);
    // The normalised path is the key, so "meshes/./a.glb" and "meshes/a.glb" share one mesh. Its
    // name is the spelling that was loaded first.
    return Cached<Mesh>(full.lexically_normal().string(), [&] {
        try {
            auto m = Mesh::LoadGltf(full);
            m->name = relativePath;
            return m;
        } catch (const MeshError& e) {
            throw DataError(e.what());
        }
    });
}

TexturePtr LoadTextureAsset(const std::string& assetsDir, const std::string& relativePath) {
    fs::path full = SafeAssetPath(assetsDir, relativePath);
    return Cached<Texture>(full.lexically_normal().string(), [&] {
        try {
            return Texture::LoadPng(full, relativePath);
        } catch (const TextureError& e) {
            throw DataError(e.what());
        }
    });
}

MaterialPtr MaterialFromJson(const Json& j, const std::string& assetsDir, const std::string& nameForMessages) {
    if (!j.is_object()) throw DataError(nameForMessages + ": a material is an object");
    auto fail = [&](const std::string& key, const std::string& what) -> void {
        throw DataError(nameForMessages + ": \"" + key + "\": " + what);
    };
    // The shader kind is needed to construct the material, so it is read before the loop, wherever
    // the key stands in the object.
    ShaderKind kind = ShaderKind::Lit;
    if (j.contains("shader")) {
        if (!j["shader"].is_string() || !ParseShaderKind(j["shader"].get<std::string>(), kind))
            fail("shader", j["shader"].dump() + " is not \"Lit\", \"Unlit\", \"Transparent\", \"Emission\" or \"Cutout\"");
    }
    auto m = std::make_shared<Material>(kind, nameForMessages);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "shader") continue;
        if (key == "name") {
            if (!v.is_string()) fail(key, "expected a string");
            m->name = v.get<std::string>();
            continue;
        }
        if (key == "renderQueue") {
            if (!v.is_number_integer()) fail(key, "expected a whole number");
            m->SetRenderQueue(v.get<int>());
            continue;
        }
        if (key.empty() || key[0] != '_') fail(key, "unknown key (properties start with \"_\")");
        // This context only carries the material's name and the key, so that errors from the
        // colour and vector loaders can say where they arose.
        LoadContext tmp;
        tmp.file = nameForMessages;
        tmp.field = key;
        if (v.is_number()) {
            m->SetFloat(key, v.get<float>());
        } else if (v.is_array() || (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#')) {
            Color c;
            FieldTraits<Color>::Load(v, c, tmp);
            m->SetColor(key, c);
        } else if (v.is_string()) {
            m->SetTexture(key, LoadTextureAsset(assetsDir, v.get<std::string>()));
        } else if (v.is_object() && v.contains("texture")) {
            for (auto t = v.begin(); t != v.end(); ++t)
                if (t.key() != "texture" && t.key() != "offset" && t.key() != "scale") fail(key, "unknown texture key \"" + t.key() + "\"");
            if (v["texture"].is_string()) m->SetTexture(key, LoadTextureAsset(assetsDir, v["texture"].get<std::string>()));
            else if (!v["texture"].is_null()) fail(key, "\"texture\" must be a path or null");
            else m->SetTexture(key, nullptr);
            if (v.contains("offset")) {
                Vector2 o;
                FieldTraits<Vector2>::Load(v["offset"], o, tmp);
                m->SetTextureOffset(key, o);
            }
            if (v.contains("scale")) {
                Vector2 s;
                FieldTraits<Vector2>::Load(v["scale"], s, tmp);
                m->SetTextureScale(key, s);
            }
        } else {
            fail(key, "expected a number, a colour or a texture");
        }
    }
    return m;
}

MaterialPtr LoadMaterialAsset(const std::string& assetsDir, const std::string& resourcePath) {
    std::string rel = resourcePath;
    // "materials/Body" and "materials/Body.json" lead to the same file and so to the same cached
    // material.
    if (fs::path(rel).extension() != ".json") rel += ".json";
    fs::path full = SafeAssetPath(assetsDir, rel);
    return Cached<Material>(full.lexically_normal().string(), [&] {
        Json j = ReadJsonFile(full.string(), resourcePath);
        auto m = MaterialFromJson(j, assetsDir, resourcePath);
        // MaterialFromJson has named the material after the whole resource path; without a "name"
        // key it is cut to the stem, so "materials/Body" becomes "Body".
        if (!j.contains("name")) m->name = fs::path(resourcePath).stem().string();
        return m;
    });
}

void FieldTraits<MeshPtr>::Load(const Json& j, MeshPtr& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    std::string error;
    try {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if ((out = PrimitiveMesh(s))) return;
            std::string ext = fs::path(s).extension().string();
            if (ext == ".gltf" || ext == ".glb") out = LoadMeshAsset(AssetsDirOf(ctx), s);
            else error = "\"" + s + "\" is neither a primitive nor a .gltf/.glb file";
        } else if (j.is_object() && j.contains("primitive") && j["primitive"].is_string()) {
            std::string name = j["primitive"].get<std::string>();
            // The whole description is the key, so equal descriptions share a mesh, while "size":
            // 1 and "size": 1.0 make two. {"primitive": "box"} is also cached apart from the plain
            // name "box".
            out = Cached<Mesh>("primitive:" + j.dump(), [&] { return BuildPrimitive(name, j); });
            if (!out) error = "unknown primitive \"" + name + "\"";
        } else {
            error = "expected a primitive name, {\"primitive\": ...} or a glTF path";
        }
    } catch (const DataError& e) {
        error = e.what();
    }
    // Reported outside the try block, so the handler above cannot catch anything that Fail throws.
    if (!error.empty()) ctx.Fail(error);
}

void FieldTraits<TexturePtr>::Load(const Json& j, TexturePtr& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected the path of a PNG file or null");
    try {
        out = LoadTextureAsset(AssetsDirOf(ctx), j.get<std::string>());
    } catch (const DataError& e) {
        ctx.Fail(e.what());
    }
}

void FieldTraits<MaterialPtr>::Load(const Json& j, MaterialPtr& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string() && !j.is_object()) ctx.Fail("expected a material path or a material description");
    try {
        // A path gives the cached material shared by all who name it; an inline description gives
        // a new one at each load, named after the object and field.
        out = j.is_string() ? LoadMaterialAsset(AssetsDirOf(ctx), j.get<std::string>())
                            : MaterialFromJson(j, AssetsDirOf(ctx), ctx.objectPath + "." + ctx.field);
    } catch (const DataError& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace Nabtopia::Platform
