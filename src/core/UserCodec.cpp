/*
 * Converts the player state to and from a stream in the .NET binary serialization format. The
 * field lists drive both directions: they supply the class layouts, the order in which the encoder
 * gathers values and the names by which the decoder finds them. Writing builds a node graph from
 * the leaves up and hands it to the stream writer. Reading parses the stream into a graph, then
 * copies it into a new User. Decoding failures travel as an exception up to DecodeUser, which
 * returns them as an error result.
 */
#include "core/UserCodec.h"

#include "core/UserFields.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Nabtopia::Game {
namespace {

using Nrbf::ClassLayout;
using Nrbf::ClassObject;
using Nrbf::DecodeError;
using Nrbf::Graph;
using Nrbf::NodeIndex;
using Nrbf::PrimitiveType;
using Nrbf::TypeRef;
using Nrbf::Value;

// substr shortens its count to what is there, so a string shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// ---- the classes of the file, derived from the field lists

template <class T>
struct Leaf;
template <>
struct Leaf<int32_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int32;
    static constexpr std::string_view systemName = SaveTypes::kInt32;
};
template <>
struct Leaf<bool> {
    static constexpr PrimitiveType type = PrimitiveType::Boolean;
    static constexpr std::string_view systemName = SaveTypes::kBoolean;
};
template <>
struct Leaf<float> {
    static constexpr PrimitiveType type = PrimitiveType::Single;
    static constexpr std::string_view systemName = SaveTypes::kSingle;
};
// Leaf has no general definition, so for a type without a specialization the expression is
// ill-formed and the concept is simply false.
template <class T>
concept LeafType = requires { Leaf<T>::type; };

TypeRef GameClass(std::string_view name) {
    return TypeRef::Class(std::string(name), std::string(SaveTypes::kGameLibrary));
}

// "System.Collections.Generic.List`1[[<item>, <item's library>]]"
template <class E>
std::string ListName();

// The name of a list's item type inside the list's class name.
template <class E>
constexpr std::string_view ItemName() {
    if constexpr (LeafType<E>) return Leaf<E>::systemName;
    else return SaveClass<E>::name;
}

// Unused slots of a list's array hold nulls for a class, zero values otherwise.
template <class E>
constexpr bool NullItems() {
    // The branch must be resolved at compile time: SaveClass has no definition for int32_t, bool
    // or float, so asking for valueType there would not compile.
    if constexpr (SaveClassType<E>) return !SaveClass<E>::valueType;
    else return false;
}

// The item's library is spelled inside the name, which is why the list itself needs none. For
// int32_t the result is "System.Collections.Generic.List`1[[System.Int32, " followed by the system
// library and "]]".
template <class E>
std::string ListName() {
    const std::string_view library = LeafType<E> ? SaveTypes::kSystemLibrary : SaveTypes::kGameLibrary;
    return std::string(SaveTypes::kListPrefix) + "[[" + std::string(ItemName<E>()) + ", " + std::string(library) + "]]";
}

// How an item of a list or array is typed in the file.
template <class E>
TypeRef ItemType() {
    if constexpr (LeafType<E>) {
        return TypeRef::Primitive(Leaf<E>::type);
    } else {
        return GameClass(SaveClass<E>::name);
    }
}

// How a member holding a field of type F is typed in the file.
template <class F>
struct MemberType;
template <LeafType F>
struct MemberType<F> {
    static TypeRef Get() { return TypeRef::Primitive(Leaf<F>::type); }
};
template <>
struct MemberType<SharedText> {
    static TypeRef Get() { return TypeRef::String(); }
};
template <class E>
struct MemberType<StoredList<E>> {
    static TypeRef Get() { return TypeRef::SystemClass(ListName<E>()); }
};
// Works only for arrays of a save class, since the name comes from SaveClass<E>; an array of a
// leaf type would not compile here.
template <class E>
struct MemberType<StoredArray<E>> {
    static TypeRef Get() { return GameClass(std::string(SaveClass<E>::name) + "[]"); }
};
template <SaveClassType F>
struct MemberType<F> {
    static TypeRef Get() { return GameClass(SaveClass<F>::name); }
};

// Built on the first call and shared from then on. Collect recognizes a class by the address of
// this layout and the encoder attaches it to the nodes it adds, so there must be one layout object
// per class.
template <class T>
const std::shared_ptr<const ClassLayout>& LayoutOf() {
    static const std::shared_ptr<const ClassLayout> layout = [] {
        auto l = std::make_shared<ClassLayout>();
        l->name = std::string(SaveClass<T>::name);
        l->library = std::string(SaveTypes::kGameLibrary);
        // Visit needs an object to walk, but only the names and the static types of its fields are
        // used here, not their values.
        const T sample{};
        SaveClass<T>::Visit(sample, [&](std::string_view name, const auto& field) {
            l->memberNames.emplace_back(name);
            // The visitor receives each field as a const reference; decay_t strips that so the
            // MemberType specializations, written for plain types, match.
            l->memberTypes.push_back(MemberType<std::decay_t<decltype(field)>>::Get());
        });
        return std::shared_ptr<const ClassLayout>(std::move(l));
    }();
    return layout;
}

// The library stays unset, unlike in LayoutOf, because a list is typed as a system class. The
// three members stand in the order in which the encoder passes their values, so a change here
// needs the same change there.
template <class E>
const std::shared_ptr<const ClassLayout>& ListLayoutOf() {
    static const std::shared_ptr<const ClassLayout> layout = [] {
        auto l = std::make_shared<ClassLayout>();
        l->name = ListName<E>();
        l->memberNames = {"_items", "_size", "_version"};
        TypeRef items = LeafType<E> ? TypeRef::PrimitiveArray(ItemType<E>().primitive)
                                    : GameClass(std::string(ItemName<E>()) + "[]");
        l->memberTypes = {std::move(items), TypeRef::Primitive(PrimitiveType::Int32),
                          TypeRef::Primitive(PrimitiveType::Int32)};
        return std::shared_ptr<const ClassLayout>(std::move(l));
    }();
    return layout;
}

// Every class and list of the state, found by walking the field lists from User.
struct KnownClass {
    // Points into the static layout held by LayoutOf or ListLayoutOf, so the entry owns nothing
    // and the pointer stays good after the table is built.
    const ClassLayout* layout;
    bool list;
    std::string_view item;  // of a list: the item's type name
};

// Declared ahead because Collect and CollectField call each other: a class leads to its fields,
// and a field of class or list type leads back to a class.
template <class T>
void Collect(std::vector<KnownClass>& out);

template <class F>
void CollectField(std::vector<KnownClass>& out) {
    if constexpr (SaveClassType<F>) {
        Collect<F>(out);
    } else if constexpr (requires { typename F::Base; }) {
        using E = typename F::value_type;
        // An array adds no entry of its own, only its item class. A list adds one each time it is
        // met, so the same list type may stand in the table more than once.
        if constexpr (!std::is_base_of_v<StoredArray<E>, F>) out.push_back({ListLayoutOf<E>().get(), true, ItemName<E>()});
        if constexpr (SaveClassType<E>) Collect<E>(out);
    }
}

template <class T>
void Collect(std::vector<KnownClass>& out) {
    // A class reached through several fields is entered once. Because the entry is pushed before
    // the fields are walked, this test would also end the recursion for a class that contained
    // itself.
    for (const KnownClass& k : out)
        if (k.layout == LayoutOf<T>().get()) return;
    out.push_back({LayoutOf<T>().get(), false, {}});
    const T sample{};
    SaveClass<T>::Visit(sample, [&](std::string_view, const auto& field) { CollectField<std::decay_t<decltype(field)>>(out); });
}

const std::vector<KnownClass>& KnownClasses() {
    static const std::vector<KnownClass> known = [] {
        std::vector<KnownClass> out;
        Collect<User>(out);
        return out;
    }();
    return known;
}

// The item's library is not compared, so a list naming another version of it still matches. The
// comma test keeps a name from matching a longer one that begins the same way: for int32_t, what
// remains after the two removals is "System.Int32, ...", and the character at index 12 is the
// comma.
bool IsListOf(std::string_view name, std::string_view itemType) {
    // "System.Collections.Generic.List`1[[<item>," followed by the item's library
    if (!StartsWith(name, SaveTypes::kListPrefix)) return false;
    name.remove_prefix(SaveTypes::kListPrefix.size());
    if (!StartsWith(name, "[[")) return false;
    name.remove_prefix(2);
    return StartsWith(name, itemType) && name.size() > itemType.size() && name[itemType.size()] == ',';
}

// Member types of the save's classes, for records written without them.
std::vector<TypeRef> KnownMembers(const ClassLayout& record) {
    const ClassLayout* known = nullptr;
    for (const KnownClass& k : KnownClasses()) {
        // The search runs on after a match. That does no harm, since repeated entries of one list
        // type carry the same layout.
        if (k.list ? IsListOf(record.name, k.item) : k.layout->name == record.name) known = k.layout;
    }
    std::vector<TypeRef> types;
    if (!known) return types;
    for (const std::string& name : record.memberNames) {
        int i = known->IndexOf(name);
        // One unfamiliar member name discards the whole answer. The result is thus either empty or
        // exactly as long as memberNames, never a partial list out of step with it.
        if (i < 0) return {};
        types.push_back(known->memberTypes[static_cast<size_t>(i)]);
    }
    return types;
}

// ---- writing

class Encoder {
public:
    // Moves the graph out at the end, so an Encoder serves for one state only.
    Graph Build(const User& u) {
        // Only a size hint that avoids regrowth: three machines reserve 64 + 3 * 160 = 544 nodes.
        // More nodes than that still fit.
        g_.nodes.reserve(64 + u.myMachineData.size() * 160);
        // Members are encoded before the object that holds them, so the root is the last node
        // added and its index is known only now.
        g_.root = Encode(u).Node();
        return std::move(g_);
    }

private:
    template <LeafType F>
    static Value Encode(const F& v) {
        if constexpr (std::is_same_v<F, int32_t>) return Value::Int32(v);
        else if constexpr (std::is_same_v<F, bool>) return Value::Bool(v);
        else return Value::Single(v);
    }

    // A text object held by two fields is written once, referenced after.
    Value Encode(const SharedText& t) {
        if (t.IsNull()) return Value::Null();
        // The key is the address of the string, not its content, so equal texts in separate
        // objects stay separate in the file. The 0 is a placeholder, replaced at once when the
        // entry is new.
        auto [it, fresh] = texts_.try_emplace(t.Identity(), 0);
        if (fresh) it->second = g_.AddString(t.str());
        return Value::Ref(it->second);
    }

    template <SaveClassType T>
    Value Encode(const T& object) {
        std::vector<Value> members;
        members.reserve(LayoutOf<T>()->memberNames.size());
        // Visit runs in the same order here as in LayoutOf, which is what pairs each value with
        // its member name; the names themselves are not checked.
        SaveClass<T>::Visit(object, [&](std::string_view, const auto& field) { members.push_back(Encode(field)); });
        return Value::Ref(g_.AddClass(LayoutOf<T>(), std::move(members), SaveClass<T>::valueType));
    }

    template <class E>
    Value Encode(const StoredArray<E>& array) {
        if (array.WrittenAsNull()) return Value::Null();
        std::vector<Value> items;
        items.reserve(array.size());
        for (const E& item : array) items.push_back(Encode(item));
        return Value::Ref(g_.AddArray(ItemType<E>(), std::move(items)));
    }

    template <class E>
    Value Encode(const StoredList<E>& list) {
        if (list.WrittenAsNull()) return Value::Null();
        const auto capacity = static_cast<size_t>(list.Capacity());
        NodeIndex items;
        if (capacity == 0) {
            // Empty lists share one empty array per item type, as the runtime's fresh
            // lists do; lists read from a file keep the empty arrays they held there.
            const uint32_t which = list.stored.read ? list.stored.emptyArray : 0;
            // Two lists share an array only if both item type and number agree. Lists built in
            // memory all use 0; lists read from a file use the number the decoder derived from
            // their array's node, so those that shared an array there share one again.
            auto [it, fresh] = emptyArrays_.try_emplace({ListLayoutOf<E>().get(), which}, 0);
            if (fresh) it->second = g_.AddArray(ItemType<E>(), {});
            items = it->second;
        } else {
            std::vector<Value> values;
            values.reserve(capacity);
            // The cast selects the overload for E even where the list's iterator yields a proxy
            // instead of a real item.
            for (const auto& item : list) values.push_back(Encode(static_cast<const E&>(item)));
            while (values.size() < capacity) {
                // Fills the array up to its capacity: 3 items with capacity 4 get one filler.
                // Non-class slots repeat the value kept from the file if there is one, else a zero
                // value, and are asked for by their position in the whole array.
                values.push_back(NullItems<E>() ? Value::Null() : Encode(list.UnusedSlot(values.size()).value_or(E{})));
            }
            items = g_.AddArray(ItemType<E>(), std::move(values));
        }
        return Value::Ref(g_.AddClass(ListLayoutOf<E>(), {Value::Ref(items), Value::Int32(static_cast<int32_t>(list.size())),
                                                           Value::Int32(list.Version())}));
    }

    Graph g_;
    std::unordered_map<const std::string*, NodeIndex> texts_;
    std::map<std::pair<const ClassLayout*, uint32_t>, NodeIndex> emptyArrays_;
};

// ---- reading

struct DecodeFailure {
    // Thrown by Decoder::Fail and caught in DecodeUser. It does not derive from std::exception, so
    // a handler for that type would not stop it.
    DecodeError error;
};

// Where a value sits in the state. Spelled out only for an error, so reading builds no text.
struct Path {
    static constexpr size_t kNoIndex = ~size_t{0};
    // Paths live on the stack of the nested read calls and link upwards, so a Path must not be
    // kept beyond the call it was made for.
    const Path* parent = nullptr;
    std::string_view name;    // a member of the parent (or the root's own name)
    size_t index = kNoIndex;  // or an item of the parent

    // Works from the root down by recursion. A member gets a dot and an index gets brackets, which
    // gives for example "User.myMachineData[2].currentClaw".
    std::string Text() const {
        std::string s = parent ? parent->Text() : std::string();
        if (index != kNoIndex) {
            s += '[';
            s += std::to_string(index);
            s += ']';
        } else {
            if (parent) s += ".";
            s += name;
        }
        return s;
    }
};

// An object being read, with what an error message about it needs. It borrows both pointers: the
// graph and the path must outlive it.
struct Obj {
    const ClassObject* object;
    uint32_t offset;
    const Path* path;
};

class Decoder {
public:
    Decoder(const Graph& g, size_t budget) : g_(g), budget_(budget) {}

    User Run() {
        const Path rootPath{nullptr, "User"};
        User user;
        // The root is wrapped as a reference so that it passes the same class check as any nested
        // object; a stream whose root is another class fails here.
        ReadObject(Class(Value::Ref(g_.root), SaveClass<User>::name, rootPath, g_.At(g_.root).offset), user);
        return user;
    }

private:
    // One remembered lookup. The null layout of a fresh slot equals no real layout, so an empty
    // slot can't produce a hit.
    struct MemberSlot {
        const ClassLayout* layout = nullptr;
        const char* name = nullptr;
        size_t size = 0;
        size_t index = 0;
    };

    [[noreturn]] static void Fail(uint32_t offset, const std::string& what) {
        throw DecodeFailure{DecodeError{"offset " + std::to_string(offset) + ": " + what, offset}};
    }

    static std::string Found(const Graph& g, const Value& v) {
        switch (v.kind) {
        case Nrbf::ValueKind::Null: return "null";
        case Nrbf::ValueKind::Primitive: return "a " + std::string(Nrbf::PrimitiveName(v.type)) + " value";
        case Nrbf::ValueKind::Object: return g.At(v.Node()).Describe();
        }
        return "?";
    }

    // Checks that the value refers to an object of exactly this class name. On failure the
    // reported offset is that of the object found, or the caller's offset when the value refers to
    // no object.
    Obj Class(const Value& v, std::string_view name, const Path& path, uint32_t offset) {
        const ClassObject* c = v.IsObject() ? g_.At(v.Node()).AsClass() : nullptr;
        if (!c || c->layout->name != name) {
            Fail(v.IsObject() ? g_.At(v.Node()).offset : offset,
                 path.Text() + ": expected " + std::string(name) + ", found " + Found(g_, v));
        }
        return {c, g_.At(v.Node()).offset, &path};
    }

    // Objects of a class share one layout, so where a member sits is looked up by name
    // once per layout and remembered.
    [[gnu::always_inline]] const Value* FindMember(Obj& o, std::string_view name) {
        const ClassLayout* layout = o.object->layout.get();
        const std::vector<Value>& members = o.object->members;
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        uint64_t key = (reinterpret_cast<uintptr_t>(layout) * kMix ^ reinterpret_cast<uintptr_t>(name.data())) * kMix;
        MemberSlot& slot = memberCache_[key >> 57];  // the top 7 bits: one of 128 slots
        // Different pairs can fall into one slot, so the whole key is compared. Comparing the name
        // by address is enough because the names are string literals: equal text at another
        // address merely misses and is looked up again. The index test covers an object with fewer
        // members than the one that filled the slot.
        if (slot.layout == layout && slot.name == name.data() && slot.size == name.size() &&
            slot.index < members.size()) [[likely]] {
            return &members[slot.index];
        }
        return LookUp(o, name, slot);
    }

    [[gnu::noinline]] const Value* LookUp(Obj& o, std::string_view name, MemberSlot& slot) {
        const Value* v = o.object->Find(name);
        // The pointer difference turns the found member into an index that holds for other objects
        // of the layout. A name that is not found leaves the slot unchanged and is searched for
        // again next time.
        if (v) slot = {o.object->layout.get(), name.data(), name.size(), static_cast<size_t>(v - o.object->members.data())};
        return v;
    }

    const Value& Member(Obj& o, std::string_view name) {
        const Value* v = FindMember(o, name);
        if (!v) Fail(o.offset, o.path->Text() + ": member '" + std::string(name) + "' is missing");
        return *v;
    }

    [[noreturn, gnu::noinline]] void Mistyped(const Path& path, PrimitiveType type, const Value& v) {
        Fail(v.offset, path.Text() + ": expected " + std::string(Nrbf::PrimitiveName(type)) + ", found " + Found(g_, v));
    }

    // ---- one value of each kind, at a path

    template <LeafType F>
    void ReadValue(const Value& v, const Path& path, F& out) {
        if (!v.IsPrimitive(Leaf<F>::type)) [[unlikely]] Mistyped(path, Leaf<F>::type, v);
        if constexpr (std::is_same_v<F, int32_t>) out = v.AsInt32();
        else if constexpr (std::is_same_v<F, bool>) out = v.AsBool();
        else out = v.AsSingle();
    }

    // One string object read into two fields stays one object.
    void ReadValue(const Value& v, const Path& path, SharedText& out) {
        if (v.IsNull()) {
            out = SharedText();
            return;
        }
        const Nrbf::StringObject* s = v.IsObject() ? g_.At(v.Node()).AsString() : nullptr;
        if (!s) Fail(v.offset, path.Text() + ": expected String, found " + Found(g_, v));
        // Keyed by the graph node, as the encoder's map is keyed by the string's address, so
        // sharing survives reading and writing back.
        auto [it, fresh] = texts_.try_emplace(v.Node());
        if (fresh) it->second = SharedText(s->value);
        out = it->second;
    }

    template <SaveClassType T>
    void ReadValue(const Value& v, const Path& path, T& out) {
        ReadObject(Class(v, SaveClass<T>::name, path, v.offset), out);
    }

    template <SaveClassType T>
    void ReadObject(Obj o, T& out) {
        // Follows the field list, not the order in the stream. Members of the stream that no field
        // asks for are ignored, while a field without its member is an error. The temporary Path
        // lasts until ReadValue returns, which covers all reads nested in it.
        SaveClass<T>::Visit(out, [&](std::string_view name, auto& field) {
            ReadValue(Member(o, name), Path{o.path, name}, field);
        });
    }

    // The state's memory, charged per item as it is copied out: items a shared object
    // hands out count each time, so sharing cannot multiply memory.
    template <class E>
    void Spend(size_t items, uint32_t offset) {
        // Dividing the budget avoids the overflow that multiplying a huge count could cause. With
        // 100 bytes left and 4-byte items, 25 pass and leave 0, while 26 fail. Only the item
        // itself is counted; lists inside it are charged when they are read.
        if (items > budget_ / sizeof(E)) Fail(offset, "the state holds more items than a stream of this size can describe");
        budget_ -= items * sizeof(E);
    }

    const Nrbf::ArrayObject& Array(const Value& v, const Path& path) {
        const Nrbf::ArrayObject* a = v.IsObject() ? g_.At(v.Node()).AsArray() : nullptr;
        if (!a || a->lengths.size() != 1) Fail(v.offset, path.Text() + ": expected a one-rank array, found " + Found(g_, v));
        return *a;
    }

    template <class E>
    void ReadItems(const Nrbf::ArrayObject& items, size_t count, const Path& path, StoredList<E>& out, uint32_t offset) {
        // Charged before reserve, so an excessive count fails without allocating. The count must
        // not exceed the array's length, since the loop doesn't check it: arrays pass their full
        // length, and lists compare _size with it first.
        Spend<E>(count, offset);
        out.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            E item{};
            ReadValue(items.items[i], Path{&path, {}, i}, item);
            out.push_back(item);
        }
    }

    template <class E>
    void ReadValue(const Value& v, const Path& path, StoredArray<E>& out) {
        out.clear();
        out.stored = {};
        out.stored.read = true;
        if (v.IsNull()) {
            out.stored.null = true;
            return;
        }
        const Nrbf::ArrayObject& a = Array(v, path);
        ReadItems(a, a.items.size(), path, out, v.offset);
    }

    template <class E>
    void ReadValue(const Value& v, const Path& path, StoredList<E>& out) {
        // Contents and recorded shape are both reset first, so nothing from an earlier value of
        // the field survives, even on the early return for null.
        out.clear();
        out.stored = {};
        out.stored.read = true;
        if (v.IsNull()) {
            out.stored.null = true;  // a missing list reads as an empty one
            return;
        }
        constexpr std::string_view itemType = ItemName<E>();
        const ClassObject* c = v.IsObject() ? g_.At(v.Node()).AsClass() : nullptr;
        if (!c || !IsListOf(c->layout->name, itemType)) {
            Fail(v.offset, path.Text() + ": expected a list of " + std::string(itemType) + ", found " + Found(g_, v));
        }
        Obj list{c, g_.At(v.Node()).offset, &path};
        const Value& itemsValue = Member(list, "_items");
        int32_t size = 0;
        ReadValue(Member(list, "_size"), Path{&path, "_size"}, size);
        const Nrbf::ArrayObject& items = Array(itemsValue, Path{&path, "_items"});
        // The negative case is tested before the cast. For an array of 4, sizes 0 to 4 pass and 5
        // fails as "5 is outside 0..4".
        if (size < 0 || static_cast<size_t>(size) > items.items.size()) {
            Fail(Member(list, "_size").offset, Path{&path, "_size"}.Text() + ": " + std::to_string(size) +
                                                   " is outside 0.." + std::to_string(items.items.size()));
        }
        // Another writer may leave the change count out; nothing reads it but the next write.
        int32_t version = size;
        // Only absence is tolerated: a _version that is present but not an Int32 still fails.
        if (const Value* stored = FindMember(list, "_version")) ReadValue(*stored, Path{&path, "_version"}, version);
        out.stored.capacity = static_cast<int32_t>(items.items.size());
        out.stored.size = size;
        out.stored.version = version;
        // One is added so that node 0 can't be confused with 0, which means no recorded array:
        // node 7 is stored as 8.
        out.stored.emptyArray = items.items.empty() ? itemsValue.Node() + 1 : 0;
        ReadItems(items, static_cast<size_t>(size), path, out, list.offset);
        // What lies past the end matters only for writing the file back; classes there
        // are always null in a runtime's file.
        if constexpr (!NullItems<E>()) {
            // Size 3 in an array of 4 leaves a tail of 1. It is charged to the budget like the
            // items, and its errors name "_items[3]", whereas list items are named by the list's
            // own path.
            const size_t tail = items.items.size() - static_cast<size_t>(size);
            Spend<E>(tail, list.offset);
            out.unused.reserve(tail);
            const Path itemsPath{&path, "_items"};
            for (size_t i = static_cast<size_t>(size); i < items.items.size(); ++i) {
                E item{};
                ReadValue(items.items[i], Path{&itemsPath, {}, i}, item);
                out.unused.push_back(item);
            }
        }
    }

    const Graph& g_;
    // Bytes still available for copied items; it only shrinks, across the whole read.
    size_t budget_;
    std::unordered_map<NodeIndex, SharedText> texts_;
    std::array<MemberSlot, 128> memberCache_{};  // see FindMember
};

}  // namespace

std::vector<uint8_t> EncodeUser(const User& user) {
    Graph graph = Encoder().Build(user);
    auto bytes = Nrbf::Write(graph);
    if (!bytes) throw std::logic_error(bytes.error().message);  // the graph above is always writable
    return std::move(bytes.value());
}

Nrbf::Result<User> DecodeUser(std::span<const uint8_t> bytes) {
    Nrbf::ReaderOptions options;
    options.untypedMembers = KnownMembers;
    auto graph = Nrbf::Read(bytes, options);
    if (!graph) return graph.error();
    try {
        // The budget is computed from the stream's length, so a short stream can't unfold into an
        // arbitrarily large state. Exceptions other than DecodeFailure pass through to the caller.
        return Decoder(graph.value(), Nrbf::MemoryBudget(bytes.size())).Run();
    } catch (const DecodeFailure& f) {
        return f.error;
    }
}

}  // namespace Nabtopia::Game
