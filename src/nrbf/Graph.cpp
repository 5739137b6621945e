/*
 * Builds and inspects an object graph held in memory. Nodes live in one vector and refer to each
 * other by index, wrapped in a Value, so links survive when the vector grows. The AddString,
 * AddClass and AddArray helpers each wrap their payload in a Node and end in Add, which hands out
 * the index. The Describe methods put nodes and types into words for messages.
 */
#include "nrbf/Graph.h"

#include <bit>
#include <cstring>

namespace Nabtopia::Nrbf {

// The value holds only the position of its text, so it can be read back only through this graph.
// Texts are not merged: adding "1.5" twice to an empty list gives indexes 0 and 1, and the two
// values compare unequal.
Value Graph::AddDecimal(std::string text) {
    decimals.push_back(std::move(text));
    return Value::Raw(PrimitiveType::Decimal, decimals.size() - 1);
}

bool Value::operator==(const Value& o) const {
    // The offset only says where a value came from, not what it is.
    return kind == o.kind && type == o.type && bits == o.bits;
}

std::string TypeRef::Describe() const {
    switch (kind) {
    case BinaryType::Primitive: return std::string(PrimitiveName(primitive));
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "system class " + className;
    case BinaryType::Class: return "class " + className;
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray: return std::string(PrimitiveName(primitive)) + "[]";
    }
    return "unknown type";
}

int ClassLayout::IndexOf(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Null also covers a member that the layout names but whose value has not been filled in.
const Value* ClassObject::Find(std::string_view member) const {
    int i = layout ? layout->IndexOf(member) : -1;
    if (i < 0 || static_cast<size_t>(i) >= members.size()) {
        return nullptr;
    }
    return &members[static_cast<size_t>(i)];
}

std::string Node::Describe() const {
    std::string id(1, ' ');  // not " " + text: GCC 12 warns wrongly about that at -O3
    id += std::to_string(streamId);
    if (const ClassObject* c = AsClass()) {
        return "object" + id + " (" + (c->layout ? c->layout->name : std::string("?")) + ")";
    }
    if (const ArrayObject* a = AsArray()) {
        return "array" + id + " (" + a->element.Describe() + ")";
    }
    return "string" + id;
}

// The push may move every node, so pointers and references to nodes end here, while indexes stay
// good.
NodeIndex Graph::Add(Node node) {
    nodes.push_back(std::move(node));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddString(std::string value) {
    Node n;
    n.data = StringObject{std::move(value)};
    return Add(std::move(n));
}

NodeIndex Graph::AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> members,
                          bool valueType) {
    Node n;
    n.data = ClassObject{std::move(layout), std::move(members), valueType};
    return Add(std::move(n));
}

NodeIndex Graph::AddArray(TypeRef element, std::vector<Value> items) {
    ArrayObject a;
    a.element = std::move(element);
    a.lengths = {static_cast<int32_t>(items.size())};
    a.items = std::move(items);
    Node n;
    n.data = std::move(a);
    return Add(std::move(n));
}

}  // namespace Nabtopia::Nrbf
