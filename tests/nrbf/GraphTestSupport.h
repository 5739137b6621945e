/*
 * Lets tests reach into a graph by member name and write record streams by hand. Member, Ref, Text
 * and Items chain from a node to a value and on to the node it refers to; what they return by
 * reference lives in the graph. Stream appends to one byte vector without validating it, so broken
 * records can be written too.
 */
#pragma once
// Small helpers for walking a read graph and for building streams byte by byte.

#include "nrbf/Graph.h"
#include "nrbf/Records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace NabTest {

using namespace Nabtopia::Nrbf;

inline const Value& Member(const Graph& g, NodeIndex node, const std::string& name) {
    const ClassObject* c = g.At(node).AsClass();
    if (!c || !c->Find(name)) {
        throw std::runtime_error("no member " + name + " in " + g.At(node).Describe());
    }
    return *c->Find(name);
}

inline NodeIndex Ref(const Value& v) {
    if (!v.IsObject()) {
        throw std::runtime_error("not a reference");
    }
    return v.Node();
}

// The kind is not tested before the dereference: v must refer to a string here, and to an array in
// Items.
inline const std::string& Text(const Graph& g, const Value& v) { return g.At(Ref(v)).AsString()->value; }
inline const ArrayObject& Items(const Graph& g, const Value& v) { return *g.At(Ref(v)).AsArray(); }

// A stream under construction.
struct Stream {
    std::vector<uint8_t> bytes;

    Stream& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Stream& record(RecordType t) { return u8(static_cast<uint8_t>(t)); }
    Stream& i32(int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    // Writes a one-byte length, which the format's 7-bit encoding allows up to 127 bytes.
    Stream& text(const std::string& s) {
        u8(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Takes 17 bytes: the record type, then root id, header id -1 and version 1.0 as Int32 values.
    Stream& header(int32_t root = 1) { return record(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id, const std::string& name = "Lib") { return record(RecordType::BinaryLibrary).i32(id).text(name); }
    // Start of a class record with one member of the given binary type (no additional info).
    Stream& classOf(int32_t id, const std::string& name, const std::string& member, BinaryType type) {
        return record(RecordType::SystemClassWithMembersAndTypes).i32(id).text(name).i32(1).text(member).u8(static_cast<uint8_t>(type));
    }
    Stream& end() { return record(RecordType::MessageEnd); }
    size_t size() const { return bytes.size(); }
};

}  // namespace NabTest
