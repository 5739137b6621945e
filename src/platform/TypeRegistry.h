#pragma once
// Each component (or plain data structure) type describes its fields once; the same
// description loads it from a data file and copies it when instantiating, remapping
// references into the copy.
//
//   static void Describe(Fields<ClawMachine>& f) {
//       f.Field("prizeCount", &ClawMachine::prizeCount);
//       f.Method("ShowRope", &ClawMachine::ShowRope);   // for delayed calls by name
//   }

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace Nabtopia::Platform {

using Json = nlohmann::json;

class Component;
class GameObject;
class Transform;
class Resources;
template <class T>
constexpr uint32_t ComponentHooksOf();

// A data file that cannot be loaded: names the file, the object path and the field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    GameObject* root = nullptr;       // paths in the file are relative to it
    GameObject* holder = nullptr;     // the object whose component is loading ("./" paths)
    Resources* resources = nullptr;   // for references to templates
    // References are resolved once the whole tree exists.
    std::vector<std::function<void()>> fixups;

    [[noreturn]] void Fail(const std::string& what) const;
    // Resolves a path inside the file, failing with a clear message when broken. A path
    // that starts with "./" or "../" starts at `from` (the holder of the reference).
    GameObject& ResolvePath(const std::string& path, GameObject* from = nullptr) const;
    const GameObject& ResolveTemplate(const std::string& resourcePath) const;
};

struct CopyContext {
    // Source object -> its copy, for every object, transform and component of the
    // copied tree, sorted by source for lookup. References to anything else are kept.
    std::vector<std::pair<const Object*, Object*>> map;
    void Add(const Object* from, Object* to) { map.emplace_back(from, to); }
    void Seal();  // sorts; call once every pair is in
    Object* Lookup(const Object* from) const;
    template <class T>
    T* Remap(T* p) const {
        if (!p) return nullptr;
        Object* o = Lookup(static_cast<const Object*>(p));
        return o ? static_cast<T*>(o) : p;
    }
};

template <class V, class Enable = void>
struct FieldTraits {
    static_assert(sizeof(V) == 0, "no FieldTraits<V> for this field type: specialise it");
};

// For component types `object` is a Component*, for plain structures the structure.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load;
    std::function<void(const void* from, void* to, CopyContext& ctx)> copy;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for plain structures
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Loads every member of a JSON object except the names in `reserved`; unknown
    // names are errors.
    void LoadFields(void* object, const Json& j, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    void CopyFields(const void* from, void* to, CopyContext& ctx) const;
};

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    // A member of T or of one of its bases.
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    Fields& Field(const char* name, V B::*member) {
        FieldInfo f;
        f.name = name;
        f.load = [member](void* obj, const Json& j, LoadContext& ctx) {
            FieldTraits<V>::Load(j, Self(obj)->*member, ctx);
        };
        f.copy = [member](const void* from, void* to, CopyContext& ctx) {
            FieldTraits<V>::Copy(Self(const_cast<void*>(from))->*member, Self(to)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Fields& Method(const char* name, void (B::*fn)()) {
        info_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

    // For components the untyped pointer is a Component*, for structures a T*.
    static T* Self(void* obj) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(obj));
        else return static_cast<T*>(obj);
    }

private:
    TypeInfo& info_;
};

template <class T>
concept Describable = requires(Fields<T>& f) { T::Describe(f); };

template <class T>
TypeInfo BuildTypeInfo();

// The one description of T, built on first use.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = BuildTypeInfo<T>();
    return info;
}

// Types that data files may name, by name.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    void Register() {
        Add(TypeOf<T>());
    }
    void Add(const TypeInfo& info);
    const TypeInfo* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, const TypeInfo*> types_;
};

// ---- reading JSON values ----
// Out of line, so that the templates below need only the JSON library's declarations.
// Each fails through `ctx` with the expected kind, or when the value is outside `min`..`max`.
int64_t LoadSigned(const Json& j, int64_t min, int64_t max, LoadContext& ctx);
uint64_t LoadUnsigned(const Json& j, uint64_t max, LoadContext& ctx);
double LoadReal(const Json& j, double maxMagnitude, LoadContext& ctx);
bool LoadBool(const Json& j, LoadContext& ctx);
bool IsJsonString(const Json& j);
std::string LoadString(const Json& j, LoadContext& ctx);  // null reads as ""
// The size of an array (failing when `j` is none, or when `exactSize` is given and differs),
// and one of its items.
size_t ArraySize(const Json& j, LoadContext& ctx, size_t exactSize = SIZE_MAX);
const Json& ArrayItem(const Json& j, size_t index);
void RequireObject(const Json& j, LoadContext& ctx);
// An enumeration given by name: the index of `name` in `names`, or a failure listing them.
size_t EnumIndexOf(const Json& j, const std::string_view* names, size_t count, LoadContext& ctx);

// An enumeration may be named in data files when its namespace declares
//   constexpr auto NabEnumNames(E) { return std::array{std::pair<std::string_view, E>{"Menu", E::Menu}, ...}; }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { NabEnumNames(E{}); };

// ---- field traits for the engine's value types ----

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Load(const Json& j, V& out, LoadContext& ctx) {
        using L = std::numeric_limits<V>;
        if constexpr (std::is_floating_point_v<V>) {
            out = static_cast<V>(LoadReal(j, static_cast<double>(L::max()), ctx));
        } else if constexpr (std::is_signed_v<V>) {
            out = static_cast<V>(LoadSigned(j, L::min(), L::max(), ctx));
        } else {
            out = static_cast<V>(LoadUnsigned(j, L::max(), ctx));
        }
    }
    static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<bool> {
    static void Load(const Json& j, bool& out, LoadContext& ctx) { out = LoadBool(j, ctx); }
    static void Copy(const bool& from, bool& to, CopyContext&) { to = from; }
};

// An enumeration: its number, or its name where the enumeration names its values.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Load(const Json& j, V& out, LoadContext& ctx) {
        if constexpr (NamedEnum<V>) {
            if (IsJsonString(j)) {
                static constexpr auto table = NabEnumNames(V{});
                static constexpr auto names = [] {
                    std::array<std::string_view, table.size()> n{};
                    for (size_t i = 0; i < table.size(); ++i) n[i] = table[i].first;
                    return n;
                }();
                out = table[EnumIndexOf(j, names.data(), names.size(), ctx)].second;
                return;
            }
        }
        using U = std::underlying_type_t<V>;
        U u{};
        FieldTraits<U>::Load(j, u, ctx);
        out = static_cast<V>(u);
    }
    static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(const Json& j, std::string& out, LoadContext& ctx) { out = LoadString(j, ctx); }
    static void Copy(const std::string& from, std::string& to, CopyContext&) { to = from; }
};

// Reads an array of N numbers.
void LoadFloats(const Json& j, float* out, size_t n, LoadContext& ctx);

template <>
struct FieldTraits<Vector2> {
    static void Load(const Json& j, Vector2& v, LoadContext& ctx) { LoadFloats(j, &v.x, 2, ctx); }
    static void Copy(const Vector2& f, Vector2& t, CopyContext&) { t = f; }
};
template <>
struct FieldTraits<Vector3> {
    static void Load(const Json& j, Vector3& v, LoadContext& ctx) { LoadFloats(j, &v.x, 3, ctx); }
    static void Copy(const Vector3& f, Vector3& t, CopyContext&) { t = f; }
};
template <>
struct FieldTraits<Vector4> {
    static void Load(const Json& j, Vector4& v, LoadContext& ctx) { LoadFloats(j, &v.x, 4, ctx); }
    static void Copy(const Vector4& f, Vector4& t, CopyContext&) { t = f; }
};
template <>
struct FieldTraits<Rect> {
    static void Load(const Json& j, Rect& v, LoadContext& ctx) { LoadFloats(j, &v.x, 4, ctx); }
    static void Copy(const Rect& f, Rect& t, CopyContext&) { t = f; }
};
// Three numbers are Euler degrees, four a quaternion (x, y, z, w).
template <>
struct FieldTraits<Quaternion> {
    static void Load(const Json& j, Quaternion& q, LoadContext& ctx);
    static void Copy(const Quaternion& f, Quaternion& t, CopyContext&) { t = f; }
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static void Load(const Json& j, Color& c, LoadContext& ctx);
    static void Copy(const Color& f, Color& t, CopyContext&) { t = f; }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Load(const Json& j, std::vector<V>& out, LoadContext& ctx) {
        size_t n = ArraySize(j, ctx);
        out.clear();
        out.resize(n);
        std::string field = ctx.field;
        for (size_t i = 0; i < n; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<V>::Load(ArrayItem(j, i), out[i], ctx);
        }
        ctx.field = field;
    }
    static void Copy(const std::vector<V>& from, std::vector<V>& to, CopyContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldTraits<V>::Copy(from[i], to[i], ctx);
    }
};

// std::vector<bool> has no element references; it holds plain values only.
template <>
struct FieldTraits<std::vector<bool>> {
    static void Load(const Json& j, std::vector<bool>& out, LoadContext& ctx);
    static void Copy(const std::vector<bool>& from, std::vector<bool>& to, CopyContext&) { to = from; }
};

template <class V, size_t N>
struct FieldTraits<std::array<V, N>> {
    static void Load(const Json& j, std::array<V, N>& out, LoadContext& ctx) {
        ArraySize(j, ctx, N);
        std::string field = ctx.field;
        for (size_t i = 0; i < N; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<V>::Load(ArrayItem(j, i), out[i], ctx);
        }
        ctx.field = field;
    }
    static void Copy(const std::array<V, N>& from, std::array<V, N>& to, CopyContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldTraits<V>::Copy(from[i], to[i], ctx);
    }
};

// Plain structures with their own Describe (the machines' tables and the like).
template <class V>
struct FieldTraits<V, std::enable_if_t<Describable<V> && !std::is_base_of_v<Component, V>>> {
    static void Load(const Json& j, V& out, LoadContext& ctx) {
        RequireObject(j, ctx);
        std::string field = ctx.field;
        TypeOf<V>().LoadFields(&out, j, ctx);
        ctx.field = field;
    }
    static void Copy(const V& from, V& to, CopyContext& ctx) { TypeOf<V>().CopyFields(&from, &to, ctx); }
};

// Resolves a loaded reference target: the object itself, its transform or its first
// component of type T.
template <class T>
T* ResolveTarget(GameObject& object, LoadContext& ctx);

// What a reference field says: nothing, a template, or a path in the file.
struct RefText {
    enum Kind { Null, Template, Path } kind = Null;
    std::string text;
};
RefText ReadRef(const Json& j, LoadContext& ctx);

// A reference names an object in the same file by its path ("Root/Button", or from the
// holder "./Label", "../Button_Close"), or a template by its resource path
// ({"template": "Prefabs/Ui/IndexBox"}); null is empty.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Load(const Json& j, Ref<T>& out, LoadContext& ctx) {
        out = nullptr;
        RefText r = ReadRef(j, ctx);
        if (r.kind == RefText::Null) return;
        if (r.kind == RefText::Template) {
            GameObject& tpl = const_cast<GameObject&>(ctx.ResolveTemplate(r.text));
            out = ResolveTarget<T>(tpl, ctx);
            return;
        }
        // The whole tree must exist first; keep the context needed for the message.
        ctx.fixups.push_back([&out, path = std::move(r.text), &ctx, objectPath = ctx.objectPath, field = ctx.field,
                              holder = ctx.holder]() {
            ctx.objectPath = objectPath;
            ctx.field = field;
            out = ResolveTarget<T>(ctx.ResolvePath(path, holder), ctx);
        });
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) { to = ctx.Remap(from.get()); }
};

}  // namespace Nabtopia::Platform

#include "platform/TypeRegistryImpl.h"
