/*
 * Turns a Graph into the bytes of a serialization stream. Run writes the header and then works
 * through a queue of nodes that grows while records are written: an object held by reference
 * leaves a reference in its slot and gets a record of its own later, while strings at first use
 * and unboxed value types are written in place. Objects, inline values and libraries draw their
 * ids from one counter, so the order of the GetId and LibraryId calls decides the numbers in the
 * output. Library records and waiting nulls have to go out before the record that follows them is
 * begun. A graph that cannot be written is reported by throwing Failure, which Write turns into a
 * DecodeError.
 */
#include "nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <vector>
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace Nabtopia::Nrbf {
namespace {

// Raw copies integers straight from host memory, so on a big-endian host their bytes would come
// out reversed.
static_assert(std::endian::native == std::endian::little, "the stream is little-endian");

// Not derived from std::exception: only a handler that names this type, like the one in Write,
// catches it.
struct Failure {
    std::string message;
};

// Good for one Run, which moves the buffer away and leaves ids and counters used up. It keeps a
// reference to the graph and remembers addresses of texts and layouts inside it, so the graph must
// outlive it and stay unchanged meanwhile.
class Emitter {
public:
    explicit Emitter(const Graph& graph) : g_(graph), ids_(graph.nodes.size(), 0) {
        // Most records take a few dozen bytes; this saves most regrowth.
        out_.resize(4096 + graph.nodes.size() * 32);
        // Only a node that has just received its first id is queued, so the queue never outgrows
        // the node count.
        queue_.reserve(graph.nodes.size());
    }

    std::vector<uint8_t> Run() {
        // GetId indexes ids_ without a check, so the root is checked first. An empty graph fails
        // here too.
        CheckNode(g_.root);
        // The root's id comes first, before any library record.
        bool isNew = false;
        // The root gets id 1; if its class has a library, that is written next and gets id 2.
        int32_t top = GetId(g_.root, false, isNew);
        U8(RecordType::SerializedStreamHeader);
        I32(top);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back({g_.root, true});
        // Walks by index because writing a record may append to the queue, which is done when the
        // index catches up with its end.
        for (size_t head = 0; head < queue_.size(); ++head) {
            Queued next = queue_[head];
            // Array items are queued without a library lookup, so it happens here, before the
            // node's own record begins. For class members WriteClass has already done it.
            if (next.bare) {
                LibraryId(LibraryOf(next.node));
            }
            WriteTopLevel(next.node, ids_[next.node]);
        }
        U8(RecordType::MessageEnd);
        // Cuts off the spare room behind the last byte written.
        out_.resize(used_);
        return std::move(out_);
    }

private:
    struct Queued {
        NodeIndex node;
        bool bare;  // queued without type information: its library is looked up when written
    };
    // The record that spelled out a class's members: the id of the object it belongs to, and the
    // layout it described.
    struct Metadata {
        int32_t id;
        const ClassLayout* layout;
    };

    [[noreturn]] static void Fail(const std::string& what) { throw Failure{what}; }

    const Node& NodeAt(NodeIndex i) const {
        CheckNode(i);
        return g_.nodes[i];
    }
    void CheckNode(NodeIndex i) const {
        if (i >= g_.nodes.size()) {
            Fail("node " + std::to_string(i) + " does not exist");
        }
    }

    // --- bytes: out_ is kept larger than what is written (used_), so appending is a copy
    [[gnu::always_inline]] uint8_t* Grow(size_t n) {
        // used_ never exceeds the buffer's size, so the subtraction cannot wrap around.
        if (n > out_.size() - used_) [[unlikely]] {
            Expand(n);
        }
        // The pointer holds only until the next append, which may move the buffer.
        uint8_t* at = out_.data() + used_;
        used_ += n;
        return at;
    }
    // Doubling keeps the number of copies low; the second term covers one piece larger than that.
    // With 4000 of 4096 bytes used, 10000 more give max(8192, 14000) = 14000.
    [[gnu::noinline]] void Expand(size_t n) { out_.resize(std::max(out_.size() * 2, used_ + n)); }
    void U8(uint8_t b) { *Grow(1) = b; }
    void U8(RecordType t) { U8(static_cast<uint8_t>(t)); }
    // The type of the argument decides how many bytes are written, so callers cast to the exact
    // width the stream needs.
    template <class T>
    void Raw(T v) {
        std::memcpy(Grow(sizeof(T)), &v, sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }
    // The length counts bytes, not characters, and goes out in groups of seven bits, lowest first,
    // with the top bit set while more follow. A text of 300 bytes starts with AC 02: 300 & 7F is
    // 2C, plus the marker, and 300 >> 7 is 2.
    void Text(const std::string& s) {
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        if (!s.empty()) {
            std::memcpy(Grow(s.size()), s.data(), s.size());
        }
    }
    // Writes one character as one to four bytes without a length, since the first byte tells how
    // many follow. U+20AC becomes E2 82 AC.
    void Utf8(char32_t c) {
        if (c < 0x80) {
            U8(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (c >> 6)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            U8(static_cast<uint8_t>(0xE0 | (c >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xF0 | (c >> 18)));
            U8(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    // Writes the bare value only. A caller whose slot does not already fix the type must write the
    // type tag first.
    [[gnu::always_inline]] void PrimitiveBytes(const Value& v) {
        // little-endian host: the low bytes of bits are the value
        switch (v.type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: U8(static_cast<uint8_t>(v.bits)); return;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: Raw(static_cast<uint16_t>(v.bits)); return;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: Raw(static_cast<uint32_t>(v.bits)); return;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: Raw(v.bits); return;
        default: OtherPrimitiveBytes(v); return;
        }
    }
    // Handles the types without a fixed width: a Char takes one to four bytes and a Decimal is a
    // text.
    [[gnu::noinline]] void OtherPrimitiveBytes(const Value& v) {
        switch (v.type) {
        case PrimitiveType::Char: Utf8(static_cast<char32_t>(v.bits)); return;
        case PrimitiveType::Decimal:
            // For a Decimal, bits is an index into the graph's texts. It is compared at full
            // width, before the cast could shorten it.
            if (v.bits >= g_.decimals.size()) Fail("a Decimal value without its text");
            Text(g_.decimals[static_cast<size_t>(v.bits)]);
            return;
        default: break;
        }
        Fail("a value of type " + std::string(PrimitiveName(v.type)) + " cannot be written");
    }

    // --- the formatter's id counting: every lookup of a reference object advances the
    // counter, even one already seen, unless it is the object looked up just before;
    // inline value types take the negated counter.
    int32_t GetId(NodeIndex node, bool inlineValue, bool& isNew) {
        // previous_ is kNoNode at the start and after a new library, which matches no node, so the
        // shortcut is not taken then.
        if (!inlineValue && node == previous_) {
            isNew = false;
            return previousId_;
        }
        if (inlineValue) {
            isNew = false;
            // With the counter at 8 this returns -8 and leaves 9. Neither ids_ nor previous_ is
            // touched, so a value type written in two slots gets two ids and is not referred back
            // to.
            return -(currentId_++);
        }
        // The number is used up even if the node already has an id, which leaves gaps. From 5: A
        // gets 5, A again at once gives 5 for free, B gets 6, A returns 5 but burns 7, and C gets
        // 8.
        int32_t fresh = currentId_++;
        int32_t& id = ids_[node];  // ids start at 1: 0 is "none yet"
        isNew = id == 0;
        if (isNew) {
            id = fresh;
        }
        previous_ = node;
        previousId_ = id;
        return id;
    }

    // Returns a reference into the graph, or to one static empty text, and not a copy: LibraryId
    // recognizes texts by their address.
    const std::string& LibraryOf(NodeIndex node) const {
        static const std::string none;
        const Node& n = NodeAt(node);
        if (const ClassObject* c = n.AsClass()) {
            return c->layout->library;
        }
        if (const ArrayObject* a = n.AsArray()) {
            return a->element.kind == BinaryType::Class ? a->element.library : none;
        }
        return none;
    }

    // The id of a library, writing its record the first time it is needed.
    int32_t LibraryId(const std::string& name) {
        // No library means id 0, with no record written and no id used up.
        if (name.empty()) {
            return 0;
        }
        // Every class and type names its library in its own text: remembering the texts
        // already looked up saves hashing the long names again and again.
        for (const KnownLibrary& k : knownLibraries_) {
            // Compares addresses, not contents. Equal texts stored in different places meet in
            // libraries_ below.
            if (k.name == &name) {
                return k.id;
            }
        }
        auto it = libraries_.find(name);
        if (it != libraries_.end()) {
            Remember(&name, it->second);
            return it->second;
        }
        // An inline value in an array can need a new library while nulls of the items before it
        // are still waiting. They come earlier in the array, so they are written first.
        FlushNulls();
        int32_t id = currentId_++;
        previous_ = kNoNode;  // the lookup went through a fresh text object
        libraries_.emplace(name, id);
        Remember(&name, id);
        U8(RecordType::BinaryLibrary);
        I32(id);
        Text(name);
        return id;
    }

    // Overwrites the oldest of the eight entries once all are filled; a text pushed out is still
    // found through libraries_.
    void Remember(const std::string* name, int32_t id) {
        knownLibraries_[nextKnown_] = {name, id};
        nextKnown_ = (nextKnown_ + 1) % knownLibraries_.size();
    }

    // Must run before any record that follows counted nulls, or they would end up behind it and
    // shift the items. A run takes the smallest record that fits: 1 has no count, 2 to 255 a
    // one-byte count, and from 256 on a four-byte count.
    void FlushNulls() {
        if (pendingNulls_ == 0) {
            return;
        }
        if (pendingNulls_ == 1) {
            U8(RecordType::ObjectNull);
        } else if (pendingNulls_ < 256) {
            U8(RecordType::ObjectNullMultiple256);
            U8(static_cast<uint8_t>(pendingNulls_));
        } else {
            U8(RecordType::ObjectNullMultiple);
            I32(pendingNulls_);
        }
        pendingNulls_ = 0;
    }

    // Writes a reference to a record that may come later in the stream. Only the first reference
    // queues the node, so cycles end and shared objects are written once.
    void Schedule(NodeIndex node, bool bare) {
        bool isNew = false;
        int32_t id = GetId(node, false, isNew);
        if (isNew) {
            queue_.push_back({node, bare});
        }
        FlushNulls();
        U8(RecordType::MemberReference);
        I32(id);
    }

    // Sharing goes by node, not by text: two nodes with equal texts are both written out in full.
    void WriteString(NodeIndex node) {
        bool isNew = false;
        int32_t id = GetId(node, false, isNew);
        FlushNulls();
        if (isNew) {
            U8(RecordType::BinaryObjectString);
            I32(id);
            Text(NodeAt(node).AsString()->value);
        } else {
            U8(RecordType::MemberReference);
            I32(id);
        }
    }

    // The id was handed out when the node was queued, so none is drawn here. A string gets here
    // only as the root, because strings in slots go through WriteString.
    void WriteTopLevel(NodeIndex node, int32_t id) {
        const Node& n = NodeAt(node);
        if (const StringObject* s = n.AsString()) {
            U8(RecordType::BinaryObjectString);
            I32(id);
            Text(s->value);
        } else if (n.AsArray()) {
            WriteArray(node, id);
        } else {
            WriteClass(node, id);
        }
    }

    static bool IsArrayType(const TypeRef& t) {
        return t.kind == BinaryType::ObjectArray || t.kind == BinaryType::StringArray ||
               t.kind == BinaryType::PrimitiveArray;
    }

    // Adds what the kind byte alone does not tell; kinds such as String and Object need nothing
    // more.
    void WriteTypeInfo(const TypeRef& t) {
        switch (t.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
        case BinaryType::SystemClass: Text(t.className); break;
        case BinaryType::Class:
            Text(t.className);
            // This sits in the middle of a record, so the library must already have its id;
            // otherwise its own record would be written into this one. WriteClass and WriteArray
            // look it up beforehand.
            I32(LibraryId(t.library));
            break;
        default: break;
        }
    }

    // Works in three steps: libraries, then either the full member list or a reference to one
    // already written, then the member values. The id is negative for a value written inline.
    void WriteClass(NodeIndex node, int32_t id) {
        const ClassObject& c = *NodeAt(node).AsClass();
        const ClassLayout& layout = *c.layout;
        if (c.members.size() != layout.memberNames.size() ||
            (layout.hasTypes && layout.memberTypes.size() != layout.memberNames.size())) {
            Fail("object of class " + layout.name + " does not match its member list");
        }
        // Types can be known although the record does not carry them (hasTypes is false). They
        // then still decide which primitives are written raw.
        const bool known = layout.memberTypes.size() == layout.memberNames.size();
        // What the class's own metadata needs is settled by its first object.
        LayoutInfo& info = layoutInfo_[&layout];
        // Libraries of the members' types are written before the record that uses them.
        for (size_t i = 0; i < c.members.size(); ++i) {
            const TypeRef* declared = known ? &layout.memberTypes[i] : nullptr;
            if (declared && (declared->kind == BinaryType::Primitive || declared->kind == BinaryType::String)) {
                continue;
            }
            const Value& v = c.members[i];
            // Takes the library of the object actually held, which may differ from the declared
            // type's, for instance in a slot typed Object.
            if (v.IsObject()) {
                LibraryId(LibraryOf(v.Node()));
            } else if (declared && declared->kind == BinaryType::Class && !info.librariesKnown) {
                LibraryId(declared->library);
            }
        }
        if (!info.librariesKnown) {
            if (known) {
                // The loop above passes over a declared library when the member holds an object,
                // yet the type information written below needs its id.
                for (const TypeRef& t : layout.memberTypes) {
                    if (t.kind == BinaryType::Class) {
                        LibraryId(t.library);  // keeps library records out of the class record
                    }
                }
            }
            info.libraryId = LibraryId(layout.library);
            info.librariesKnown = true;  // from now on these lookups only find what is there
        }
        const int32_t libraryId = info.libraryId;

        FlushNulls();
        // A layout once matched to written metadata always matches it again.
        if (info.hasMetadata) {
            U8(RecordType::ClassWithId);
            I32(id);
            // Layouts are the same if they share an address or compare equal, so equal copies of a
            // layout share one member list.
            I32(info.metadataId);
        } else if (auto meta = metadata_.find(layout.name);
                   meta != metadata_.end() && (meta->second.layout == &layout || *meta->second.layout == layout)) {
            info.hasMetadata = true;
            info.metadataId = meta->second.id;
            U8(RecordType::ClassWithId);
            I32(id);
            I32(meta->second.id);
        } else {
            bool system = layout.library.empty();
            if (layout.hasTypes) {
                U8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            } else {
                U8(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            }
            I32(id);
            Text(layout.name);
            I32(static_cast<int32_t>(layout.memberNames.size()));
            for (const std::string& name : layout.memberNames) {
                Text(name);
            }
            if (layout.hasTypes) {
                // All kind bytes come first and the additional information follows in a second
                // pass, in the same member order.
                for (const TypeRef& t : layout.memberTypes) {
                    U8(static_cast<uint8_t>(t.kind));
                }
                for (const TypeRef& t : layout.memberTypes) {
                    WriteTypeInfo(t);
                }
            }
            if (!system) {
                I32(libraryId);
            }
            // The first layout written under a name keeps it. A different layout of the same name
            // fails to be added, has no metadata to refer to, and so is spelled out in full for
            // each of its objects.
            if (metadata_.emplace(layout.name, Metadata{id, &layout}).second) {
                info.hasMetadata = true;
                info.metadataId = id;
            }
        }

        // Members of unknown type are treated as Object slots: primitives carry a type tag and
        // value types go by reference.
        static const TypeRef untyped = TypeRef::Object();
        for (size_t i = 0; i < c.members.size(); ++i) {
            WriteMember(known ? layout.memberTypes[i] : untyped, c.members[i]);
        }
    }

    // A value type is written inside its holder; one that holds itself has no end.
    void WriteInline(NodeIndex node, int32_t id) {
        for (NodeIndex holder : inlineStack_) {
            if (holder == node) {
                Fail("value-type object " + std::to_string(node) + " contains itself");
            }
        }
        // Writing inline recurses through WriteClass, WriteMember and WriteObject, so the limit
        // also bounds the call stack. Level 256 is still written, the next one fails.
        if (inlineStack_.size() >= kMaxInlineDepth) {
            Fail("value types nest deeper than " + std::to_string(kMaxInlineDepth) + " levels");
        }
        inlineStack_.push_back(node);
        WriteClass(node, id);
        inlineStack_.pop_back();
    }

    void WriteMember(const TypeRef& declared, const Value& v) {
        switch (v.kind) {
        case ValueKind::Null:
            FlushNulls();
            U8(RecordType::ObjectNull);
            return;
        case ValueKind::Primitive:
            FlushNulls();
            // A slot declared with the same type needs no tag. An Int32 of 7 is then just 07 00 00
            // 00; in an Object slot the record byte and the type byte come before it, six bytes in
            // all.
            if (!(declared.kind == BinaryType::Primitive && declared.primitive == v.type)) {
                U8(RecordType::MemberPrimitiveTyped);
                U8(static_cast<uint8_t>(v.type));
            }
            PrimitiveBytes(v);
            return;
        case ValueKind::Object: break;
        }
        WriteObject(declared, v.Node(), false);
    }

    // An object in a slot: strings inline the first time, value types inline always
    // (unless the slot is typed Object, which boxes them), everything else by reference.
    void WriteObject(const TypeRef& slot, NodeIndex target, bool bare) {
        const Node& n = NodeAt(target);
        if (n.AsString()) {
            WriteString(target);
        } else if (n.AsClass() && n.AsClass()->valueType && slot.kind != BinaryType::Object) {
            bool isNew = false;
            // isNew goes unused: an inline value is written out in full every time.
            WriteInline(target, GetId(target, true, isNew));
        } else {
            Schedule(target, bare);
        }
    }

    void WriteArray(NodeIndex node, int32_t id) {
        const ArrayObject& a = *NodeAt(node).AsArray();
        size_t rank = a.lengths.size();
        uint64_t total = 1;
        for (int32_t length : a.lengths) {
            auto n = static_cast<uint64_t>(length < 0 ? 0 : length);
            // Dividing first avoids overflow. With 6 items, lengths 2 and 3 give 2, then 6, a
            // match; lengths 4 and 3 give 4, and as 4 > 6 / 3 the total becomes 7, which cannot
            // match. A later zero length still brings it back to 0.
            total = n != 0 && total > a.items.size() / n ? a.items.size() + 1 : total * n;  // saturated
        }
        if (rank == 0 || a.lowerBounds.size() != rank || total != a.items.size()) {
            Fail("array node " + std::to_string(node) + " has " + std::to_string(a.items.size()) +
                 " items, which does not match its lengths");
        }
        if (a.element.kind == BinaryType::Class) {
            LibraryId(a.element.library);
        }
        FlushNulls();
        bool zeroBased = true;
        for (int32_t lb : a.lowerBounds) {
            zeroBased = zeroBased && lb == 0;
        }
        // The stored shape only picks the family (jagged, single or rectangular); the lower bounds
        // decide on the offset form. A Single array with lower bound 1 is written as SingleOffset.
        BinaryArrayType shape;
        if (IsArrayType(a.element) || a.shape == BinaryArrayType::Jagged || a.shape == BinaryArrayType::JaggedOffset) {
            shape = zeroBased ? BinaryArrayType::Jagged : BinaryArrayType::JaggedOffset;
        } else if (rank == 1 && a.shape != BinaryArrayType::Rectangular && a.shape != BinaryArrayType::RectangularOffset) {
            shape = zeroBased ? BinaryArrayType::Single : BinaryArrayType::SingleOffset;
        } else {
            shape = zeroBased ? BinaryArrayType::Rectangular : BinaryArrayType::RectangularOffset;
        }
        if (shape != BinaryArrayType::Rectangular && shape != BinaryArrayType::RectangularOffset && rank != 1) {
            Fail("a jagged array has one rank");
        }

        // The three short records have no room for a shape, lower bounds or a class name, so they
        // serve only zero-based arrays of one rank. Everything else takes the general record.
        if (shape == BinaryArrayType::Single && a.element.kind == BinaryType::Primitive) {
            U8(RecordType::ArraySinglePrimitive);
            I32(id);
            I32(a.lengths[0]);
            U8(static_cast<uint8_t>(a.element.primitive));
        } else if (shape == BinaryArrayType::Single && a.element.kind == BinaryType::String) {
            U8(RecordType::ArraySingleString);
            I32(id);
            I32(a.lengths[0]);
        } else if (shape == BinaryArrayType::Single && a.element.kind == BinaryType::Object) {
            U8(RecordType::ArraySingleObject);
            I32(id);
            I32(a.lengths[0]);
        } else {
            U8(RecordType::BinaryArray);
            I32(id);
            U8(static_cast<uint8_t>(shape));
            I32(static_cast<int32_t>(rank));
            for (int32_t length : a.lengths) {
                I32(length);
            }
            // The other shapes are chosen only when all bounds are zero, so nothing is lost by
            // leaving them out.
            if (HasLowerBounds(shape)) {
                for (int32_t lb : a.lowerBounds) {
                    I32(lb);
                }
            }
            U8(static_cast<uint8_t>(a.element.kind));
            WriteTypeInfo(a.element);
        }

        // Single-rank arrays fold consecutive nulls into one record; the others do not.
        bool foldNulls = shape == BinaryArrayType::Single || shape == BinaryArrayType::SingleOffset;
        for (size_t i = 0; i < a.items.size(); ++i) {
            const Value& v = a.items[i];
            if (a.element.kind == BinaryType::Primitive) {
                // Items are written without any tag, so one of another type would be read as the
                // wrong type and, if its width differs, shift all that follows.
                if (!v.IsPrimitive(a.element.primitive)) {
                    Fail("item " + std::to_string(i) + " of a " + a.element.Describe() +
                         " array is not a " + std::string(PrimitiveName(a.element.primitive)));
                }
                PrimitiveBytes(v);
                continue;
            }
            WriteItem(a.element, v, foldNulls);
        }
        // Writes a run of nulls at the array's end, which no later item would flush. For the items
        // A, null, null this is the record with count 2.
        FlushNulls();
    }

    void WriteItem(const TypeRef& element, const Value& v, bool foldNulls) {
        switch (v.kind) {
        case ValueKind::Null:
            // Without folding, the count is flushed at once, so it never goes above 1 and gives
            // one plain null record per item.
            ++pendingNulls_;
            if (!foldNulls) {
                FlushNulls();
            }
            return;
        case ValueKind::Primitive:
            FlushNulls();
            // The element type is not a primitive here, so the value always carries its type tag.
            U8(RecordType::MemberPrimitiveTyped);
            U8(static_cast<uint8_t>(v.type));
            PrimitiveBytes(v);
            return;
        case ValueKind::Object: break;
        }
        // Marked bare because the item's library has not been looked up; Run does that when the
        // node's turn comes.
        WriteObject(element, v.Node(), true);
    }

    static constexpr NodeIndex kNoNode = ~NodeIndex{0};
    static constexpr size_t kMaxInlineDepth = 256;

    const Graph& g_;
    std::vector<uint8_t> out_;
    size_t used_ = 0;
    std::vector<Queued> queue_;  // written front to back; nothing is taken out
    std::vector<int32_t> ids_;   // per node, 0 until it has one
    std::unordered_map<std::string, int32_t> libraries_;
    // By class name; holds the first layout written under that name.
    std::unordered_map<std::string, Metadata> metadata_;
    struct LayoutInfo {
        bool librariesKnown = false;  // its member types' libraries and its own are written
        int32_t libraryId = 0;
        bool hasMetadata = false;  // later objects refer to metadataId
        int32_t metadataId = 0;
    };
    // Keyed by the layout's address, so equal layouts in different places have separate entries
    // but may share a metadataId.
    std::unordered_map<const ClassLayout*, LayoutInfo> layoutInfo_;
    struct KnownLibrary {
        const std::string* name = nullptr;
        int32_t id = 0;
    };
    std::array<KnownLibrary, 8> knownLibraries_{};
    size_t nextKnown_ = 0;
    std::vector<NodeIndex> inlineStack_;  // value types being written, outermost first
    int32_t currentId_ = 1;
    NodeIndex previous_ = kNoNode;
    int32_t previousId_ = 0;
    // Array items counted as null but not yet written; back to 0 when an array is finished.
    int32_t pendingNulls_ = 0;
};

}  // namespace

// Only Failure becomes an error result; other exceptions, such as running out of memory, pass
// through to the caller. The offset is 0 because the fault lies in the graph, not at a place in a
// stream.
Result<std::vector<uint8_t>> Write(const Graph& graph) {
    try {
        Emitter emitter(graph);
        return emitter.Run();
    } catch (const Failure& f) {
        return DecodeError{"cannot write the graph: " + f.message, 0};
    }
}

}  // namespace Nabtopia::Nrbf
