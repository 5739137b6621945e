// Data files: scenes and templates as JSON object trees.
//
// One object:
//   {
//     "name": "ClawMachine_0",          required, unless "template" gives it
//     "template": "Prefabs/X",          optional: start from a copy of that template
//     "tag": "PrizeCore", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//     "rect": {"preset": "bottom", "anchorMin": [..], "anchorMax": [..], "pivot": [..],
//              "anchoredPosition": [..], "sizeDelta": [..]}   (an interface element)
//     "components": [{"type": "ClawMachine", "enabled": true, "prizeCount": 12, ...}],
//     "children": [ ... ],
//     "overrides": {"Icon/Image": {"active": false, ...}, ...}   (with "template" only)
//   }
// A scene file is {"objects": [ ... ]}; paths in it start at its top-level objects.
//
// "components" and "children" append to what a template copy already has. "overrides"
// changes the copy: keys are child paths below it ("." is the copy itself), values hold
// "active", "tag", "layer", "position", "rotation", "scale", "rect" (only the given
// keys change), "children" (appended) and "components": each entry sets its fields on
// the first component of its "type" already there, or appends one with "add": true.
//
// "preset" in "rect" sets the anchors and the pivot: "top-left", "top", "top-right",
// "left", "center", "right", "bottom-left", "bottom", "bottom-right" (anchors and pivot
// at that point), "stretch-top", "stretch-middle", "stretch-bottom", "stretch-left",
// "stretch-center", "stretch-right" (stretched along that line, the pivot at its
// middle), "stretch" (the whole parent); keys beside it win.
//
// Field values: numbers must fit their field (an integer field takes whole numbers in
// its range); an enumeration takes its number or, where it names its values, its name.
// Object references are paths from the file's root ("Root/Button"), or from the object
// holding the component when they start with "./" or "../" ("../Button_Close");
// template references are {"template": "Prefabs/Ui/IndexBox"}.
//
// Objects nest at most kMaxObjectDepth deep (template copies included), JSON at most
// kMaxJsonDepth.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace Nabtopia::Platform {

std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

namespace {

constexpr int kMaxObjectDepth = 128;
constexpr size_t kMaxJsonDepth = 512;

// Follows the parser through the text, so that a failure names the object (by the
// "name" keys read so far) and the field where it happened.
class ParsePlace {
public:
    bool Event(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                CountItem();
                if (frames_.size() >= kMaxJsonDepth)
                    throw DataError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                frames_.emplace_back();
                frames_.back().array = event == Json::parse_event_t::array_start;
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::value:
                if (!frames_.empty() && !frames_.back().array && frames_.back().key == "name" && parsed.is_string())
                    frames_.back().name = parsed.get<std::string>();
                CountItem();
                break;
        }
        return true;
    }

    // "object \"A/B\": field \"components[0].speed\"" of the value being read.
    std::string Describe() const {
        std::string object, field;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (!f.name.empty()) {
                object += (object.empty() ? "" : "/") + f.name;
                field.clear();
            }
            if (f.array) {
                // The innermost array is at the item being read, the outer ones at an open item.
                size_t index = i + 1 == frames_.size() ? f.count : f.count - 1;
                field += "[" + std::to_string(index) + "]";
            } else if (!f.key.empty()) {
                field += (field.empty() ? "" : ".") + f.key;
            }
        }
        std::string out = "object \"" + object + "\"";
        if (!field.empty()) out += ": field \"" + field + "\"";
        return out;
    }

private:
    struct Frame {
        bool array = false;
        size_t count = 0;
        std::string key;
        std::string name;
    };
    void CountItem() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }
    std::vector<Frame> frames_;
};

}  // namespace

Json ParseJsonText(const std::string& text, const std::string& nameForMessages) {
    ParsePlace place;
    try {
        return Json::parse(text, [&place](int depth, Json::parse_event_t event, Json& parsed) {
            return place.Event(depth, event, parsed);
        });
    } catch (const Json::parse_error& e) {
        throw DataError(nameForMessages + ": not valid JSON: " + place.Describe() + ": " + e.what());
    } catch (const Json::exception& e) {
        throw DataError(nameForMessages + ": " + place.Describe() + ": " + e.what());
    } catch (const DataError& e) {
        throw DataError(nameForMessages + ": " + place.Describe() + ": " + e.what());
    }
}

Json ReadJsonFile(const std::string& path, const std::string& nameForMessages) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(nameForMessages + ": cannot open \"" + path + "\"");
    std::stringstream buf;
    buf << in.rdbuf();
    return ParseJsonText(buf.str(), nameForMessages);
}

namespace {

using Keys = std::initializer_list<std::string_view>;
const Keys kObjectKeys = {"name",  "template", "tag",  "layer",      "active",   "position",
                          "rotation", "scale", "rect", "components", "children", "overrides"};
const Keys kOverrideKeys = {"tag", "layer", "active", "position", "rotation", "scale", "rect", "components", "children"};

void CheckKeys(const Json& j, Keys allowed, const char* what, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            ctx.field = it.key();
            ctx.Fail(std::string("unknown key of ") + what);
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

struct AnchorPreset {
    std::string_view name;
    Vector2 min, max, pivot;
};
constexpr AnchorPreset kAnchorPresets[] = {
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretch-bottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    {"stretch-right", {1, 0}, {1, 1}, {1, 0.5f}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
};

void LoadRect(const Json& j, RectTransform& rt, LoadContext& ctx) {
    if (j.is_boolean()) return;
    if (!j.is_object()) {
        ctx.field = "rect";
        ctx.Fail("expected true or an object");
    }
    // The preset first, so that keys beside it win.
    if (j.contains("preset")) {
        ctx.field = "rect.preset";
        const Json& p = j["preset"];
        const AnchorPreset* found = nullptr;
        for (auto& a : kAnchorPresets)
            if (p.is_string() && a.name == p.get_ref<const std::string&>()) found = &a;
        if (!found) {
            std::string known;
            for (auto& a : kAnchorPresets) known += (known.empty() ? "" : ", ") + std::string(a.name);
            ctx.Fail("unknown anchor preset " + p.dump() + " (known: " + known + ")");
        }
        rt.anchorMin = found->min;
        rt.anchorMax = found->max;
        rt.pivot = found->pivot;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "preset") continue;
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

// Levels of objects below `g`, itself included.
int Height(const GameObject& g) {
    int h = 0;
    for (auto& c : g.children()) h = std::max(h, Height(*c));
    return h + 1;
}

// Levels above `g` up to `top` (0 when they are the same).
int LevelsBelow(const GameObject& g, const GameObject& top) {
    int n = 0;
    for (const GameObject* p = &g; p && p != &top; p = p->parent()) ++n;
    return n;
}

const Json& ArrayKey(const Json& j, const char* key, LoadContext& ctx) {
    const Json& a = j[key];
    if (!a.is_array()) {
        ctx.field = key;
        ctx.Fail("expected an array");
    }
    return a;
}

std::unique_ptr<GameObject> BuildObject(const Json& j, LoadContext& ctx, int depth);

// Components of an object description. Appended, or with `overriding`, set on the
// first component of their type unless they say "add": true.
void LoadComponents(const Json& cs, GameObject& g, LoadContext& ctx, bool overriding) {
    for (size_t i = 0; i < cs.size(); ++i) {
        const Json& cj = cs[i];
        ctx.field = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("a component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type || !type->create) ctx.Fail("unknown component type \"" + typeName + "\"");
        bool add = !overriding;
        if (overriding && cj.contains("add")) {
            ctx.field = typeName + ".add";
            add = LoadBool(cj["add"], ctx);
        }
        Component* c = nullptr;
        if (add) {
            c = g.AddComponent(*type);
        } else {
            for (auto& existing : g.components())
                if (&existing->type() == type) {
                    c = existing.get();
                    break;
                }
            if (!c) ctx.Fail("no " + typeName + " component to override here (\"add\": true appends one)");
        }
        if (cj.contains("enabled")) {
            ctx.field = typeName + ".enabled";
            c->SetEnabled(LoadBool(cj["enabled"], ctx));
        }
        ctx.field = typeName;
        ctx.holder = &g;
        if (overriding) type->LoadFields(c, cj, ctx, {"type", "enabled", "add"});
        else type->LoadFields(c, cj, ctx, {"type", "enabled"});
        ctx.holder = nullptr;
        ctx.field.clear();
    }
}

// The keys that an object description and an override share. `depth` is g's level.
void ApplyObjectKeys(const Json& j, GameObject& g, LoadContext& ctx, int depth, bool overriding) {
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
    if (j.contains("rect")) {
        if (!g.rectTransform()) {
            ctx.field = "rect";
            ctx.Fail("not an interface element (it has no rect)");
        }
        LoadRect(j["rect"], *g.rectTransform(), ctx);
    }

    // Children before components, so that the tree is complete for any reference.
    if (j.contains("children")) {
        std::string path = ctx.objectPath;
        for (const Json& c : ArrayKey(j, "children", ctx)) {
            auto child = BuildObject(c, ctx, depth + 1);
            ctx.objectPath = path;
            g.AdoptChild(std::move(child));
        }
    }
    if (j.contains("components")) LoadComponents(ArrayKey(j, "components", ctx), g, ctx, overriding);
}

void ApplyOverrides(const Json& ov, GameObject& copy, LoadContext& ctx, int depth) {
    ctx.field = "overrides";
    if (!ov.is_object()) ctx.Fail("expected an object of child paths");
    std::string base = ctx.objectPath;
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        const std::string& path = it.key();
        GameObject* target = path == "." ? &copy : path.empty() ? nullptr : copy.Find(path);
        if (!target) {
            ctx.field = "overrides";
            ctx.Fail("the template copy has no child \"" + path + "\"");
        }
        ctx.objectPath = path == "." ? base : base + "/" + path;
        if (!it.value().is_object()) {
            ctx.field.clear();
            ctx.Fail("an override is an object of keys to change");
        }
        CheckKeys(it.value(), kOverrideKeys, "an override", ctx);
        ApplyObjectKeys(it.value(), *target, ctx, depth + LevelsBelow(*target, copy), true);
        ctx.objectPath = base;
    }
    ctx.field.clear();
}

std::unique_ptr<GameObject> BuildObject(const Json& j, LoadContext& ctx, int depth) {
    std::string parentPath = ctx.objectPath;
    if (!j.is_object()) ctx.Fail("expected an object description");
    if (depth >= kMaxObjectDepth)
        ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    CheckKeys(j, kObjectKeys, "an object", ctx);

    std::unique_ptr<GameObject> obj;
    if (j.contains("template")) {
        ctx.field = "template";
        if (!j["template"].is_string()) ctx.Fail("expected a resource path");
        const GameObject& tpl = ctx.ResolveTemplate(j["template"].get<std::string>());
        if (depth + Height(tpl) > kMaxObjectDepth)
            ctx.Fail("with this template, objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        obj = CloneDetached(tpl);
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
    if (j.contains("overrides") && !j.contains("template")) {
        ctx.field = "overrides";
        ctx.Fail("only a template instance has overrides");
    }
    bool rect = j.contains("rect");
    if (!obj) {
        obj = GameObject::CreateDetached(name, rect);
    } else {
        obj->SetName(name);
        if (rect && !obj->transform().IsRect()) ctx.Fail("a template without a rect cannot become an interface element");
    }

    ApplyObjectKeys(j, *obj, ctx, depth, false);
    if (j.contains("overrides")) ApplyOverrides(j["overrides"], *obj, ctx, depth);
    ctx.objectPath = parentPath;
    return obj;
}

void RunFixups(LoadContext& ctx) {
    // Fixups capture the context by reference; run them while it is alive.
    for (auto& f : ctx.fixups) f();
    ctx.fixups.clear();
}

// Runs a load, turning any failure of the JSON library into the loader's error at the
// place where it happened.
template <class F>
auto Guarded(LoadContext& ctx, F&& load) {
    try {
        return load();
    } catch (const Json::exception& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace

std::unique_ptr<GameObject> LoadObjectTree(const Json& j, const std::string& fileName, Resources* resources) {
    LoadContext ctx;
    ctx.file = fileName;
    ctx.resources = resources;
    return Guarded(ctx, [&] {
        // Paths start below the root object itself.
        auto root = BuildObject(j, ctx, 0);
        ctx.root = root.get();
        ctx.objectPath.clear();
        RunFixups(ctx);
        return root;
    });
}

// A scene: a nameless holder whose children are the scene's top-level objects.
std::unique_ptr<GameObject> LoadSceneTree(const Json& j, const std::string& fileName, Resources* resources) {
    LoadContext ctx;
    ctx.file = fileName;
    ctx.resources = resources;
    return Guarded(ctx, [&] {
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            ctx.Fail("a scene file is {\"objects\": [...]}");
        auto holder = GameObject::CreateDetached("");
        ctx.root = holder.get();
        for (const Json& o : j["objects"]) {
            ctx.objectPath.clear();
            auto obj = BuildObject(o, ctx, 0);
            holder->AdoptChild(std::move(obj));
        }
        ctx.objectPath.clear();
        RunFixups(ctx);
        return holder;
    });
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
