#include "platform/TypeRegistry.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace Nabtopia::Platform {

void LoadContext::Fail(const std::string& what) const {
    std::string msg = file.empty() ? std::string("<data>") : file;
    msg += ": object \"" + objectPath + "\"";
    if (!field.empty()) msg += ": field \"" + field + "\"";
    msg += ": " + what;
    throw DataError(msg);
}

GameObject& LoadContext::ResolvePath(const std::string& path) const {
    if (!root) Fail("reference \"" + path + "\" has no file to resolve in");
    GameObject* g = root->Find(path);
    if (!g) Fail("broken path \"" + path + "\"");
    return *g;
}

const GameObject& LoadContext::ResolveTemplate(const std::string& resourcePath) const {
    if (!resources) Fail("template \"" + resourcePath + "\" cannot be loaded here");
    const GameObject* t = nullptr;
    try {
        t = resources->LoadTemplate(resourcePath);
    } catch (const DataError& e) {
        // Say which file asked for the broken template.
        Fail(std::string("in template \"") + resourcePath + "\": " + e.what());
    }
    if (!t) Fail("no template \"" + resourcePath + "\"");
    return *t;
}

void CopyContext::Seal() {
    std::sort(map.begin(), map.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

Object* CopyContext::Lookup(const Object* from) const {
    auto it = std::lower_bound(map.begin(), map.end(), from, [](auto& a, const Object* f) { return a.first < f; });
    return it != map.end() && it->first == from ? it->second : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

void TypeInfo::LoadFields(void* object, const Json& j, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    std::string outer = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        ctx.field = outer.empty() ? key : outer + "." + key;
        const FieldInfo* f = FindField(key);
        if (!f) ctx.Fail("unknown field of " + name);
        f->load(object, it.value(), ctx);
    }
    ctx.field = outer;
}

void TypeInfo::CopyFields(const void* from, void* to, CopyContext& ctx) const {
    for (auto& f : fields) f.copy(from, to, ctx);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

void LoadFloats(const Json& j, float* out, size_t n, LoadContext& ctx) {
    if (!j.is_array() || j.size() != n) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
        out[i] = j[i].get<float>();
    }
}

void FieldTraits<Quaternion>::Load(const Json& j, Quaternion& q, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        LoadFloats(j, &e.x, 3, ctx);
        q = Quaternion::Euler(e);
    } else {
        LoadFloats(j, &q.x, 4, ctx);
        q = q.Normalized();
    }
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void FieldTraits<Color>::Load(const Json& j, Color& c, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        int v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) ctx.Fail("bad hex digit in colour \"" + s + "\"");
            v[i] = hi * 16 + lo;
        }
        c = Color::FromBytes(v[0], v[1], v[2], v[3]);
        return;
    }
    if (j.is_array() && j.size() == 3) {
        LoadFloats(j, &c.r, 3, ctx);
        c.a = 1.0f;
        return;
    }
    LoadFloats(j, &c.r, 4, ctx);
}

void FieldTraits<std::vector<bool>>::Load(const Json& j, std::vector<bool>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array of true/false");
    out.clear();
    for (auto& v : j) {
        if (!v.is_boolean()) ctx.Fail("expected an array of true/false");
        out.push_back(v.get<bool>());
    }
}

}  // namespace Nabtopia::Platform
