/*
 * Turns JSON members into C++ values through per-type field tables, and settles the references
 * between scene objects. LoadFields matches each key to a FieldInfo and calls its load function,
 * which ends in the readers further down. The LoadContext travels along that path: each level
 * extends its field text and puts it back afterwards, so a failure deep inside a structure can
 * still name the full field. Failures leave through Fail as DataError. References by path are
 * split off by ReadRef and reach ResolvePath later, once the tree exists. Copying takes the same
 * field tables, with a CopyContext that must be sealed before lookups.
 */
#include "platform/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace Nabtopia::Platform {

// Builds one line from whatever context is known, such as: <data>: object "Root/Button": field
// "size": expected a number. Callers dereference pointers and convert values right after a failed
// check, so this must always throw.
void LoadContext::Fail(const std::string& what) const {
    std::string msg = file.empty() ? std::string("<data>") : file;
    msg += ": object \"" + objectPath + "\"";
    if (!field.empty()) msg += ": field \"" + field + "\"";
    msg += ": " + what;
    throw DataError(msg);
}

// Leading "./" and "../" steps move the starting object; what remains is searched for below it.
// From a holder at Root/A, "../B" starts at Root and looks for "B". Paths without such a prefix
// start at the file's root, whatever the holder is.
GameObject& LoadContext::ResolvePath(const std::string& path, GameObject* from) const {
    if (!root) Fail("reference \"" + path + "\" has no file to resolve in");
    std::string_view rest = path;
    GameObject* start = root;
    if (rest == "." || rest == ".." || rest.starts_with("./") || rest.starts_with("../")) {
        if (!from) Fail("relative reference \"" + path + "\" has no holder to start from");
        start = from;
        while (!rest.empty()) {
            if (rest == "." || rest.starts_with("./")) {
                // The minimum covers a bare "." that has no slash after it; remove_prefix must not
                // be asked for more than the view holds.
                rest.remove_prefix(std::min<size_t>(2, rest.size()));
            } else if (rest == ".." || rest.starts_with("../")) {
                // Never above the file's own root.
                if (start == root || !start->parent()) Fail("path \"" + path + "\" leaves the file");
                start = start->parent();
                rest.remove_prefix(std::min<size_t>(3, rest.size()));
            } else {
                break;
            }
        }
    }
    GameObject* g = start->Find(rest);
    if (!g) Fail("broken path \"" + path + "\"");
    return *g;
}

// A DataError raised inside the template is rethrown with this context in front, so nested
// templates produce a chain of messages from the outer file down to the broken one.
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

// Binary search over the pairs, which is valid only after Seal has sorted them by source. A null
// result means the object lies outside the copied tree, and Remap then keeps the original pointer.
Object* CopyContext::Lookup(const Object* from) const {
    auto it = std::lower_bound(map.begin(), map.end(), from, [](auto& a, const Object* f) { return a.first < f; });
    return it != map.end() && it->first == from ? it->second : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Walks the keys of the JSON rather than the described fields, so a field absent from the file
// keeps the value it already had.
void TypeInfo::LoadFields(void* object, const Json& j, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    std::string outer = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        // Nested structures build a dotted name: key "size" inside "box" is reported as
        // "box.size".
        ctx.field = outer.empty() ? key : outer + "." + key;
        const FieldInfo* f = FindField(key);
        if (!f) ctx.Fail("unknown field of " + name);
        try {
            f->load(object, it.value(), ctx);
        } catch (const nlohmann::json::exception& e) {
            // A field loader that asked the library for the wrong kind.
            ctx.Fail(e.what());
        }
    }
    ctx.field = outer;
}

void TypeInfo::CopyFields(const void* from, void* to, CopyContext& ctx) const {
    for (auto& f : fields) f.copy(from, to, ctx);
}

TypeRegistry& TypeRegistry::Global() {
    // Constructed on first call, so registrations made during static initialisation find it ready.
    static TypeRegistry r;
    return r;
}

// Stores the address alone, so the description must outlive the registry; the static inside TypeOf
// does. A second description of the same name replaces the first.
void TypeRegistry::Add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

// Writes through consecutive floats: callers pass the address of a value's first component and the
// number of components.
void LoadFloats(const Json& j, float* out, size_t n, LoadContext& ctx) {
    if (!j.is_array() || j.size() != n) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    std::string field = ctx.field;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
        ctx.field = field + "[" + std::to_string(i) + "]";
        // The limit is checked as a double before narrowing, so 1e39 is refused instead of
        // overflowing a float.
        out[i] = static_cast<float>(LoadReal(j[i], std::numeric_limits<float>::max(), ctx));
    }
    ctx.field = field;
}

int64_t LoadSigned(const Json& j, int64_t min, int64_t max, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    // The library keeps non-negative parsed integers as unsigned. Comparing before the cast stops
    // values above the int64_t range from wrapping negative. Only the upper bound is tested here,
    // which relies on min being at most 0 and max not negative.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) ctx.Fail("whole number " + std::to_string(u) + " is out of range " +
                                                     std::to_string(min) + ".." + std::to_string(max));
        return static_cast<int64_t>(u);
    }
    // A number written as 2.0 is stored as floating point and is refused too.
    if (!j.is_number_integer()) ctx.Fail("expected a whole number");
    int64_t v = j.get<int64_t>();
    if (v < min || v > max)
        ctx.Fail("whole number " + std::to_string(v) + " is out of range " + std::to_string(min) + ".." +
                 std::to_string(max));
    return v;
}

// The checks run from general to specific so that the message fits: 1.5 is not whole, while -1 is
// whole but below 0.
uint64_t LoadUnsigned(const Json& j, uint64_t max, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    if (!j.is_number_integer()) ctx.Fail("expected a whole number");
    if (!j.is_number_unsigned()) ctx.Fail("expected a whole number of at least 0");
    uint64_t u = j.get<uint64_t>();
    if (u > max) ctx.Fail("whole number " + std::to_string(u) + " is out of range 0.." + std::to_string(max));
    return u;
}

double LoadReal(const Json& j, double maxMagnitude, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > maxMagnitude) ctx.Fail("number is out of range");
    return v;
}

bool LoadBool(const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    return j.get<bool>();
}

bool IsJsonString(const Json& j) { return j.is_string(); }

std::string LoadString(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) ctx.Fail("expected a string");
    return j.get<std::string>();
}

size_t ArraySize(const Json& j, LoadContext& ctx, size_t exactSize) {
    if (!j.is_array()) ctx.Fail(exactSize == SIZE_MAX ? "expected an array" : "expected an array of " + std::to_string(exactSize));
    if (exactSize != SIZE_MAX && j.size() != exactSize) ctx.Fail("expected an array of " + std::to_string(exactSize));
    return j.size();
}

// The index is not checked here; it must be below the size that ArraySize returned.
const Json& ArrayItem(const Json& j, size_t index) { return j[index]; }

void RequireObject(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
}

// Expects a string, which the enum loader tests first. The index returned is valid for the
// caller's value table because names was built from it in the same order.
size_t EnumIndexOf(const Json& j, const std::string_view* names, size_t count, LoadContext& ctx) {
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i)
        if (names[i] == s) return i;
    std::string known;
    for (size_t i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
    ctx.Fail("unknown name \"" + s + "\" (known: " + known + ")");
}

RefText ReadRef(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    // The object form must hold exactly one member; an extra key makes it fall through to the
    // failure below.
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string())
        return {RefText::Template, j["template"].get<std::string>()};
    if (!j.is_string()) ctx.Fail("expected an object path or {\"template\": path}");
    return {RefText::Path, j.get<std::string>()};
}

void FieldTraits<Quaternion>::Load(const Json& j, Quaternion& q, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        LoadFloats(j, &e.x, 3, ctx);
        q = Quaternion::Euler(e);
    } else {
        // Every other shape lands here, so a wrong count is reported as needing 4 numbers.
        LoadFloats(j, &q.x, 4, ctx);
        // Brings hand-written or rounded values back to unit length: (0, 0, 0, 2) becomes (0, 0,
        // 0, 1).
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
        // Alpha starts at 255 because the seven-character form has no fourth pair to overwrite it.
        int v[4] = {0, 0, 0, 255};
        // "#ff8000" gives (7 - 1) / 2 = 3 pairs: ff is 15 * 16 + 15 = 255, 80 is 128 and 00 is 0.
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
    // Earlier contents are dropped, so the result follows the file's length. If a later item is of
    // the wrong kind, the items before it are already in place when the failure is thrown.
    out.clear();
    for (auto& v : j) {
        if (!v.is_boolean()) ctx.Fail("expected an array of true/false");
        out.push_back(v.get<bool>());
    }
}

}  // namespace Nabtopia::Platform
