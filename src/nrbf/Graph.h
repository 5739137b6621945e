#pragma once
// A neutral in-memory object graph: what a serialization stream holds, without the
// record layout. The reader produces it, the writer consumes it.

#include "nrbf/Records.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Nabtopia::Nrbf {

using NodeIndex = uint32_t;

enum class ValueKind : uint8_t { Null, Primitive, Object };

// One member value or array item: null, an inline primitive, or a reference to a node.
// Sixteen bytes: arrays hold one per item, and an item can take as little as one byte
// of the stream.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType type = PrimitiveType::Null;  // for primitives
    uint32_t offset = 0;                       // stream offset it was read from
    uint64_t bits = 0;  // primitive bits (zero-extended), node index, or a Decimal's index in Graph::decimals

    // Inline: codecs make values by the thousand.
    static Value Null() { return {}; }
    static Value Raw(PrimitiveType type, uint64_t bits) {
        Value v;
        v.kind = ValueKind::Primitive;
        v.type = type;
        v.bits = bits;
        return v;
    }
    static Value Ref(NodeIndex node) {
        Value v;
        v.kind = ValueKind::Object;
        v.bits = node;
        return v;
    }
    static Value Bool(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Byte(uint8_t v) { return Raw(PrimitiveType::Byte, v); }
    static Value SByte(int8_t v) { return Raw(PrimitiveType::SByte, static_cast<uint8_t>(v)); }
    static Value Char(char32_t v) { return Raw(PrimitiveType::Char, v); }
    static Value Int16(int16_t v) { return Raw(PrimitiveType::Int16, static_cast<uint16_t>(v)); }
    static Value UInt16(uint16_t v) { return Raw(PrimitiveType::UInt16, v); }
    static Value Int32(int32_t v) { return Raw(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
    static Value UInt32(uint32_t v) { return Raw(PrimitiveType::UInt32, v); }
    static Value Int64(int64_t v) { return Raw(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
    static Value UInt64(uint64_t v) { return Raw(PrimitiveType::UInt64, v); }
    static Value Single(float v) { return Raw(PrimitiveType::Single, std::bit_cast<uint32_t>(v)); }
    static Value Double(double v) { return Raw(PrimitiveType::Double, std::bit_cast<uint64_t>(v)); }
    static Value TimeSpan(int64_t ticks) { return Raw(PrimitiveType::TimeSpan, static_cast<uint64_t>(ticks)); }
    static Value DateTime(uint64_t ticksAndKind) { return Raw(PrimitiveType::DateTime, ticksAndKind); }

    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsObject() const { return kind == ValueKind::Object; }
    bool IsPrimitive(PrimitiveType t) const { return kind == ValueKind::Primitive && type == t; }
    NodeIndex Node() const { return static_cast<NodeIndex>(bits); }

    bool AsBool() const { return bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t AsInt64() const { return static_cast<int64_t>(bits); }
    float AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
    double AsDouble() const { return std::bit_cast<double>(bits); }

    bool operator==(const Value& o) const;
};

// How a member or an array item is typed in the stream.
struct TypeRef {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: the library's name

    static TypeRef Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static TypeRef PrimitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }
    static TypeRef String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static TypeRef Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static TypeRef StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static TypeRef ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    static TypeRef SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static TypeRef Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }

    bool operator==(const TypeRef&) const = default;
    std::string Describe() const;
};

// The description shared by all instances of one class.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for the platform's own library (a system class)
    std::vector<std::string> memberNames;
    // One per member. A record without types may still have them from what the reader
    // was told about the class; then they describe its raw members but are not written.
    std::vector<TypeRef> memberTypes;
    bool hasTypes = true;  // the record carries the member types

    int IndexOf(std::string_view member) const;
    bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> members;  // in layout order
    bool valueType = false;      // written inline where it is used, never shared

    const Value* Find(std::string_view member) const;
};

struct ArrayObject {
    BinaryArrayType shape = BinaryArrayType::Single;
    std::vector<int32_t> lengths{0};      // one per rank
    std::vector<int32_t> lowerBounds{0};  // one per rank
    TypeRef element;
    std::vector<Value> items;  // row-major
};

struct StringObject {
    std::string value;  // UTF-8
};

struct Node {
    std::variant<ClassObject, ArrayObject, StringObject> data;
    int32_t streamId = 0;  // the id the stream gave it (0 when built in memory)
    uint32_t offset = 0;   // where its record starts

    const ClassObject* AsClass() const { return std::get_if<ClassObject>(&data); }
    const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&data); }
    const StringObject* AsString() const { return std::get_if<StringObject>(&data); }
    ClassObject* AsClass() { return std::get_if<ClassObject>(&data); }
    ArrayObject* AsArray() { return std::get_if<ArrayObject>(&data); }
    std::string Describe() const;
};

struct Graph {
    std::vector<Node> nodes;
    NodeIndex root = 0;
    std::vector<std::string> decimals;  // the text forms of Decimal values, which index them

    Value AddDecimal(std::string text);
    const std::string& DecimalText(const Value& v) const { return decimals.at(static_cast<size_t>(v.bits)); }

    NodeIndex Add(Node node);
    NodeIndex AddString(std::string value);
    NodeIndex AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> members,
                       bool valueType = false);
    NodeIndex AddArray(TypeRef element, std::vector<Value> items);
    const Node& At(NodeIndex i) const { return nodes.at(i); }
};

}  // namespace Nabtopia::Nrbf
