#include "core/UserCodec.h"

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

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

std::string ListOf(std::string_view elementType, std::string_view library) {
    return std::string(SaveTypes::kListPrefix) + "[[" + std::string(elementType) + ", " +
           std::string(library) + "]]";
}

TypeRef GameClass(std::string_view name) {
    return TypeRef::Class(std::string(name), std::string(SaveTypes::kGameLibrary));
}

std::shared_ptr<ClassLayout> Layout(std::string_view name, bool gameType,
                                    std::vector<std::pair<std::string, TypeRef>> members) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::string(name);
    layout->library = gameType ? std::string(SaveTypes::kGameLibrary) : std::string();
    for (auto& [memberName, type] : members) {
        layout->memberNames.push_back(memberName);
        layout->memberTypes.push_back(type);
    }
    return layout;
}

struct Layouts {
    std::string boolListName = ListOf(SaveTypes::kBoolean, SaveTypes::kSystemLibrary);
    std::string intListName = ListOf(SaveTypes::kInt32, SaveTypes::kSystemLibrary);
    std::string machineListName = ListOf(SaveTypes::kSaveMachineData, SaveTypes::kGameLibrary);
    std::string prizeListName = ListOf(SaveTypes::kCurrentPrizeInfo, SaveTypes::kGameLibrary);
    std::shared_ptr<ClassLayout> boolList, intList, machineList, prizeList;
    std::shared_ptr<ClassLayout> user, machine, mission, prize, quaternion, vector3;

    static std::shared_ptr<ClassLayout> List(const std::string& name, TypeRef items) {
        return Layout(name, false,
                      {{"_items", std::move(items)},
                       {"_size", TypeRef::Primitive(PrimitiveType::Int32)},
                       {"_version", TypeRef::Primitive(PrimitiveType::Int32)}});
    }

    Layouts() {
        const TypeRef i32 = TypeRef::Primitive(PrimitiveType::Int32);
        const TypeRef b = TypeRef::Primitive(PrimitiveType::Boolean);
        const TypeRef f = TypeRef::Primitive(PrimitiveType::Single);
        const TypeRef text = TypeRef::String();
        boolList = List(boolListName, TypeRef::PrimitiveArray(PrimitiveType::Boolean));
        intList = List(intListName, TypeRef::PrimitiveArray(PrimitiveType::Int32));
        machineList = List(machineListName, GameClass(std::string(SaveTypes::kSaveMachineData) + "[]"));
        prizeList = List(prizeListName, GameClass(std::string(SaveTypes::kCurrentPrizeInfo) + "[]"));
        const TypeRef bools = TypeRef::SystemClass(boolListName);

        user = Layout(SaveTypes::kUser, true,
                      {{"score", i32},
                       {"challengeScore", i32},
                       {"maxCombo", i32},
                       {"coin", i32},
                       {"currMachineId", i32},
                       {"myMachineData", TypeRef::SystemClass(machineListName)},
                       {"totalUseCoin", i32},
                       {"totalGetPrize", i32},
                       {"customLanguage", b},
                       {"customLanguageChina", b},
                       {"rating", b},
                       {"secondPlay", b},
                       {"tutorial", b},
                       {"control02Tutorial", b},
                       {"prizeShopTutorial", b},
                       {"exchangeCoinTutorial", b},
                       {"music", b},
                       {"sounds", b},
                       {"noAds", b},
                       {"language", i32},
                       {"saveLastTime", text},
                       {"freeRewardLastTime", text},
                       {"showCatchballHoop", b},
                       {"checkPrize", b}});
        machine = Layout(SaveTypes::kSaveMachineData, true,
                         {{"initMission", b},
                          {"unLock", b},
                          {"currentClaw", i32},
                          {"currentClawBox", i32},
                          {"currentColor", i32},
                          {"prizeUnlock", bools},
                          {"newPrize", bools},
                          {"clawUnlock", bools},
                          {"newClaw", bools},
                          {"clawBoxUnlock", bools},
                          {"newClawBox", bools},
                          {"colorUnlock", bools},
                          {"newColor", bools},
                          {"collection", bools},
                          {"newCollection", bools},
                          {"collectionCount", TypeRef::SystemClass(intListName)},
                          {"currentMission", GameClass(std::string(SaveTypes::kMissionInfo) + "[]")},
                          {"currentPrize", TypeRef::SystemClass(prizeListName)}});
        mission = Layout(SaveTypes::kMissionInfo, true,
                         {{"prizeIndex", i32}, {"count", i32}, {"countMax", i32}, {"complete", b}});
        prize = Layout(SaveTypes::kCurrentPrizeInfo, true,
                       {{"index", i32},
                        {"missionId", i32},
                        {"rotation", GameClass(SaveTypes::kQuaternionSerializer)},
                        {"position", GameClass(SaveTypes::kVector3Serializer)}});
        quaternion = Layout(SaveTypes::kQuaternionSerializer, true, {{"x", f}, {"y", f}, {"z", f}, {"w", f}});
        vector3 = Layout(SaveTypes::kVector3Serializer, true, {{"x", f}, {"y", f}, {"z", f}});
    }
};

const Layouts& SaveLayouts() {
    static const Layouts layouts;
    return layouts;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Member types of the save's classes, for records written without them.
std::vector<TypeRef> KnownMembers(const ClassLayout& record) {
    const Layouts& L = SaveLayouts();
    const ClassLayout* known = nullptr;
    for (const auto* layout : {&L.user, &L.machine, &L.mission, &L.prize, &L.quaternion, &L.vector3}) {
        if ((*layout)->name == record.name) {
            known = layout->get();
        }
    }
    const std::string list = std::string(SaveTypes::kListPrefix) + "[[";
    const std::pair<std::string_view, const ClassLayout*> lists[] = {
        {SaveTypes::kBoolean, L.boolList.get()},
        {SaveTypes::kInt32, L.intList.get()},
        {SaveTypes::kSaveMachineData, L.machineList.get()},
        {SaveTypes::kCurrentPrizeInfo, L.prizeList.get()}};
    for (const auto& [item, layout] : lists) {
        if (StartsWith(record.name, list + std::string(item) + ",")) {
            known = layout;
        }
    }
    std::vector<TypeRef> types;
    if (!known) {
        return types;
    }
    for (const std::string& name : record.memberNames) {
        int i = known->IndexOf(name);
        if (i < 0) {
            return {};
        }
        types.push_back(known->memberTypes[static_cast<size_t>(i)]);
    }
    return types;
}

// ---- writing

// The encoder's values are nulls, primitives and references: copying their fields skips
// the (always empty) decimal text that a copy of the whole value would copy too.
std::vector<Value> Plain(std::initializer_list<Value> values) {
    std::vector<Value> out(values.size());
    auto to = out.begin();
    for (const Value& v : values) {
        to->kind = v.kind;
        to->type = v.type;
        to->bits = v.bits;
        ++to;
    }
    return out;
}

class Encoder {
public:
    Graph Build(const User& u) {
        const Layouts& L = SaveLayouts();
        g_.nodes.reserve(64 + u.myMachineData.size() * 160);
        NodeIndex machines = AddList(L.machineList, GameClass(SaveTypes::kSaveMachineData),
                                     u.myMachineData.size(), emptyMachines_, [&](size_t i) {
                                         return i < u.myMachineData.size() ? Value::Ref(Machine(u.myMachineData[i]))
                                                                           : Value::Null();
                                     });
        Value saveLastTime = Text(u.saveLastTime);
        Value freeRewardLastTime = Text(u.freeRewardLastTime);
        g_.root = g_.AddClass(L.user, Plain({Value::Int32(u.score),
                                       Value::Int32(u.challengeScore),
                                       Value::Int32(u.maxCombo),
                                       Value::Int32(u.coin),
                                       Value::Int32(u.currMachineId),
                                       Value::Ref(machines),
                                       Value::Int32(u.totalUseCoin),
                                       Value::Int32(u.totalGetPrize),
                                       Value::Bool(u.customLanguage),
                                       Value::Bool(u.customLanguageChina),
                                       Value::Bool(u.rating),
                                       Value::Bool(u.secondPlay),
                                       Value::Bool(u.tutorial),
                                       Value::Bool(u.control02Tutorial),
                                       Value::Bool(u.prizeShopTutorial),
                                       Value::Bool(u.exchangeCoinTutorial),
                                       Value::Bool(u.music),
                                       Value::Bool(u.sounds),
                                       Value::Bool(u.noAds),
                                       Value::Int32(u.language),
                                       std::move(saveLastTime),
                                       std::move(freeRewardLastTime),
                                       Value::Bool(u.showCatchballHoop),
                                       Value::Bool(u.checkPrize)}));
        return std::move(g_);
    }

private:
    // A list grown one Add at a time: capacity 4, then doubling. Empty lists share one
    // empty array per item type, as the runtime's lists do.
    static size_t Capacity(size_t size) {
        size_t capacity = 4;
        while (capacity < size) {
            capacity *= 2;
        }
        return capacity;
    }

    template <class MakeItem>
    NodeIndex AddList(const std::shared_ptr<ClassLayout>& layout, const TypeRef& element, size_t size,
                      std::optional<NodeIndex>& sharedEmpty, MakeItem make) {
        NodeIndex items;
        if (size == 0) {
            if (!sharedEmpty) {
                sharedEmpty = g_.AddArray(element, {});
            }
            items = *sharedEmpty;
        } else {
            // Items are nulls, primitives or references: copying the fields skips the
            // (always empty) decimal text.
            std::vector<Value> values(Capacity(size));
            for (size_t i = 0; i < values.size(); ++i) {
                Value v = make(i);
                values[i].kind = v.kind;
                values[i].type = v.type;
                values[i].bits = v.bits;
            }
            items = g_.AddArray(element, std::move(values));
        }
        auto count = static_cast<int32_t>(size);
        // A list's version counts its changes; one Add per item is what a fresh list saw.
        return g_.AddClass(layout, Plain({Value::Ref(items), Value::Int32(count), Value::Int32(count)}));
    }

    NodeIndex Bools(const std::vector<bool>& list) {
        return AddList(SaveLayouts().boolList, TypeRef::Primitive(PrimitiveType::Boolean), list.size(), emptyBools_,
                       [&](size_t i) { return Value::Bool(i < list.size() && list[i]); });
    }

    Value Text(const std::string& s) { return s.empty() ? Value::Null() : Value::Ref(g_.AddString(s)); }

    NodeIndex Prize(const CurrentPrizeInfo& p) {
        const Layouts& L = SaveLayouts();
        NodeIndex rotation = g_.AddClass(L.quaternion,
                                         Plain({Value::Single(p.rotation.x), Value::Single(p.rotation.y),
                                                Value::Single(p.rotation.z), Value::Single(p.rotation.w)}),
                                         true);
        NodeIndex position = g_.AddClass(
            L.vector3, Plain({Value::Single(p.position.x), Value::Single(p.position.y), Value::Single(p.position.z)}),
            true);
        return g_.AddClass(
            L.prize,
            Plain({Value::Int32(p.index), Value::Int32(p.missionId), Value::Ref(rotation), Value::Ref(position)}),
            true);
    }

    NodeIndex Machine(const SaveMachineData& m) {
        const Layouts& L = SaveLayouts();
        std::vector<Value> members;
        members.reserve(18);
        members.push_back(Value::Bool(m.initMission));
        members.push_back(Value::Bool(m.unLock));
        members.push_back(Value::Int32(m.currentClaw));
        members.push_back(Value::Int32(m.currentClawBox));
        members.push_back(Value::Int32(m.currentColor));
        for (const std::vector<bool>* list : {&m.prizeUnlock, &m.newPrize, &m.clawUnlock, &m.newClaw, &m.clawBoxUnlock,
                                              &m.newClawBox, &m.colorUnlock, &m.newColor, &m.collection,
                                              &m.newCollection}) {
            members.push_back(Value::Ref(Bools(*list)));
        }
        members.push_back(Value::Ref(AddList(L.intList, TypeRef::Primitive(PrimitiveType::Int32),
                                             m.collectionCount.size(), emptyInts_, [&](size_t i) {
                                                 return Value::Int32(i < m.collectionCount.size() ? m.collectionCount[i] : 0);
                                             })));
        if (m.currentMission.empty()) {
            members.push_back(Value::Null());
        } else {
            std::vector<Value> missions;
            for (const MissionInfo& mi : m.currentMission) {
                missions.push_back(Value::Ref(g_.AddClass(L.mission,
                                                          Plain({Value::Int32(mi.prizeIndex), Value::Int32(mi.count),
                                                                 Value::Int32(mi.countMax), Value::Bool(mi.complete)}),
                                                          true)));
            }
            members.push_back(Value::Ref(g_.AddArray(GameClass(SaveTypes::kMissionInfo), std::move(missions))));
        }
        // Unused slots of a value-type array hold default values, not nulls.
        members.push_back(Value::Ref(AddList(L.prizeList, GameClass(SaveTypes::kCurrentPrizeInfo), m.currentPrize.size(),
                                             emptyPrizes_, [&](size_t i) {
                                                 return Value::Ref(Prize(i < m.currentPrize.size() ? m.currentPrize[i]
                                                                                                 : CurrentPrizeInfo{}));
                                             })));
        return g_.AddClass(L.machine, std::move(members));
    }

    Graph g_;
    std::optional<NodeIndex> emptyBools_, emptyInts_, emptyMachines_, emptyPrizes_;
};

// ---- reading

struct DecodeFailure {
    DecodeError error;
};

// Where a value sits in the state. Spelled out only for an error, so reading builds no text.
struct Path {
    static constexpr size_t kNoIndex = ~size_t{0};
    const Path* parent = nullptr;
    std::string_view name;      // a member of the parent (or the root's own name)
    size_t index = kNoIndex;    // or an item of the parent

    std::string Text() const {
        std::string s = parent ? parent->Text() : std::string();
        if (index != kNoIndex) {
            s += '[';
            s += std::to_string(index);
            s += ']';
        } else {
            if (parent) {
                s += ".";
            }
            s += name;
        }
        return s;
    }
};

struct Obj {
    const ClassObject* object;
    uint32_t offset;
    const Path* path;
};

bool IsListOf(std::string_view name, std::string_view itemType) {
    // "System.Collections.Generic.List`1[[<item>," followed by the item's library
    if (!StartsWith(name, SaveTypes::kListPrefix)) {
        return false;
    }
    name.remove_prefix(SaveTypes::kListPrefix.size());
    if (!StartsWith(name, "[[")) {
        return false;
    }
    name.remove_prefix(2);
    return StartsWith(name, itemType) && name.size() > itemType.size() && name[itemType.size()] == ',';
}

class Decoder {
public:
    Decoder(const Graph& g, size_t budget) : g_(g), budget_(budget) {}

    User Run() {
        const Nrbf::Node& root = g_.At(g_.root);
        const Path rootPath{nullptr, "User"};
        Obj u = Class(Value::Ref(g_.root), SaveTypes::kUser, rootPath, root.offset);
        User user;
        user.score = Int(u, "score");
        user.challengeScore = Int(u, "challengeScore");
        user.maxCombo = Int(u, "maxCombo");
        user.coin = Int(u, "coin");
        user.currMachineId = Int(u, "currMachineId");
        user.myMachineData = List<SaveMachineData>(u, "myMachineData", SaveTypes::kSaveMachineData,
                                                   [&](const Value& v, const Path& list, size_t i) {
                                                       const Path item{&list, {}, i};
                                                       return Machine(Class(v, SaveTypes::kSaveMachineData, item, v.offset));
                                                   });
        user.totalUseCoin = Int(u, "totalUseCoin");
        user.totalGetPrize = Int(u, "totalGetPrize");
        user.customLanguage = Bool(u, "customLanguage");
        user.customLanguageChina = Bool(u, "customLanguageChina");
        user.rating = Bool(u, "rating");
        user.secondPlay = Bool(u, "secondPlay");
        user.tutorial = Bool(u, "tutorial");
        user.control02Tutorial = Bool(u, "control02Tutorial");
        user.prizeShopTutorial = Bool(u, "prizeShopTutorial");
        user.exchangeCoinTutorial = Bool(u, "exchangeCoinTutorial");
        user.music = Bool(u, "music");
        user.sounds = Bool(u, "sounds");
        user.noAds = Bool(u, "noAds");
        user.language = Int(u, "language");
        user.saveLastTime = Text(u, "saveLastTime");
        user.freeRewardLastTime = Text(u, "freeRewardLastTime");
        user.showCatchballHoop = Bool(u, "showCatchballHoop");
        user.checkPrize = Bool(u, "checkPrize");
        return user;
    }

private:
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
    [[gnu::always_inline]] const Value& Member(Obj& o, std::string_view name) {
        const ClassLayout* layout = o.object->layout.get();
        const std::vector<Value>& members = o.object->members;
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        uint64_t key = (reinterpret_cast<uintptr_t>(layout) * kMix ^ reinterpret_cast<uintptr_t>(name.data())) * kMix;
        MemberSlot& slot = memberCache_[key >> 57];  // the top 7 bits: one of 128 slots
        if (slot.layout == layout && slot.name == name.data() && slot.size == name.size() &&
            slot.index < members.size()) [[likely]] {
            return members[slot.index];
        }
        return FindMember(o, name, slot);
    }

    [[gnu::noinline]] const Value& FindMember(Obj& o, std::string_view name, MemberSlot& slot) {
        const ClassLayout* layout = o.object->layout.get();
        const std::vector<Value>& members = o.object->members;
        const Value* v = o.object->Find(name);
        if (!v) {
            Fail(o.offset, o.path->Text() + ": member '" + std::string(name) + "' is missing");
        }
        slot = {layout, name.data(), name.size(), static_cast<size_t>(v - members.data())};
        return *v;
    }

    [[gnu::always_inline]] const Value& Typed(Obj& o, std::string_view name, PrimitiveType type) {
        const Value& v = Member(o, name);
        if (!v.IsPrimitive(type)) [[unlikely]] {
            Mistyped(o, name, type, v);
        }
        return v;
    }

    [[noreturn, gnu::noinline]] void Mistyped(const Obj& o, std::string_view name, PrimitiveType type, const Value& v) {
        Fail(v.offset, Path{o.path, name}.Text() + ": expected " + std::string(Nrbf::PrimitiveName(type)) +
                           ", found " + Found(g_, v));
    }

    int32_t Int(Obj& o, std::string_view name) { return Typed(o, name, PrimitiveType::Int32).AsInt32(); }
    bool Bool(Obj& o, std::string_view name) { return Typed(o, name, PrimitiveType::Boolean).AsBool(); }
    float Single(Obj& o, std::string_view name) { return Typed(o, name, PrimitiveType::Single).AsSingle(); }

    std::string Text(Obj& o, std::string_view name) {
        const Value& v = Member(o, name);
        if (v.IsNull()) {
            return {};
        }
        const Nrbf::StringObject* s = v.IsObject() ? g_.At(v.Node()).AsString() : nullptr;
        if (!s) {
            Fail(v.offset, Path{o.path, name}.Text() + ": expected String, found " + Found(g_, v));
        }
        return s->value;
    }

    // Items a shared array hands out count each time, so sharing cannot multiply memory.
    void Spend(size_t items, uint32_t offset) {
        if (items > budget_) {
            Fail(offset, "the state holds more items than a stream of this size can describe");
        }
        budget_ -= items;
    }

    const Nrbf::ArrayObject& Array(const Value& v, const Path& path) {
        const Nrbf::ArrayObject* a = v.IsObject() ? g_.At(v.Node()).AsArray() : nullptr;
        if (!a || a->lengths.size() != 1) {
            Fail(v.offset, path.Text() + ": expected a one-rank array, found " + Found(g_, v));
        }
        return *a;
    }

    template <class T, class Item>
    std::vector<T> List(Obj& o, std::string_view name, std::string_view itemType, Item item) {
        const Value& v = Member(o, name);
        const Path path{o.path, name};
        std::vector<T> out;
        if (v.IsNull()) {
            return out;  // a missing list reads as an empty one
        }
        const ClassObject* c = v.IsObject() ? g_.At(v.Node()).AsClass() : nullptr;
        if (!c || !IsListOf(c->layout->name, itemType)) {
            Fail(v.offset, path.Text() + ": expected a list of " + std::string(itemType) + ", found " + Found(g_, v));
        }
        Obj list{c, g_.At(v.Node()).offset, &path};
        const Value& itemsValue = Member(list, "_items");
        int32_t size = Int(list, "_size");
        const Nrbf::ArrayObject& items = Array(itemsValue, Path{&path, "_items"});
        if (size < 0 || static_cast<size_t>(size) > items.items.size()) {
            Fail(Member(list, "_size").offset, Path{&path, "_size"}.Text() + ": " + std::to_string(size) +
                                                   " is outside 0.." + std::to_string(items.items.size()));
        }
        Spend(static_cast<size_t>(size), list.offset);
        out.reserve(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            out.push_back(item(items.items[static_cast<size_t>(i)], path, static_cast<size_t>(i)));
        }
        return out;
    }

    std::vector<bool> Bools(Obj& o, std::string_view name) {
        return List<bool>(o, name, SaveTypes::kBoolean, [&](const Value& v, const Path& list, size_t i) {
            if (!v.IsPrimitive(PrimitiveType::Boolean)) {
                Fail(v.offset, Path{&list, {}, i}.Text() + ": expected Boolean, found " + Found(g_, v));
            }
            return v.AsBool();
        });
    }

    SaveMachineData Machine(Obj o) {
        SaveMachineData m;
        m.initMission = Bool(o, "initMission");
        m.unLock = Bool(o, "unLock");
        m.currentClaw = Int(o, "currentClaw");
        m.currentClawBox = Int(o, "currentClawBox");
        m.currentColor = Int(o, "currentColor");
        m.prizeUnlock = Bools(o, "prizeUnlock");
        m.newPrize = Bools(o, "newPrize");
        m.clawUnlock = Bools(o, "clawUnlock");
        m.newClaw = Bools(o, "newClaw");
        m.clawBoxUnlock = Bools(o, "clawBoxUnlock");
        m.newClawBox = Bools(o, "newClawBox");
        m.colorUnlock = Bools(o, "colorUnlock");
        m.newColor = Bools(o, "newColor");
        m.collection = Bools(o, "collection");
        m.newCollection = Bools(o, "newCollection");
        m.collectionCount = List<int32_t>(o, "collectionCount", SaveTypes::kInt32,
                                          [&](const Value& v, const Path& list, size_t i) {
                                              if (!v.IsPrimitive(PrimitiveType::Int32)) {
                                                  Fail(v.offset, Path{&list, {}, i}.Text() + ": expected Int32, found " +
                                                                     Found(g_, v));
                                              }
                                              return v.AsInt32();
                                          });
        const Value& missions = Member(o, "currentMission");
        if (!missions.IsNull()) {
            const Path path{o.path, "currentMission"};
            const Nrbf::ArrayObject& a = Array(missions, path);
            Spend(a.items.size(), missions.offset);
            m.currentMission.reserve(a.items.size());
            for (size_t i = 0; i < a.items.size(); ++i) {
                const Path itemPath{&path, {}, i};
                Obj mo = Class(a.items[i], SaveTypes::kMissionInfo, itemPath, a.items[i].offset);
                MissionInfo mi;
                mi.prizeIndex = Int(mo, "prizeIndex");
                mi.count = Int(mo, "count");
                mi.countMax = Int(mo, "countMax");
                mi.complete = Bool(mo, "complete");
                m.currentMission.push_back(mi);
            }
        }
        m.currentPrize = List<CurrentPrizeInfo>(
            o, "currentPrize", SaveTypes::kCurrentPrizeInfo, [&](const Value& v, const Path& list, size_t i) {
                const Path path{&list, {}, i};
                Obj p = Class(v, SaveTypes::kCurrentPrizeInfo, path, v.offset);
                CurrentPrizeInfo info;
                info.index = Int(p, "index");
                info.missionId = Int(p, "missionId");
                const Value& r = Member(p, "rotation");
                const Path rotation{&path, "rotation"};
                Obj ro = Class(r, SaveTypes::kQuaternionSerializer, rotation, r.offset);
                info.rotation.x = Single(ro, "x");
                info.rotation.y = Single(ro, "y");
                info.rotation.z = Single(ro, "z");
                info.rotation.w = Single(ro, "w");
                const Value& pos = Member(p, "position");
                const Path position{&path, "position"};
                Obj po = Class(pos, SaveTypes::kVector3Serializer, position, pos.offset);
                info.position.x = Single(po, "x");
                info.position.y = Single(po, "y");
                info.position.z = Single(po, "z");
                return info;
            });
        return m;
    }

    const Graph& g_;
    size_t budget_;
    std::array<MemberSlot, 128> memberCache_{};  // see Member
};

}  // namespace

std::vector<uint8_t> EncodeUser(const User& user) {
    Graph graph = Encoder().Build(user);
    auto bytes = Nrbf::Write(graph);
    if (!bytes) {
        throw std::logic_error(bytes.error().message);  // the graph above is always writable
    }
    return std::move(bytes.value());
}

Nrbf::Result<User> DecodeUser(std::span<const uint8_t> bytes) {
    Nrbf::ReaderOptions options;
    options.untypedMembers = KnownMembers;
    auto graph = Nrbf::Read(bytes, options);
    if (!graph) {
        return graph.error();
    }
    try {
        return Decoder(graph.value(), std::max<size_t>(size_t{1} << 16, bytes.size() * 16)).Run();
    } catch (const DecodeFailure& f) {
        return f.error;
    }
}

}  // namespace Nabtopia::Game
