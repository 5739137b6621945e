// Data files: scenes and templates as JSON object trees.
//
// One object:
//   {
//     "name": "ClawMachine_0",          required, unless "template" gives it
//     "template": "Prefabs/X",          optional: start from a copy of that template
//     "tag": "PrizeCore", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//     "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..],
//              "anchoredPosition": [..], "sizeDelta": [..]}   (an interface element)
//     "components": [{"type": "ClawMachine", "enabled": true, "prizeCount": 12, ...}],
//     "children": [ ... ]
//   }
// A scene file is {"objects": [ ... ]}; paths in it start at its top-level objects.
// Object references are paths from the file's root ("Root/Button"), template
// references {"template": "Prefabs/Ui/IndexBox"}.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace Nabtopia::Platform {

std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

Json ReadJsonFile(const std::string& path, const std::string& nameForMessages) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(nameForMessages + ": cannot open \"" + path + "\"");
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return Json::parse(buf.str());
    } catch (const Json::parse_error& e) {
        throw DataError(nameForMessages + ": not valid JSON: " + e.what());
    }
}

namespace {

const std::initializer_list<std::string_view> kObjectKeys = {
    "name", "template", "tag", "layer", "active", "position", "rotation", "scale", "rect", "components", "children"};

void CheckKeys(const Json& j, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
            ctx.field = it.key();
            ctx.Fail("unknown key of an object");
        }
    }
}

template <class V>
void LoadKey(const Json& j, const char* key, V& out, LoadContext& ctx) {
    if (!j.contains(key)) return;
    ctx.field = key;
    FieldTraits<V>::Load(j[key], out, ctx);
    ctx.field.clear();
}

void LoadRect(const Json& j, RectTransform& rt, LoadContext& ctx) {
    if (j.is_boolean()) return;
    if (!j.is_object()) {
        ctx.field = "rect";
        ctx.Fail("expected true or an object");
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        ctx.field = "rect." + k;
        Vector2* target = k == "anchorMin"          ? &rt.anchorMin
                          : k == "anchorMax"        ? &rt.anchorMax
                          : k == "pivot"            ? &rt.pivot
                          : k == "anchoredPosition" ? &rt.anchoredPosition
                          : k == "sizeDelta"        ? &rt.sizeDelta
                                                    : nullptr;
        if (!target) ctx.Fail("unknown key of a rect");
        FieldTraits<Vector2>::Load(it.value(), *target, ctx);
    }
    ctx.field.clear();
}

std::unique_ptr<GameObject> BuildObject(const Json& j, LoadContext& ctx, GameObject* /*parent*/) {
    std::string parentPath = ctx.objectPath;
    if (!j.is_object()) ctx.Fail("expected an object description");
    CheckKeys(j, ctx);

    std::unique_ptr<GameObject> obj;
    if (j.contains("template")) {
        ctx.field = "template";
        if (!j["template"].is_string()) ctx.Fail("expected a resource path");
        obj = CloneDetached(ctx.ResolveTemplate(j["template"].get<std::string>()));
        ctx.field.clear();
    }
    std::string name = obj ? obj->name() : std::string();
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            ctx.field = "name";
            ctx.Fail("expected a string");
        }
        name = j["name"].get<std::string>();
    } else if (!obj) {
        ctx.field = "name";
        ctx.Fail("every object needs a name");
    }
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    bool rect = j.contains("rect");
    if (!obj) {
        obj = GameObject::CreateDetached(name, rect);
    } else {
        obj->SetName(name);
        if (rect && !obj->transform().IsRect()) ctx.Fail("a template without a rect cannot become an interface element");
    }

    GameObject& g = *obj;
    if (j.contains("tag")) {
        std::string tag;
        LoadKey(j, "tag", tag, ctx);
        g.SetTag(tag);
    }
    if (j.contains("layer")) {
        int layer = 0;
        LoadKey(j, "layer", layer, ctx);
        if (layer < 0 || layer > 31) {
            ctx.field = "layer";
            ctx.Fail("layer must be 0..31");
        }
        g.SetLayer(layer);
    }
    if (j.contains("active")) {
        bool active = true;
        LoadKey(j, "active", active, ctx);
        g.SetActive(active);
    }
    Transform& t = g.transform();
    if (j.contains("position")) {
        Vector3 p;
        LoadKey(j, "position", p, ctx);
        t.SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quaternion q;
        LoadKey(j, "rotation", q, ctx);
        t.SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vector3 s;
        LoadKey(j, "scale", s, ctx);
        t.SetLocalScale(s);
    }
    if (rect) LoadRect(j["rect"], *g.rectTransform(), ctx);

    // Children before components, so that the tree is complete for any reference.
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            ctx.field = "children";
            ctx.Fail("expected an array");
        }
        for (const Json& c : ch) {
            auto child = BuildObject(c, ctx, &g);
            ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            g.AdoptChild(std::move(child));
        }
    }
    if (j.contains("components")) {
        const Json& cs = j["components"];
        if (!cs.is_array()) {
            ctx.field = "components";
            ctx.Fail("expected an array");
        }
        for (size_t i = 0; i < cs.size(); ++i) {
            const Json& cj = cs[i];
            ctx.field = "components[" + std::to_string(i) + "]";
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.Fail("a component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Global().Find(typeName);
            if (!type || !type->create) ctx.Fail("unknown component type \"" + typeName + "\"");
            Component* c = g.AddComponent(*type);
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) {
                    ctx.field = typeName + ".enabled";
                    ctx.Fail("expected true or false");
                }
                c->SetEnabled(cj["enabled"].get<bool>());
            }
            ctx.field = typeName;
            type->LoadFields(static_cast<Component*>(c), cj, ctx, {"type", "enabled"});
            ctx.field.clear();
        }
    }
    ctx.objectPath = parentPath;
    return obj;
}

void RunFixups(LoadContext& ctx) {
    // Fixups capture the context by reference; run them while it is alive.
    for (auto& f : ctx.fixups) f();
    ctx.fixups.clear();
}

}  // namespace

std::unique_ptr<GameObject> LoadObjectTree(const Json& j, const std::string& fileName, Resources* resources) {
    LoadContext ctx;
    ctx.file = fileName;
    ctx.resources = resources;
    // Paths start below the root object itself.
    auto root = BuildObject(j, ctx, nullptr);
    ctx.root = root.get();
    ctx.objectPath.clear();
    RunFixups(ctx);
    return root;
}

// A scene: a nameless holder whose children are the scene's top-level objects.
std::unique_ptr<GameObject> LoadSceneTree(const Json& j, const std::string& fileName, Resources* resources) {
    LoadContext ctx;
    ctx.file = fileName;
    ctx.resources = resources;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        ctx.Fail("a scene file is {\"objects\": [...]}");
    auto holder = GameObject::CreateDetached("");
    ctx.root = holder.get();
    for (const Json& o : j["objects"]) {
        ctx.objectPath.clear();
        auto obj = BuildObject(o, ctx, holder.get());
        holder->AdoptChild(std::move(obj));
    }
    ctx.objectPath.clear();
    RunFixups(ctx);
    return holder;
}

// ---- Resources ----

Resources::Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
Resources::~Resources() = default;

std::string Resources::PathOf(const std::string& relative) const {
    return (std::filesystem::path(assetsDir_) / relative).string();
}

const GameObject* Resources::LoadTemplate(const std::string& resourcePath) {
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return it->second.get();
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/')
        throw DataError("template path \"" + resourcePath + "\" must stay inside the assets folder");
    std::string file = PathOf(resourcePath + ".json");
    if (!std::filesystem::exists(file)) return nullptr;
    if (std::find(loading_.begin(), loading_.end(), resourcePath) != loading_.end())
        throw DataError(resourcePath + ".json: template contains itself");
    loading_.push_back(resourcePath);
    std::unique_ptr<GameObject> root;
    try {
        root = LoadObjectTree(ReadJsonFile(file, resourcePath + ".json"), resourcePath + ".json", this);
    } catch (...) {
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    const GameObject* raw = root.get();
    templates_[resourcePath] = std::move(root);
    return raw;
}

const GameObject& Resources::RequireTemplate(const std::string& resourcePath) {
    const GameObject* t = LoadTemplate(resourcePath);
    if (!t) throw DataError("no template \"" + resourcePath + "\" (" + PathOf(resourcePath + ".json") + ")");
    return *t;
}

const GameObject* Resources::Load(const std::string& resourcePath) {
    return Engine::Require().resources().LoadTemplate(resourcePath);
}

}  // namespace Nabtopia::Platform
